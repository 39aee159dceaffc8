/*
 * Opens the special tab's product pages through its navigator, taps their buttons with real mouse
 * events and moves the bench's virtual clock on. The usual order is to add a product, select it,
 * open its page and let kArgumentsDelayMs pass, because the page takes no swap before its view
 * model has arrived. An accepted tap then shows in several places that must agree: the product's
 * fields, the commands the bench collects, the JSON user file and, after the scheduler has run,
 * the page's widgets. Later tests cover how pages are destroyed and the order of their hooks.
 */
#include "core/BarLightReversalRecorder.h"
#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/DeviceConfigStores.h"
#include "core/i18n/AppLocalizations.h"
#include "pages/devices/BarFamilyPage.h"
#include "pages/devices/DevicePagesStyle.h"
#include "pages/devices/ModelPageTipRow.h"
#include "pages/devices/NolvaVantuPage.h"
#include "pages/devices/Plim310Page.h"
#include "pages/devices/SpecialProductHomePage.h"
#include "pages/devices/SpecialProductPageNavigation.h"
#include "support/AreaPageBench.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/RouteStack.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/QvImageView.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QSaveFile>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

using Dir = LightEffectDirectionEnum;
// The page gives its product kSpecial at once, the started scene changes it to kScene, and the
// page then puts kSpecial back, so the key tells how far the start has come.
constexpr ModeKey kSpecial = ModeKey::specialDeviceScene;
constexpr ModeKey kScene = ModeKey::scene;

// The special tab's navigator over products of the bench, on virtual time.
class ModelPagesTest : public ::testing::Test {
protected:
    // The body runs after bench is built, so the window can be the parent here. The tab takes the
    // window's size because the clicks land on laid-out widgets.
    ModelPagesTest() {
        home = BasePage::create<SpecialProductHomePage>(&bench.window);
        home->setGeometry(bench.window.rect());
    }
    // The body runs before the members are destroyed, so the tab and its pages go while the bench
    // is still whole. Deleting a child also takes it from its parent, so the window doesn't delete
    // it again.
    ~ModelPagesTest() override { delete home; }

    // The counts 5 and 7 differ on purpose: a tap that exchanges the sides shows as 7 and 5, which
    // equal counts would hide. The type must be one the bench makes as an LedProductModel, as the
    // cast result is used without a null check.
    std::shared_ptr<LedProductModel> addLed(int typeId, Dir direction = Dir::all,
                                            bool isReversal = false) {
        auto product = std::dynamic_pointer_cast<LedProductModel>(bench.addProduct(typeId));
        product->linkageDirectionEnum = direction;
        product->isReversal = isReversal;
        product->leftLightNum = 5;
        product->rightLightNum = 7;
        return product;
    }
    // The product's page, as the tab opens it (forced: a new page each time).
    template <class Page>
    Page* open(const ProductModel& product) {
        // The product's type must have a special view model, since the optional is read right
        // after the check, and a failed EXPECT doesn't end the function.
        const std::optional<SpecialViewModel> model = specialViewModelOf(product);
        EXPECT_TRUE(model.has_value());
        navigation().goToPage(getProductName(product.pid), *model, true);
        // A page of another class than Page gives null here, so a caller that asserts on the
        // pointer also checks which page class the type opens.
        return dynamic_cast<Page*>(navigation().navigator()->currentPage());
    }
    SpecialProductPageNavigation& navigation() const { return *home->navigation(); }
    // Gives empty text as long as nothing has been stored, which the tests use to show that a tap
    // wrote nothing.
    QString userFile(const char* name) {
        return QString::fromUtf8(bench.env.readUserFile(QString::fromLatin1(name)));
    }
    // Keeps the sending order, so a test can compare the whole list with the taps it made and
    // notice a command too many as well as a wrong one.
    std::vector<LightDirectionReversalData> directionCommands() const {
        std::vector<LightDirectionReversalData> found;
        for (const ExtraSendCommand& command :
             bench.commandsOf(ExtraSendCommandEnum::lightDirectionAndReversalColor)) {
            found.push_back(std::get<LightDirectionReversalData>(command.otherData));
        }
        return found;
    }
    // The scene's newest frame to the product, as area lists.
    std::optional<OutPutColorAreaModel> lastFrame(const QString& identity) const {
        // No frame at all gives nullopt, which keeps "never lit" apart from a frame whose LEDs are
        // dark.
        const auto models = bench.sender.modelsFor(identity);
        if (models.empty()) {
            return std::nullopt;
        }
        return models.back().outPutColorAreaModel;
    }

    test::AreaPageBench bench;
    SpecialProductHomePage* home = nullptr;
};

// Builds the whole expected file, one key with one record, so a stray second record fails the
// comparison. For the NolvaVantu bars the names mislead: isReversal holds the mounting, true for
// hanging, and isLeftRightReversal holds the product's own isReversal. A hanging bar that isn't
// swapped is therefore record("NolvaVantu", id, true, false). The Plim lamp stores the same value
// in both: true when it points right, false when left.
QString record(const QString& key, const QString& id, bool isReversal, bool isLeftRightReversal) {
    return QStringLiteral(R"({"%1":[{"id":"%2","isReversal":%3,"isLeftRightReversal":%4}]})")
        .arg(key, id, isReversal ? "true" : "false", isLeftRightReversal ? "true" : "false");
}

// Makes the comparison independent of how the file is indented. Spaces inside strings go too, so
// this suits identities without any.
QString compact(QString json) {
    json.remove(u' ').remove(u'\n');
    return json;
}

TEST_F(ModelPagesTest, EachTypeOpensItsPageWithItsNameAndPicture) {
    // One row per product type. Several types share a page, as 12, 23 and 29 do, so the row gives
    // the page's key while the navigator's page name still comes from the type.
    struct Case {
        int typeId;
        const char* key;
        double pictureHeight;  // 0: no single picture
        ImageFit fit;
    };
    const Case cases[] = {
        {12, "NolvaVantu2Page", 430, ImageFit::cover},
        {23, "NolvaVantu2Page", 430, ImageFit::cover},
        {18, "NolvaVantu3_27_Page", 430, ImageFit::cover},
        {20, "NolvaVantu4_24_Page", 380, ImageFit::cover},
        {21, "NolvaVantu5Page", 430, ImageFit::cover},
        {24, "NolvaVantu5Page", 430, ImageFit::cover},
        {29, "NolvaVantu2Page", 430, ImageFit::contain},  // the USB lamp, shown whole
        {9, "NolvaVantuPage", 0, ImageFit::cover},
        {28, "Plim310Page", 0, ImageFit::cover},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeId);
        const auto product = addLed(c.typeId);
        bench.select(product);
        // Asked for as BasePage because the concrete class changes from row to row; the key in
        // objectName tells which page came.
        auto* page = open<BasePage>(*product);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), QString::fromLatin1(c.key));
        EXPECT_EQ(navigation().currentPageName(), getProductName(c.typeId));
        auto* tips = page->findChild<ModelPageTipRow*>();
        ASSERT_NE(tips, nullptr);
        EXPECT_EQ(tips->swapButton()->objectName(),
                  QString::fromLatin1(c.key) + QStringLiteral("-buildNavigationBar-power"));
        // The height and fit of a row count just for pages of this class; for the others the cast
        // gives null and the picture checks are skipped.
        if (auto* bar = dynamic_cast<BarFamilyPage*>(page)) {
            EXPECT_EQ(bar->picture()->boxSize(),
                      QSizeF(scaleWidth(1100), scaleHeight(c.pictureHeight)));
            EXPECT_TRUE(bar->picture()->hasPicture())
                << bar->state().family().picture.toStdString();
            EXPECT_EQ(bar->state().family().fit, c.fit);
        }
        // The sum covers both waits, so the scene has been set up and the arguments have been read
        // before the state is looked at.
        bench.advance(BarPageState::kSceneDelayMs + BarPageState::kArgumentsDelayMs);
        // The cast is unchecked: a type added to the table needs a page whose state derives from
        // BarPageState.
        auto& state = static_cast<BarPageState&>(page->pageState());
        ASSERT_TRUE(state.specialViewModel().has_value());
        EXPECT_EQ(state.specialViewModel()->productIdentityID, product->getIdentityID());
        EXPECT_EQ(state.sceneModel().name, QString::fromLatin1(c.key)) << "the scene's name";
        bench.advance(BarPageState::kSceneGateMs);  // the next page's scene may start
    }
}

// The show's steps in time: the mode key at once, the scene 100 ms later
// (SCENE 5 ms after it, SPECIAL_DEVICE_SCENE at 10 ms), the view model about
// 100 ms after the first build; a second show within 100 ms starts nothing.
TEST_F(ModelPagesTest, TheIdentificationSceneStartsOnceAndLeavesTheSpecialModeKey) {
    // Created as reversed so that the check further down can tell a value read from the product
    // from a default of false.
    const auto bar = addLed(12, Dir::all, true);
    bench.select(bar);
    // A key that is neither of the two expected ones, so the change to kSpecial on opening can be
    // seen.
    bar->modeAttribute.modeKey = ModeKey::sync;
    auto* page = open<BarFamilyPage>(*bar);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(bar->modeAttribute.modeKey, kSpecial);

    bench.advance(50);
    page->onPageShow();  // a second show 50 ms after the first
    EXPECT_FALSE(page->state().specialViewModel().has_value());
    // A swap before the arguments were read does nothing.
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    EXPECT_TRUE(bar->isReversal);
    EXPECT_TRUE(directionCommands().empty());
    EXPECT_TRUE(userFile("nolvaVantuUserConfig.json").isEmpty());

    // Now 104 ms after the first show. The scene started at 100 ms, so the key turns to SCENE at
    // 105 and back at 110; the steps of 1, 4 and 1 ms below stop at 105, 109 and 110, on both
    // sides of the second change.
    bench.advance(50 + 4);
    EXPECT_EQ(bar->modeAttribute.modeKey, kSpecial);
    bench.advance(1);
    EXPECT_EQ(bar->modeAttribute.modeKey, kScene) << "the controller's key, 5 ms after the start";
    bench.advance(4);
    EXPECT_EQ(bar->modeAttribute.modeKey, kScene);
    bench.advance(1);
    EXPECT_EQ(bar->modeAttribute.modeKey, kSpecial);
    EXPECT_TRUE(page->state().specialViewModel().has_value());
    EXPECT_TRUE(page->state().isLeftRightReversal()) << "read from the product";
    // The second show's scene would mark the product SCENE 155 ms after the first show.
    bench.advance(50);
    EXPECT_EQ(bar->modeAttribute.modeKey, kSpecial);
    ASSERT_TRUE(bar->modeAttribute.sceneEffect);

    // Blue then red, both sides rising: every lit LED of the left sides red,
    // of the right sides blue.
    bench.advance(2000);
    // Takes the frames from the whole run, not just the newest, so a single frame with the sides
    // exchanged fails the test.
    const auto frames = bench.sender.modelsFor(bar->getIdentityID());
    ASSERT_FALSE(frames.empty());
    // Counts the LEDs compared. Without it the test would pass on frames that are dark throughout,
    // since dark LEDs are skipped.
    int lit = 0;
    for (const DeviceLightModel& frame : frames) {
        const OutPutColorAreaModel& area = *frame.outPutColorAreaModel;
        for (const auto& [list, colour] :
             {std::pair{&area.leftLightList, BarPageState::kRed},
              std::pair{&area.leftBottomLightList, BarPageState::kRed},
              std::pair{&area.rightLightList, BarPageState::kBlue},
              std::pair{&area.rightBottomLightList, BarPageState::kBlue}}) {
            for (const ColorRgbModel& led : *list) {
                // A default ColorRgbModel is an LED that is off, which a rising effect leaves on
                // the part it hasn't reached.
                if (led != ColorRgbModel{}) {
                    EXPECT_EQ(led, colour);
                    ++lit;
                }
            }
        }
    }
    EXPECT_GT(lit, 0);

    // Leaving the page keeps the scene running.
    const auto other = addLed(18);
    open<BarFamilyPage>(*other);
    EXPECT_TRUE(bar->modeAttribute.sceneEffect);
}

TEST_F(ModelPagesTest, SwapsChangeSendAndStoreOnlyTheShownProduct) {
    // The selected bar and the bar whose page is open differ, and linkage is on as well. A swap
    // that went to the selected product or to the group would show in first or leave bar
    // unchanged.
    const auto first = addLed(21, Dir::bottom, false);
    const auto bar = addLed(24, Dir::top, false);
    bench.select(first);
    bench.enterLinkage();
    auto* page = open<BarFamilyPage>(*bar);
    bench.advance(BarPageState::kArgumentsDelayMs);
    // With linkage on the scene and the key go to the linked group.
    EXPECT_EQ(runTimeProductVariable(ThreadContext::current())
                  .linkageProductModel()
                  ->modeAttribute.modeKey,
              kSpecial);

    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    EXPECT_TRUE(bar->isReversal);
    EXPECT_FALSE(first->isReversal);
    const QString id = bar->getIdentityID();
    // The product's isReversal arrives in the record's isLeftRightReversal; the other field stays
    // false through both swaps.
    EXPECT_EQ(compact(userFile("nolvaVantuUserConfig.json")),
              record("NolvaVantu", id, false, true));
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->isReversal);
    EXPECT_EQ(compact(userFile("nolvaVantuUserConfig.json")),
              record("NolvaVantu", id, false, false))
        << "the same record, rewritten";
    const auto sent = bench.commandsOf(ExtraSendCommandEnum::lightDirectionAndReversalColor);
    // Fatal on purpose, because the two elements are indexed next.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].productIdentityID, id);
    // A command carries the full setting: the direction, here the bar's unchanged top, then the
    // reversal, which alone follows the swap. The third value is false for bars and true for the
    // Plim lamp.
    EXPECT_EQ(std::get<LightDirectionReversalData>(sent[0].otherData),
              (LightDirectionReversalData{Dir::top, true, false}));
    EXPECT_EQ(std::get<LightDirectionReversalData>(sent[1].otherData),
              (LightDirectionReversalData{Dir::top, false, false}));

    // A product gone from the registry: the swap does nothing.
    runTimeProductVariable(ThreadContext::current()).updateAllProductModelList({first});
    // The test still holds bar, so the object is alive; it is the missing entry in the product
    // list that stops the tap. The count stays at the 2 commands sent before.
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    EXPECT_EQ(directionCommands().size(), 2u);
}

TEST_F(ModelPagesTest, MountingsAndSwapsOfTheStandingBarAreStoredAsItsDirection) {
    // A direction that is neither mounting shows as hanging on the screen.
    const auto bar = addLed(9, Dir::all, false);
    bench.select(bar);
    auto* page = open<NolvaVantuPage>(*bar);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mountingButton(true)->fill(), devices::style::kMountingFill)
        << "nothing selected before the product is read";
    bench.advance(BarPageState::kArgumentsDelayMs);
    // Runs the work that is due after the clock has moved, so that the button fills below show the
    // arguments just read.
    bench.env.scheduler().runDue();
    EXPECT_EQ(page->mountingButton(true)->fill(), devices::style::kAccent);
    EXPECT_EQ(page->mountingButton(false)->fill(), devices::style::kMountingFill);
    const QString id = bar->getIdentityID();

    QTest::mouseClick(page->mountingButton(true), Qt::LeftButton);  // already selected
    EXPECT_TRUE(directionCommands().empty());
    // Had the tap been taken as a change, the direction would now be leftOrderRightReversal; a tap
    // on the selected mounting leaves the reported value alone.
    EXPECT_EQ(bar->linkageDirectionEnum, Dir::all);
    // A swap stores the mounting the page shows, hanging, and keeps the
    // reported direction.
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    EXPECT_EQ(bar->linkageDirectionEnum, Dir::all);
    EXPECT_EQ(compact(userFile("nolvaVantuUserConfig.json")), record("NolvaVantu", id, true, true));
    // Takes the swap back, so the record after the next tap differs from the hanging one by its
    // mounting: (true, false) becomes (false, false).
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);

    // Argument false is the desk mounting. It is kept as rightOrderLeftReversal in the product and
    // as isReversal false in the file.
    QTest::mouseClick(page->mountingButton(false), Qt::LeftButton);
    EXPECT_EQ(bar->linkageDirectionEnum, Dir::rightOrderLeftReversal);
    EXPECT_EQ(compact(userFile("nolvaVantuUserConfig.json")),
              record("NolvaVantu", id, false, false));
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);  // desk kept
    EXPECT_EQ(compact(userFile("nolvaVantuUserConfig.json")),
              record("NolvaVantu", id, false, true));
    QTest::mouseClick(page->mountingButton(true), Qt::LeftButton);  // reversal kept
    EXPECT_EQ(bar->linkageDirectionEnum, Dir::leftOrderRightReversal);
    EXPECT_TRUE(bar->isReversal);
    EXPECT_EQ(compact(userFile("nolvaVantuUserConfig.json")), record("NolvaVantu", id, true, true));
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    EXPECT_EQ(compact(userFile("nolvaVantuUserConfig.json")),
              record("NolvaVantu", id, true, false));
    // One command for each tap that changed something: swap on, swap off, desk, swap on, hanging,
    // swap off. The first tap, on the selected mounting, has no entry. The first two still carry
    // Dir::all, as a swap doesn't replace the reported direction.
    const std::vector<LightDirectionReversalData> expected = {
        {Dir::all, true, false},
        {Dir::all, false, false},
        {Dir::rightOrderLeftReversal, false, false},
        {Dir::rightOrderLeftReversal, true, false},
        {Dir::leftOrderRightReversal, true, false},
        {Dir::leftOrderRightReversal, false, false},
    };
    EXPECT_EQ(directionCommands(), expected);
    bench.env.scheduler().runDue();
    EXPECT_EQ(page->mountingButton(true)->fill(), devices::style::kAccent);
}

// A mounting or a swap whose file cannot be written: the page says so and
// the lamp and the page keep the choice; the file keeps what it held.
TEST_F(ModelPagesTest, AChoiceThatIsNotWrittenSaysSoAndTheLampKeepsIt) {
    // A fixed language lets the toast's message be compared as text.
    AppLocalizationsDelegate::install(bench.env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    // Says which control a row taps. The rows need different page classes, so the loop opens the
    // page inside the switch.
    enum class Tap { nolvaDesk, barSwap, plimSwap };
    const struct {
        const char* name;
        Tap tap;
        int typeId;
        Dir direction;
        const char* file;
    } cases[] = {
        {"standing bar on the desk", Tap::nolvaDesk, 9, Dir::all, "nolvaVantuUserConfig.json"},
        {"bar swapped", Tap::barSwap, 24, Dir::top, "nolvaVantuUserConfig.json"},
        {"Plim-310 reversed", Tap::plimSwap, 28, Dir::left, "plimLampUserConfig.json"}};
    // After cancelWriting, QSaveFile's commit fails, drops the temporary data and leaves the
    // target file as it was. This gives a write failure without touching the disk's permissions.
    const auto cancel = [](QSaveFile& file) { file.cancelWriting(); };
    bench.env.context().service<NolvaVantuUserConfigFileProxy>().setBeforeCommitHook(cancel);
    bench.env.context().service<PlimLampUserConfigFileProxy>().setBeforeCommitHook(cancel);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto product = addLed(c.typeId, c.direction, false);
        bench.select(product);
        // Read before the page is opened, so a write made while opening would be noticed too, not
        // just one made by the tap.
        const QString before = userFile(c.file);
        switch (c.tap) {
            case Tap::nolvaDesk: {
                auto* page = open<NolvaVantuPage>(*product);
                bench.advance(BarPageState::kArgumentsDelayMs);
                QTest::mouseClick(page->mountingButton(false), Qt::LeftButton);
                // The product changes within the click itself, while the button's fill follows
                // when the scheduler runs.
                bench.env.scheduler().runDue();
                EXPECT_EQ(product->linkageDirectionEnum, Dir::rightOrderLeftReversal);
                EXPECT_EQ(page->mountingButton(false)->fill(), devices::style::kAccent);
                break;
            }
            case Tap::barSwap: {
                auto* page = open<BarFamilyPage>(*product);
                bench.advance(BarPageState::kArgumentsDelayMs);
                QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
                EXPECT_TRUE(product->isReversal);
                break;
            }
            case Tap::plimSwap: {
                auto* page = open<Plim310Page>(*product);
                bench.advance(BarPageState::kArgumentsDelayMs);
                QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
                // The Plim lamp is turned by its direction, left to right; the bar above keeps its
                // direction and changes isReversal.
                EXPECT_EQ(product->linkageDirectionEnum, Dir::right);
                bench.env.scheduler().runDue();
                EXPECT_TRUE(page->directionPicture()->path().endsWith(u"plim_310_reversal.dll"));
                break;
            }
        }

        const auto toasts = bench.window.findChildren<ToastView*>();
        // Exactly one: a failed write must be told, and told once.
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts.front()->options().message,
                  QStringLiteral("Not saved: %1 could not be written.").arg(QLatin1String(c.file)));
        EXPECT_EQ(userFile(c.file), before);
        // Deleted at once rather than later, otherwise the next row would count this toast as
        // well.
        qDeleteAll(toasts);
        dialogManager(bench.env.context()).closeAllDialogs();
    }
}

TEST_F(ModelPagesTest, TheFirstUseTipShowsOncePerRun) {
    // Both bars are on the desk, and just the first has a record. A tip for the second would
    // therefore also show as a new record in the file.
    const auto first = addLed(9, Dir::rightOrderLeftReversal, false);
    const auto second = addLed(9, Dir::rightOrderLeftReversal, false);
    // The first product has a record: the tip shows and leaves it as it is.
    const QString stored = record("NolvaVantu", first->getIdentityID(), false, true);
    bench.env.writeUserFile(QStringLiteral("nolvaVantuUserConfig.json"), stored.toUtf8());
    bench.select(first);
    open<NolvaVantuPage>(*first);
    // The arguments are read at 100 ms. At 99 the tip must still be unused, which shows that
    // reading them, not opening the page, uses it up.
    bench.advance(99);
    EXPECT_TRUE(barLightReversalRecorder(ThreadContext::current()).isFirstTip());
    bench.advance(1 + 100);  // the arguments, then the dialog's own delay
    EXPECT_FALSE(barLightReversalRecorder(ThreadContext::current()).isFirstTip());
    EXPECT_EQ(bench.openDialogs(), 1u);
    EXPECT_EQ(compact(userFile("nolvaVantuUserConfig.json")), stored);
    dialogManager(bench.env.context()).closeAllDialogs();

    // Once per run: the same product again, or another one, gets no tip and
    // no empty record.
    open<NolvaVantuPage>(*first);
    bench.select(second);
    open<NolvaVantuPage>(*second);
    // Long enough for a dialog to appear after the later opening, so the count of 0 isn't merely
    // too early.
    bench.advance(BarPageState::kArgumentsDelayMs + DialogManager::kShowDelayMs);
    EXPECT_EQ(bench.openDialogs(), 0u);
    EXPECT_EQ(compact(userFile("nolvaVantuUserConfig.json")), stored);
}

TEST(ModelPagesTipTest, AProductWithoutARecordGetsAnEmptyOneWithTheTip) {
    test::AreaPageBench bench;
    auto* home = BasePage::create<SpecialProductHomePage>(&bench.window);
    // Added without addLed, so the bar keeps the direction and reversal it was created with. The
    // record expected below, hanging and not swapped, rests on those values.
    const auto bar = bench.addProduct(9);
    bench.select(bar);
    const SpecialViewModel model = *specialViewModelOf(*bar);
    home->navigation()->goToPage(getProductName(9), model, true);
    // The first wait reads the arguments, which starts the tip; the second is the dialog's own
    // delay before it counts as open.
    bench.advance(BarPageState::kArgumentsDelayMs + DialogManager::kShowDelayMs);
    EXPECT_EQ(bench.openDialogs(), 1u);
    EXPECT_EQ(compact(QString::fromUtf8(
                  bench.env.readUserFile(QStringLiteral("nolvaVantuUserConfig.json")))),
              record("NolvaVantu", bar->getIdentityID(), true, false))
        << "what the page shows: a direction that is neither mounting is hanging";
    dialogManager(bench.env.context()).closeAllDialogs();
    // The tab must go before bench does at the end of the scope, the order the fixture's
    // destructor keeps for the other tests.
    delete home;
}

TEST_F(ModelPagesTest, PlimTapsReverseTheLampAndItsColourTellsTheDirection) {
    const auto lamp = addLed(28, Dir::left, false);
    bench.select(lamp);
    auto* page = open<Plim310Page>(*lamp);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->directionPicture()->hasPicture()) << "an empty box until it is read";
    EXPECT_EQ(page->directionPicture()->boxSize(), QSizeF(scaleWidth(1100), scaleHeight(430)));
    bench.advance(BarPageState::kArgumentsDelayMs);
    bench.env.scheduler().runDue();
    EXPECT_TRUE(page->directionPicture()->path().endsWith(u"plim_310_order.dll"));
    EXPECT_TRUE(page->directionPicture()->hasPicture());
    EXPECT_EQ(page->state().sceneModel().colors,
              (ColorRgbList{BarPageState::kRed, BarPageState::kRed}));
    // Opens the gate for the next scene and leaves 500 ms for frames to be sent.
    bench.advance(BarPageState::kSceneGateMs + 500);
    ASSERT_TRUE(lastFrame(lamp->getIdentityID()).has_value());

    // Left to right: the counts change places, {true, true} is stored and the scene turns blue.
    const QString id = lamp->getIdentityID();
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    EXPECT_EQ(lamp->linkageDirectionEnum, Dir::right);
    EXPECT_EQ(lamp->leftLightNum, 7);
    EXPECT_EQ(lamp->rightLightNum, 5);
    EXPECT_EQ(compact(userFile("plimLampUserConfig.json")), record("PlimLamp", id, true, true));
    // The scene model follows the tap at once; the picture needs the scheduler to run first.
    EXPECT_EQ(page->state().sceneModel().colors,
              (ColorRgbList{BarPageState::kBlue, BarPageState::kBlue}));
    bench.env.scheduler().runDue();
    EXPECT_TRUE(page->directionPicture()->path().endsWith(u"plim_310_reversal.dll"));

    // And back, after the gate opened.
    bench.advance(BarPageState::kSceneGateMs);
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    EXPECT_EQ(lamp->linkageDirectionEnum, Dir::left);
    EXPECT_EQ(lamp->leftLightNum, 5);
    EXPECT_EQ(compact(userFile("plimLampUserConfig.json")), record("PlimLamp", id, false, false));
    // The reversal is false in both commands: for this lamp a turn is told by the direction alone,
    // right and then left.
    const std::vector<LightDirectionReversalData> expected = {{Dir::right, false, true},
                                                              {Dir::left, false, true}};
    EXPECT_EQ(directionCommands(), expected);

    // Two taps within 100 ms: the gate refuses the second scene, which then
    // runs when the gate opens: the lamp ends in its direction's colour.
    bench.advance(BarPageState::kSceneGateMs);
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);  // right: blue
    // The second tap comes 30 ms after the first, inside the 100 ms gate, so its scene can't start
    // straight away.
    bench.advance(30);
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);  // left: red
    EXPECT_EQ(lamp->linkageDirectionEnum, Dir::left);
    bench.advance(1000);
    // Just the newest frame is looked at, because the first tap may rightly have sent blue ones.
    // If the refused scene were dropped instead of run later, this frame would still be blue.
    const auto frame = lastFrame(id);
    ASSERT_TRUE(frame.has_value());
    bool lit = false;
    for (const ColorRgbModel& colour : frame->getProductColorRgbList()) {
        if (colour != ColorRgbModel{}) {
            EXPECT_EQ(colour, BarPageState::kRed);
            lit = true;
        }
    }
    // Shows that the loop compared at least one lit LED.
    EXPECT_TRUE(lit);
    EXPECT_EQ(lamp->modeAttribute.modeKey, kSpecial);
}

TEST_F(ModelPagesTest, APlimLampReportingAnotherDirectionCountsAsRight) {
    const auto lamp = addLed(28, Dir::all, false);
    bench.select(lamp);
    auto* page = open<Plim310Page>(*lamp);
    bench.advance(BarPageState::kArgumentsDelayMs);
    // False means right. The tap therefore turns the lamp to left and stores false for both
    // fields.
    EXPECT_FALSE(page->state().isCurrentLeftRightOrderColor());
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    EXPECT_EQ(lamp->linkageDirectionEnum, Dir::left);
    EXPECT_EQ(compact(userFile("plimLampUserConfig.json")),
              record("PlimLamp", lamp->getIdentityID(), false, false));
}

// Another row chosen: the tab replaces the page only a moment later. A swap
// tapped on it meanwhile would turn its lamp but light the chosen one, so the
// turned lamp kept the old colour on its new side.
TEST_F(ModelPagesTest, APlimSwapAfterAnotherProductIsChosenTurnsAndLightsNothing) {
    // Two lamps of the same type and direction, so that a mix-up between them can't be put down to
    // a difference in the products.
    const auto lamp = addLed(28, Dir::all, false);
    const auto chosen = addLed(28, Dir::all, false);
    bench.select(lamp);
    auto* page = open<Plim310Page>(*lamp);
    // Lets the first lamp's own scene run before the selection changes, so the gate isn't what
    // holds back the tap below.
    bench.advance(BarPageState::kArgumentsDelayMs + BarPageState::kSceneGateMs + 500);
    ASSERT_TRUE(lastFrame(lamp->getIdentityID()).has_value());
    bench.select(chosen);
    QTest::mouseClick(page->tipRow()->swapButton(), Qt::LeftButton);
    bench.advance(1000);
    EXPECT_EQ(lamp->linkageDirectionEnum, Dir::all);
    EXPECT_EQ(lamp->leftLightNum, 5);
    EXPECT_TRUE(directionCommands().empty());
    EXPECT_FALSE(userFile("plimLampUserConfig.json").contains(lamp->getIdentityID()));
    // Dir::all counts as right, so this was the picture before the tap; it shows that the page
    // hasn't turned either.
    EXPECT_TRUE(page->directionPicture()->path().endsWith(u"plim_310_reversal.dll"));
    EXPECT_TRUE(bench.sender.modelsFor(chosen->getIdentityID()).empty())
        << "the chosen lamp ran the page's scene";
}

// The page widgets of the process outside the fixture's own tab.
std::size_t pagesOutside(const QWidget* home) {
    std::size_t count = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (qobject_cast<BasePage*>(widget) && widget != home && !home->isAncestorOf(widget)) {
            ++count;
        }
    }
    return count;
}

TEST_F(ModelPagesTest, TheTabGoesWithTheWidgetThatHoldsIt) {
    const auto bar = addLed(12);
    bench.select(bar);
    // Compared with the count at the end, so pages that exist before the test don't matter.
    const std::size_t pagesBefore = pagesOutside(home);
    // A holder of its own, so a whole tab can be destroyed without touching the fixture's window.
    // It owns the tab as its Qt parent; tab must not be used after host.reset().
    auto host = std::make_unique<QWidget>();
    auto* tab = BasePage::create<SpecialProductHomePage>(host.get());
    const SpecialViewModel model = *specialViewModelOf(*bar);
    tab->navigation()->goToPage(getProductName(12), model, true);
    // A QPointer turns null when its widget is destroyed, so it can be asked after the tab is
    // gone.
    const QPointer<QWidget> barPage = tab->navigation()->navigator()->currentPage();
    ASSERT_TRUE(qobject_cast<BarFamilyPage*>(barPage.data())) << "the bar's page is open";
    host.reset();  // its close hook pushes no page into the tree going away
    EXPECT_TRUE(barPage.isNull());
    // The page's delayed steps find nothing to build.
    bench.advance(BarPageState::kArgumentsDelayMs);
    // Deletions put off with deleteLater wait for the event loop, which doesn't run here. Sending
    // them now keeps a page that is merely waiting to be deleted out of the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pagesOutside(home), pagesBefore) << "a page outlived its tab";
}

// The hooks as the pages log them ("onPageShow()--<page>"), in order.
std::vector<QString>* hookLog = nullptr;

// While installed it takes the place of the usual handler, so messages that don't match are
// dropped rather than printed.
void recordHook(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (hookLog != nullptr && qstrcmp(context.category, "kelto.pages") == 0 &&
        message.startsWith(u"onPage")) {
        hookLog->push_back(message);
    }
}

TEST_F(ModelPagesTest, TheReplacedPageClosesBeforeTheNewOneShows) {
    const auto bar = addLed(12);
    const auto lamp = addLed(28, Dir::left);
    bench.select(bar);
    // Opened before the recording starts, so the bar page's own show hooks aren't in the list.
    open<BarFamilyPage>(*bar);
    std::vector<QString> hooks;
    hookLog = &hooks;
    // The hooks are logged at debug level; with the category off, the messages wouldn't reach the
    // handler.
    QLoggingCategory::setFilterRules(QStringLiteral("kelto.pages.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(recordHook);
    open<Plim310Page>(*lamp);
    // The handler, the rules and the pointer are global to the process. They are put back before
    // the comparison, and before hooks goes out of scope, so that later tests log as usual.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    hookLog = nullptr;
    const std::vector<QString> expected = {
        QStringLiteral("onPageClose()-- NolvaVantu2Page"),
        QStringLiteral("onPageShow()-- Plim310Page"),  // when it is made
        QStringLiteral("onPageShow()-- Plim310Page"),  // from the navigator
    };
    EXPECT_EQ(hooks, expected);
}

}  // namespace
}  // namespace kelto

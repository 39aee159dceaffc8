/*
 * Drives the Dynamic Lighting switch, by calling its tap handler or clicking the real button, and
 * checks what follows: the product's isWin11DL flag, the commands held by the recording sink, the
 * JSON in the user file and the calls that show the mode page. The fixture puts a fake probe into
 * the context first, since support for the feature depends on its answer. A test then makes a
 * product current with select() and taps, as the tap acts on the current product and not on one
 * passed to it.
 */
#include "pages/devices/Win11DynamicLightButton.h"

#include "core/AppConfig.h"
#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/Win11DynamicLightController.h"
#include "core/i18n/AppLocalizations.h"
#include "platform/dynamiclighting/FakeDynamicLightingProbe.h"
#include "support/CountingHomeState.h"
#include "support/RecordingDeviceCommandSink.h"
#include "support/TestContext.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/QvImageView.h"

#include <QSaveFile>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

// A Dynamic Lighting product as the current product; the probe answers as
// the test says (it is never available on Linux).
class Win11DynamicLightTest : public ::testing::Test {
protected:
    explicit Win11DynamicLightTest(bool available = true) {
        // The answer is fixed here, before a test body can register a product or ask whether it
        // supports the feature.
        env.context().setService<DynamicLightingProbe>(
            std::make_unique<FakeDynamicLightingProbe>(available));
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
    }

    // Replaces the whole registry list, so a product selected earlier is no longer registered and
    // lives on only through the pointer its test holds. The pid, port and name are filled in
    // before the identity is read, and a second model with the same three values is expected to
    // find the same stored record. The result is null when the type's model is not an
    // LedProductModel.
    std::shared_ptr<LedProductModel> select(int typeId) {
        auto model = createProductModel(typeId);
        model->pid = typeId;
        model->portName = QStringLiteral("ttyDL");
        model->productName = QStringLiteral("Strip");
        runTimeProductVariable(env.context()).updateAllProductModelList({model});
        runTimeSelectionState(env.context()).currentProductIdentityID = model->getIdentityID();
        return std::dynamic_pointer_cast<LedProductModel>(
            runTimeProductVariable(env.context()).getCurrentOneProductModel());
    }

    // What the user is told: empty when the flag was stored.
    QString tap() {
        return onWin11DynamicLightTap(home, [this] { ++modePageShows; });
    }

    QByteArray storedFile() const {
        return env.readUserFile(QStringLiteral("win11DlUserConfig.json"));
    }

    // Declared before sink, whose initialiser installs into this context: members are built in
    // declaration order.
    test::TestContext env;
    test::RecordingDeviceCommandSink& sink =
        test::RecordingDeviceCommandSink::install(env.context());
    test::CountingHomeState home;
    int modePageShows = 0;
};

TEST_F(Win11DynamicLightTest, AFirstTapSendsStoresAndShowsTheModePageAgain) {
    const auto strip = select(31);
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(runTimeProductVariable(env.context()).isWin11DlProduct(31));
    const QString id = strip->getIdentityID();
    // Taken after select(), so only rebuilds caused by the tap count.
    const int rebuilds = home.rebuilds;

    EXPECT_EQ(tap(), QString());
    EXPECT_TRUE(strip->isWin11DL);
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0].productIdentityID, id);
    EXPECT_EQ(sink.commands[0].extraSendCommandEnum, ExtraSendCommandEnum::win11DlSend);
    EXPECT_EQ(sink.commands[0].otherData, ExtraSendData(true));
    // The bytes are compared whole, so spacing and key order matter as well as the values.
    EXPECT_EQ(storedFile(),
              QStringLiteral(R"({"Win11DL":[{"id":"%1","isWin11DL":true}]})").arg(id).toUtf8());
    EXPECT_EQ(modePageShows, 1);
    EXPECT_GT(home.rebuilds, rebuilds) << "the bar shows the new flag";
}

TEST_F(Win11DynamicLightTest, OnThenOffLeavesOneRecordForTheProduct) {
    const auto other = select(27);
    // The current product is still type 27 here, so this tap stores true under its id and sends
    // command 0.
    tap();  // another product's record stays as it is
    const auto strip = select(31);
    tap();
    tap();
    EXPECT_FALSE(strip->isWin11DL);
    // One tap for type 27 and two for type 31: command 0 belongs to the first product, commands 1
    // and 2 are the strip's on and off.
    ASSERT_EQ(sink.commands.size(), 3u);
    EXPECT_EQ(sink.commands[1].otherData, ExtraSendData(true));
    EXPECT_EQ(sink.commands[2].otherData, ExtraSendData(false));
    // Three taps leave two records: the strip's second tap changes its record from true to false
    // in place, and the other product's true stays ahead of it.
    EXPECT_EQ(storedFile(), QStringLiteral(R"({"Win11DL":[{"id":"%1","isWin11DL":true},)"
                                           R"({"id":"%2","isWin11DL":false}]})")
                                .arg(other->getIdentityID(), strip->getIdentityID())
                                .toUtf8());

    SCOPED_TRACE("a product that connects again takes the stored flag");
    // A fresh model that is never registered, so its flag can only come from the record stored
    // under the matching identity.
    auto again = std::dynamic_pointer_cast<LedProductModel>(createProductModel(27));
    again->pid = 27;
    again->portName = QStringLiteral("ttyDL");
    again->productName = QStringLiteral("Strip");
    win11DynamicLightController(env.context()).applyStoredWin11Dl(*again);
    EXPECT_TRUE(again->isWin11DL);
}

TEST_F(Win11DynamicLightTest, TheTapLeavesProductsItDoesNotApplyTo) {
    struct Case {
        const char* name;
        int typeId;
        bool linkage;
    };
    // Each case has a single reason to be refused: type 22 is tried with linkage off, and type 31,
    // which a tap would otherwise switch, with linkage on.
    const Case cases[] = {{"a type without Dynamic Lighting", 22, false}, {"linkage on", 31, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto product = select(c.typeId);
        runTimeSelectionState(env.context()).isLinkage = c.linkage;
        tap();
        EXPECT_FALSE(product->isWin11DL);
        EXPECT_TRUE(sink.commands.empty());
        EXPECT_EQ(modePageShows, 0);
    }
    // Linkage goes off again so that the unmatched identity is the only reason left for the tap to
    // do nothing.
    runTimeSelectionState(env.context()).isLinkage = false;
    runTimeSelectionState(env.context()).currentProductIdentityID = QStringLiteral("---");
    tap();
    EXPECT_TRUE(sink.commands.empty()) << "no current product";
    EXPECT_TRUE(storedFile().isEmpty());
}

class Win11DynamicLightUnsupportedTest : public Win11DynamicLightTest {
protected:
    // TEST_F builds its fixture without arguments, so a probe that answers false needs a class of
    // its own.
    Win11DynamicLightUnsupportedTest() : Win11DynamicLightTest(false) {}
};

TEST_F(Win11DynamicLightUnsupportedTest, WithoutSupportThereIsNoSwitchAndTheStoredFlagIsOff) {
    const auto strip = select(31);
    // Stored through the controller, because a tap is refused without support and would leave no
    // true flag to override.
    ASSERT_TRUE(
        win11DynamicLightController(ThreadContext::current()).save(strip->getIdentityID(), true));
    EXPECT_FALSE(runTimeProductVariable(ThreadContext::current()).isWin11DlProduct(31))
        << "the bar shows no switch";
    tap();
    EXPECT_TRUE(sink.commands.empty());
    win11DynamicLightController(ThreadContext::current()).applyStoredWin11Dl(*strip);
    EXPECT_FALSE(strip->isWin11DL);
    // The refused tap sent nothing, so this one command comes from applying the stored flag: true
    // in the file, false on the product and in the command.
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0].otherData, ExtraSendData(false));
}

TEST_F(Win11DynamicLightTest, TheSwitchShowsItsFlagAndForwardsTaps) {
    AppPaths paths = appConfig().paths();
    // The pictures are looked up under the install directory, so it is set before the button is
    // built; hasPicture() below depends on it.
    paths.installDirectory = AppConfig::executableDirectory();
    appConfig().setPaths(paths);
    AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    select(31);
    std::unique_ptr<Win11DynamicLightButton> button(
        buildWin11DynamicLightBtn(false, home, [this] { ++modePageShows; }));
    EXPECT_EQ(button->label(), "Dynamic Lighting");
    EXPECT_EQ(button->height(), qRound(scaleHeight(50)));
    const auto* picture = button->findChild<QvImageView*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->path(), "assets/images/win11_dynamic_light_off.png");
    EXPECT_TRUE(picture->hasPicture());
    button->show();

    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_TRUE(runTimeProductVariable(env.context()).isWin11DlActiveOnCurrent());
    EXPECT_EQ(modePageShows, 1);
    // The new flag is handed to the button directly, so the picture check does not depend on the
    // click before it.
    button->setWin11DL(true);
    EXPECT_EQ(picture->path(), "assets/images/win11_dynamic_light_on.png");
    EXPECT_TRUE(picture->hasPicture());
}

// A flag that cannot be written: the switch says so, naming the file; the
// product keeps the flag it was given and the lamp has been told.
TEST_F(Win11DynamicLightTest, AFlagThatIsNotWrittenIsToldAndKept) {
    AppPaths paths = appConfig().paths();
    paths.installDirectory = AppConfig::executableDirectory();
    appConfig().setPaths(paths);
    AppLocalizationsDelegate::install(env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    const auto strip = select(31);
    // Read before the click, as the failed write must leave the file exactly as it was, even if
    // that means absent.
    const QByteArray before = storedFile();
    // A cancelled QSaveFile fails on commit and leaves the target untouched, which gives a write
    // error without changing any file permissions.
    env.context().service<Win11DlUserConfigFileProxy>().setBeforeCommitHook(
        [](QSaveFile& file) { file.cancelWriting(); });
    std::unique_ptr<Win11DynamicLightButton> button(
        buildWin11DynamicLightBtn(false, home, [this] { ++modePageShows; }));
    button->show();

    QTest::mouseClick(button.get(), Qt::LeftButton);

    // The toast is looked for among the button's own descendants, so it has to be shown on the
    // button.
    const auto toasts = button->findChildren<ToastView*>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts.front()->options().message,
              QStringLiteral("Not saved: win11DlUserConfig.json could not be written."));
    EXPECT_TRUE(strip->isWin11DL);
    ASSERT_EQ(sink.commands.size(), 1u);
    EXPECT_EQ(sink.commands[0].otherData, ExtraSendData(true));
    EXPECT_EQ(storedFile(), before);
}

}  // namespace
}  // namespace kelto

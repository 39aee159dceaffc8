/*
 * Drives the shape picker for tree lamps, partly through its state object and partly by mouse
 * clicks on its widgets. Opening reads the stored record of the lamp, a tap changes just the
 * picker's own selection, and confirming carries that selection to three places: selectPicIndex on
 * the model, the record in the config store, and an LED number command to the lamp's manager. The
 * tests compare those three after each action. All of them share the bench, whose sender collects
 * commands until a test clears it, so the order of clearing, acting and counting matters.
 */
#include "pages/devices/PatternSelectState.h"

#include "core/ProductModelFactory.h"
#include "core/config/DeviceConfigStores.h"
#include "core/i18n/AppLocalizations.h"
#include "pages/devices/PatternSelectView.h"
#include "pages/devices/SubDeviceSettingsViews.h"
#include "pages/devices/TappableTile.h"
#include "support/AreaPageBench.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/ToastView.h"

#include <QFile>
#include <QSaveFile>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

using Enum = ExtraSendCommandEnum;

// Tree lamps of the three sizes on two linked managers, so that a command
// that went to the link name instead of the lamp's manager shows.
class PatternSelectTest : public ::testing::Test {
protected:
    PatternSelectTest() {
        // The six-byte lists differ in their last bytes, so the lamps do not share a record in the
        // store. The type ids differ too, which lets lamp() pick one lamp by type alone.
        first = bench.addManager({{32, 0, 1, {1, 2, 3, 4, 5, 6}}});
        second = bench.addManager({{33, 4, 2, {1, 2, 3, 4, 6, 7}}, {34, 5, 3, {1, 2, 3, 4, 6, 8}}});
        bench.enterLinkage();
    }

    // Searches the first manager, then the second, and returns the first device of the type. A
    // type that the constructor did not add gives nullptr, and the tests dereference the result
    // unchecked, so a new type has to be added there first.
    std::shared_ptr<SubDeviceModel> lamp(int typeId) const {
        for (const auto& manager : {first, second}) {
            for (const auto& device : manager->wirelessDeviceList) {
                if (device->pid == typeId) {
                    return device;
                }
            }
        }
        return nullptr;
    }
    TreeLampUserConfigFileProxy& store() {
        return bench.env.context().service<TreeLampUserConfigFileProxy>();
    }
    // Taking value() without a fallback keeps a read that gave no list from passing as an empty
    // one.
    std::vector<TreeLampConfigModel> records() { return store().getTreeLampList().value(); }

    test::AreaPageBench bench;
    std::shared_ptr<ProductWirelessManagerModel> first;
    std::shared_ptr<ProductWirelessManagerModel> second;
};

TEST_F(PatternSelectTest, TheShapesOfTheTypeComeFirstThenNoneOfTheAbove) {
    // The counts include the closing tile: 12 tiles for type 32 are the shapes 0 to 10 and then
    // -1, and 10 tiles for type 33 are 0 to 8 and then -1.
    for (const auto& [typeId, count] : {std::pair{32, 12u}, {33, 10u}, {34, 12u}}) {
        SCOPED_TRACE(typeId);
        const auto tiles =
            PatternSelectState(lamp(typeId), bench.env.context()).buildPatternTiles();
        // Has to stop the test on a wrong count, because back() on an empty list is undefined.
        ASSERT_EQ(tiles.size(), count);
        for (std::size_t i = 0; i + 1 < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i].index, static_cast<int>(i));
        }
        EXPECT_EQ(tiles.back().index, -1);
    }
}

TEST_F(PatternSelectTest, ConfirmingStoresTheChoiceAndSendsItsLedNumberToTheLampsManager) {
    struct Case {
        int typeId;
        std::optional<int> tile;  // none: "sure" without a tap
        int ledNumber;
    };
    // The order matters, since the store is kept between cases. The first three lamps have no
    // record and open on -1, while Case{33, 8, 17} opens on the 5 left by Case{33, 5, 18}. Tile 5
    // of type 33 and tile 10 of type 34 have the same LED number as none of the above, so there
    // only the index tells the two choices apart.
    for (const Case& c :
         {Case{32, std::nullopt, 41}, Case{33, std::nullopt, 18}, Case{34, std::nullopt, 30},
          Case{33, 5, 18}, Case{34, 10, 30}, Case{33, 8, 17}, Case{32, 10, 26}, Case{32, 0, 19}}) {
        SCOPED_TRACE(testing::Message() << c.typeId << " tile " << c.tile.value_or(-1));
        // Without this the count of one command below would include those of earlier cases.
        bench.sender.commands.clear();
        const auto device = lamp(c.typeId);
        // Read before the confirm overwrites it, as this is the index the picker should open on.
        const auto before = store().getConfigDevice(device->getMacKey());
        PatternSelectState state(device, bench.env.context());
        EXPECT_EQ(state.selectedIndex(), before ? before->index : -1)
            << "it opens on the stored shape, none of the above without one";
        if (c.tile) {
            state.selectTile(*c.tile);
        }
        state.confirmPattern();

        const int index = c.tile.value_or(-1);
        EXPECT_EQ(static_cast<TreeLampModel&>(*device).selectPicIndex, index);
        const auto stored = store().getConfigDevice(device->getMacKey());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->index, index);
        const auto sent = bench.commandsOf(Enum::wirelessManagerSendLedNumber);
        ASSERT_EQ(sent.size(), 1u);
        // The device holds its manager weakly; lock() succeeds because the fixture's first and
        // second keep both managers alive.
        EXPECT_EQ(sent[0].productIdentityID, device->wirelessManager.lock()->getIdentityID())
            << "the lamp's own manager, not the link name";
        // The payload is the lamp's index on its manager, then the LED number. std::get throws if
        // the command carries another type of data.
        EXPECT_EQ(std::get<std::vector<int>>(sent[0].otherData),
                  (std::vector<int>{device->deviceIndex, c.ledNumber}));
    }
}

TEST_F(PatternSelectTest, ConfirmingTwiceLeavesOneRecordWithTheLatestIndex) {
    const auto device = lamp(34);
    // Each pass builds a new picker, so the second one opens on a record that already exists.
    // Saving has to replace that record by its MAC key: after tiles 3 and 7 one record with 7 is
    // left, not two.
    for (int tile : {3, 7}) {
        PatternSelectState state(device, bench.env.context());
        state.selectTile(tile);
        state.confirmPattern();
    }
    const auto list = records();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, device->getMacKey());
    EXPECT_EQ(list[0].index, 7);
}

TEST_F(PatternSelectTest, TappedTilesAndCancelChangeNothingAndTheNextOpeningStartsOnNone) {
    const auto device = lamp(33);
    // Set on the model with no record behind it. The value 2 must survive a cancel, and it also
    // shows that the picker opens from the store: the second view starts on -1, not on 2.
    static_cast<TreeLampModel&>(*device).selectPicIndex = 2;
    {
        PatternSelectView view(bench.env.context(), device);
        auto* tile = view.findChild<QWidget*>(QStringLiteral("patternTile-4"));
        ASSERT_NE(tile, nullptr);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        EXPECT_EQ(view.state().selectedIndex(), 4);
        auto* cancel = view.findChild<QWidget*>(QStringLiteral("patternCancel"));
        QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    }
    EXPECT_EQ(static_cast<TreeLampModel&>(*device).selectPicIndex, 2);
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(bench.sender.commands.empty());

    // Confirming without a tap still writes a record. Its index is -1, which differs from having
    // no record at all, as was the case after the cancel.
    PatternSelectView again(bench.env.context(), device);
    EXPECT_EQ(again.state().selectedIndex(), -1);
    auto* confirm = again.findChild<QWidget*>(QStringLiteral("patternConfirm"));
    QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    EXPECT_EQ(store().getConfigDevice(device->getMacKey())->index, -1);
}

// Reopened, the picker shows the stored shape, so a confirm that only checks
// it keeps the lamp's LED count; a stored index that names no shape opens on
// none of the above.
TEST_F(PatternSelectTest, TheNextOpeningStartsOnTheStoredShape) {
    const auto device = lamp(32);
    const int ledsOfShape5 = getTreeLampPictureList(32).at(5).ledNum;
    // Guards the test itself: with equal LED numbers, a picker that fell back to none of the above
    // would send the same command and go unnoticed.
    ASSERT_NE(ledsOfShape5, getTreeLampAbovePicture(32).ledNum);
    {
        PatternSelectState state(device, bench.env.context());
        state.selectTile(5);
        state.confirmPattern();
    }
    // Drops the command of the first confirm, so the one counted below comes from the reopened
    // picker.
    bench.sender.commands.clear();
    {
        PatternSelectView view(bench.env.context(), device);
        EXPECT_EQ(view.state().selectedIndex(), 5);
        auto* tile = view.findChild<QWidget*>(QStringLiteral("patternTile-5"));
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(static_cast<TappableTile*>(tile)->isSelected());
        auto* confirm = view.findChild<QWidget*>(QStringLiteral("patternConfirm"));
        QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());
    }
    EXPECT_EQ(store().getConfigDevice(device->getMacKey())->index, 5);
    const auto sent = bench.commandsOf(Enum::wirelessManagerSendLedNumber);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<std::vector<int>>(sent[0].otherData),
              (std::vector<int>{device->deviceIndex, ledsOfShape5}));

    // Written straight to the store, since no tile could give it: type 32 has shapes 0 to 10, so
    // 40 lies past the end.
    ASSERT_TRUE(store().saveTreeLamp(TreeLampConfigModel{device->getMacKey(), 40}));
    EXPECT_EQ(PatternSelectState(device, bench.env.context()).selectedIndex(), -1);
}

// A shape that cannot be kept: the picker says why and stays open on the
// chosen tile. After a failed write the lamp shows the shape (kept in
// memory); a lamp whose MAC has not come gets nothing stored or sent.
TEST_F(PatternSelectTest, AShapeThatIsNotKeptSaysWhyAndThePickerStays) {
    AppLocalizationsDelegate::install(bench.env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    const struct {
        const char* name;
        bool macKnown;
        QString toast;
    } cases[] = {{"file not written", true,
                  QStringLiteral("Not saved: TreeLampUserConfig.json could not be written.")},
                 {"MAC not known", false,
                  QStringLiteral("This lamp is not known yet, so the change cannot be kept.\n"
                                 "Try again once it has connected.")}};
    // Cancelling a QSaveFile makes its commit fail and leaves the target file as it was. The hook
    // stays set for both cases.
    store().setBeforeCommitHook([](QSaveFile& file) { file.cancelWriting(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bench.sender.commands.clear();
        const auto device = lamp(33);
        auto& treeLamp = static_cast<TreeLampModel&>(*device);
        // Both cases use the same lamp, and the first one leaves 4 here, so the start value is set
        // again.
        treeLamp.selectPicIndex = 2;
        if (!c.macKnown) {
            // The lamp keeps this cleared MAC afterwards, so the case has to come last.
            device->mac.assign(6, 0);
        }
        dialogManager(ThreadContext::current())
            .showAppDialog(&bench.window, createTreeLampPatternCard(bench.env.context(), device));
        // The dialog is shown after a delay on the bench's clock; before that the window has no
        // picker to find.
        bench.advance(DialogManager::kShowDelayMs);
        auto* view = bench.window.findChild<PatternSelectView*>();
        ASSERT_NE(view, nullptr);
        auto* tile = view->findChild<QWidget*>(QStringLiteral("patternTile-4"));
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        auto* confirm = view->findChild<QWidget*>(QStringLiteral("patternConfirm"));
        QTest::mouseClick(confirm, Qt::LeftButton, {}, confirm->rect().center());

        EXPECT_EQ(bench.openDialogs(), 1u) << "the picker stays";
        EXPECT_EQ(view->state().selectedIndex(), 4);
        const auto toasts = bench.window.findChildren<ToastView*>();
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts.front()->options().message, c.toast);
        // With a known MAC the model takes the new shape 4 although the write failed; without one
        // it stays at 2. The command count follows the same split, one against none.
        EXPECT_EQ(treeLamp.selectPicIndex, c.macKnown ? 4 : 2);
        EXPECT_EQ(bench.commandsOf(Enum::wirelessManagerSendLedNumber).size(),
                  c.macKnown ? 1u : 0u);
        // A new proxy reads the file itself. store() would not do, because it still holds the
        // first case's shape in memory.
        TreeLampUserConfigFileProxy onDisk(bench.env.context());
        EXPECT_TRUE(onDisk.getTreeLampList().value().empty()) << "nothing reached the file";
        // Toasts and dialogs are removed by hand, as the next case expects exactly one of each in
        // the same window.
        qDeleteAll(toasts);
        dialogManager(bench.env.context()).closeAllDialogs();
        bench.advance(DialogManager::kShowDelayMs);
    }
}

}  // namespace
}  // namespace kelto

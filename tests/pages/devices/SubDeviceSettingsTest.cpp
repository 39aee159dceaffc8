/*
 * Checks what a lamp's row menu on the area page does: rename, spot and ambient switches, and
 * unbind, along with the battery display. Most tests open the page on a manager with four lamps,
 * tap widgets found by object name, and then compare three things: the dialog, the commands sent,
 * and the record kept in the config store under the lamp's MAC key. The store holds records in
 * memory as well as in its file, so tests remove the file and reload to start clean, and reload
 * again to see what was really written.
 */
#include "pages/devices/SubDeviceSettings.h"

#include "core/ProductCatalogue.h"
#include "core/config/DeviceConfigStores.h"
#include "core/i18n/AppLocalizations.h"
#include "pages/devices/SubDeviceAreaPage.h"
#include "pages/devices/SubDeviceSettingsViews.h"
#include "support/AreaPageBench.h"
#include "ui/Style.h"
#include "ui/base/DialogManager.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/InputDialogCard.h"
#include "ui/widgets/QvImageView.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace kelto {
namespace {

using Enum = ExtraSendCommandEnum;

// The area page over a manager with a strip (no settings, no battery), a
// spot lamp and a tree lamp placed, and a lamp waiting in the bucket.
class SubDeviceSettingsTest : public ::testing::Test {
protected:
    // The tests name a lamp by its position in this list, which is kept equal to its device index
    // (the second number of each entry). A new lamp belongs at the end with the next index, or
    // device(1) and the others would mean different lamps.
    SubDeviceSettingsTest() {
        manager = bench.addManager({{14, 0, 2, {1, 2, 3, 4, 5, 6}},
                                    {4, 1, 5, {1, 2, 3, 4, 5, 7}},
                                    {33, 2, 0, {1, 2, 3, 4, 5, 8}},
                                    {17, 3, 255, {1, 2, 3, 4, 5, 9}, false}});
        bench.select(manager);
    }

    // Adds a new page to the bench's window without removing an earlier one. A test that opens
    // several pages has to delete the old one first, since the lookups by name search the whole
    // window and could find the old page's widgets.
    SubDeviceAreaPage& openPage() {
        page = BasePage::create<SubDeviceAreaPage>(&bench.window);
        page->setGeometry(bench.window.rect());
        bench.advance(SubDeviceAreaPageState::kFirstRefreshDelayMs);
        bench.env.scheduler().runDue();
        return *page;
    }
    std::shared_ptr<SubDeviceModel> device(int index) const {
        return manager->wirelessDeviceList[static_cast<std::size_t>(index)];
    }
    SubdeviceConfigFileProxy& store() {
        return bench.env.context().service<SubdeviceConfigFileProxy>();
    }
    // The lookup goes by the lamp's current MAC key, so a test that changes a device's MAC also
    // changes which record this finds. No value means that the store has no record for that key.
    std::optional<SubdeviceConfigFileModel> record(int index) {
        return store().findSubdevice(device(index)->getMacKey()).value();
    }
    // Writes through the store, so both its memory and its file have the record afterwards. The
    // ASSERT leaves just this helper when it fails; the calling test goes on.
    void storeRecord(int index, const QString& name, bool spot, bool ambient) {
        ASSERT_TRUE(store().saveSubdevice({device(index)->getMacKey(), name, {}, spot, ambient}));
    }
    // Taps a widget of the page or of an open dialog by its name.
    void tap(const QString& name) {
        auto* widget = bench.window.findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << name.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        // Dialogs are shown after a delay, so a tap is complete once the clock has passed it and
        // the due work has run. Without this the next lookup could miss the dialog that the tap
        // opened.
        bench.advance(DialogManager::kShowDelayMs);
        bench.env.scheduler().runDue();
        // Closed dialogs go for good.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <class W>
    W* find(const QString& name) {
        return bench.window.findChild<W*>(name);
    }
    // The name is built from the lamp's identity and MAC at the time of the call, so the MAC must
    // be the one the page was built with.
    QString menuKey(int index, const char* entry) const {
        return device(index)->getIdentityIDMac() + QString::fromLatin1(entry);
    }

    test::AreaPageBench bench;
    std::shared_ptr<ProductWirelessManagerModel> manager;
    SubDeviceAreaPage* page = nullptr;
};

TEST_F(SubDeviceSettingsTest, TheSettingsAndBatteryListsFollowTheTypes) {
    struct Case {
        int typeId;
        bool settings;
        bool battery;
    };
    // The two lists are independent: type 17 has a battery but no settings, and types 32 to 34
    // have settings but no battery.
    for (const Case& c :
         {Case{4, true, true}, Case{8, true, true}, Case{29, true, true}, Case{17, false, true},
          Case{14, false, false}, Case{15, false, false}, Case{16, false, false},
          Case{32, true, false}, Case{33, true, false}, Case{34, true, false}}) {
        SCOPED_TRACE(c.typeId);
        EXPECT_EQ(hasSettings(c.typeId), c.settings);
        EXPECT_EQ(hasBattery(c.typeId), c.battery);
    }
}

TEST_F(SubDeviceSettingsTest, EachPlacedRowHasItsMenuAndTheBatteryOfItsType) {
    device(1)->batteryLevel = 55;
    openPage();
    EXPECT_NE(find<QWidget>(menuKey(0, "--subdevice_edit_name")), nullptr);
    EXPECT_EQ(find<QWidget>(menuKey(0, "--subdevice_ShowSetting")), nullptr)
        << "a strip has no settings";
    EXPECT_NE(find<QWidget>(menuKey(0, "--subdevice_unbind")), nullptr);
    // The settings entry is there for both types, but its picture differs: a spot lamp (type 4)
    // and a tree lamp (type 33) get their own.
    EXPECT_EQ(find<QvImageView>(menuKey(1, "--subdevice_ShowSetting"))->path(),
              QStringLiteral("assets/images/subdevice_setting.png"));
    EXPECT_EQ(find<QvImageView>(menuKey(2, "--subdevice_ShowSetting"))->path(),
              QStringLiteral("assets/images/pic.png"));

    const auto rows = page->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->battery(), nullptr);
    ASSERT_NE(rows[1]->battery(), nullptr);
    // The gauge takes a fraction and the text a percentage: level 55 gives 0.55 and "55%".
    EXPECT_DOUBLE_EQ(rows[1]->battery()->value(), 0.55);
    EXPECT_EQ(rows[1]->battery()->text(), QStringLiteral("55%"));
    EXPECT_EQ(rows[2]->battery(), nullptr) << "tree lamps have no battery";

    // The next device list's level shows at the next refresh.
    device(1)->batteryLevel = 120;
    // A changed level is picked up by the periodic refresh, not at the assignment. The text is not
    // capped, so 120 reads "120%". The rows are asked for again so that the check does not depend
    // on the refresh keeping the same widgets.
    bench.advance(SubDeviceAreaPageState::kBasePeriodMs);
    bench.env.scheduler().runDue();
    EXPECT_EQ(page->rows()[1]->battery()->text(), QStringLiteral("120%"));
}

TEST_F(SubDeviceSettingsTest, ConfirmingTheRenameStoresWhatTheFieldHoldsAndShowsItAtOnce) {
    struct Case {
        const char* name;
        std::optional<QString> stored;
        std::optional<QString> typed;  // none: confirmed as it opened
        QString expected;
    };
    const QString catalogue = getProductName(4);
    for (const Case& c :
         {Case{"no record, at once", std::nullopt, std::nullopt, catalogue},
          Case{"stored, at once", QStringLiteral("Desk"), std::nullopt, QStringLiteral("Desk")},
          Case{"cleared", QStringLiteral("Desk"), QString(), QString()},
          Case{"typed", std::nullopt, QStringLiteral("Shelf lamp"),
               QStringLiteral("Shelf lamp")}}) {
        SCOPED_TRACE(c.name);
        // Removing the file leaves the records in the store's memory; the reload drops those too,
        // so each case starts without a record.
        QFile::remove(store().path());
        store().reload();
        if (c.stored) {
            storeRecord(1, *c.stored, false, true);
        }
        openPage();
        tap(menuKey(1, "--subdevice_edit_name"));
        const auto fields = bench.window.findChildren<InputCardField*>();
        ASSERT_EQ(fields.size(), 1u);
        InputCardField* field = fields.front();
        EXPECT_EQ(field->text(), c.stored.value_or(catalogue)) << "the field opens on the name";
        if (c.typed) {
            field->setText(*c.typed);
        }
        tap(QStringLiteral("editNameConfirm"));
        const auto saved = record(1);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->nikeName, c.expected);
        // Stored cases begin with spot off and ambient on. Spot must still be off after the
        // rename, which shows that renaming an existing record leaves its switches alone.
        EXPECT_EQ(saved->isSpotSwitch, !c.stored.has_value()) << "a new record has both on";
        EXPECT_TRUE(saved->isAmbientSwitch);
        // An empty name is stored as typed and shows as the model's name.
        EXPECT_EQ(page->state().subDeviceName(*device(1)),
                  c.expected.isEmpty() ? catalogue : c.expected);
        EXPECT_EQ(bench.openDialogs(), 0u);
        delete page;
        page = nullptr;
    }
}

// A rename or a switch that cannot be kept says why and leaves the dialog as
// the user left it: the typed name, the chosen state (a write that failed)
// or the stored one (a lamp whose MAC has not come yet, which is not sent).
TEST_F(SubDeviceSettingsTest, ANameOrSwitchThatIsNotKeptSaysSoAndKeepsTheDialog) {
    const QString notWritten =
        QStringLiteral("Not saved: subdeviceConfig.json could not be written.");
    const QString notKnown = QStringLiteral(
        "This lamp is not known yet, so the change cannot be kept.\nTry again once it has "
        "connected.");
    const struct {
        const char* name;
        bool rename;
        bool macKnown;
        QString toast;
    } cases[] = {{"rename, file not written", true, true, notWritten},
                 {"rename, MAC not known", true, false, notKnown},
                 {"switch, file not written", false, true, notWritten},
                 {"switch, MAC not known", false, false, notKnown}};
    // The toasts are compared as English text, so the language is fixed before the first one is
    // made.
    AppLocalizationsDelegate::install(bench.env.context(), AppLocale{QStringLiteral("en"), {}, {}});
    const std::vector<int> mac = device(1)->mac;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(store().path());
        store().reload();
        // Six zeros stand for a MAC that has not come yet. It is set before the page opens, so
        // that the menu names the page gives its widgets match those menuKey builds; the saved
        // copy brings the real MAC back for the next case.
        device(1)->mac = c.macKnown ? mac : std::vector<int>(6, 0);
        // A cancelled QSaveFile fails at commit and leaves the target untouched, which plays a
        // disk that cannot be written.
        store().setBeforeCommitHook([](QSaveFile& file) { file.cancelWriting(); });
        openPage();
        // Opening the page may send commands of its own; clearing them here leaves those caused by
        // the dialog.
        bench.sender.commands.clear();

        if (c.rename) {
            tap(menuKey(1, "--subdevice_edit_name"));
            bench.window.findChildren<InputCardField*>().front()->setText(
                QStringLiteral("Shelf lamp"));
            tap(QStringLiteral("editNameConfirm"));
            const auto fields = bench.window.findChildren<InputCardField*>();
            ASSERT_EQ(fields.size(), 1u) << "the dialog stays";
            EXPECT_EQ(fields.front()->text(), QStringLiteral("Shelf lamp"));
        } else {
            tap(menuKey(1, "--subdevice_ShowSetting"));
            tap(QStringLiteral("lampSwitchOff"));
            ASSERT_NE(find<QWidget>(QStringLiteral("lampSwitchDialog")), nullptr);
            // The accent colour marks the chosen state. With a known MAC the command goes out and
            // Off stays chosen although the write failed; without one nothing is sent and Off is
            // not marked.
            EXPECT_EQ(find<DialogButton>(QStringLiteral("lampSwitchOff"))->backgroundColor(),
                      c.macKnown ? style::kAccent : style::kDismissButton);
            EXPECT_EQ(bench.commandsOf(Enum::spotLampSwitch).size(), c.macKnown ? 1u : 0u);
        }

        EXPECT_EQ(bench.openDialogs(), 1u);
        const auto toasts = bench.window.findChildren<ToastView*>();
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts.front()->options().message, c.toast);
        // A second proxy is made because the shared one could answer from memory and hide what the
        // file holds.
        SubdeviceConfigFileProxy onDisk(bench.env.context());
        EXPECT_TRUE(onDisk.getSubdeviceList().value().empty()) << "nothing reached the file";
        EXPECT_TRUE(bench.env.errorLog().contains(c.macKnown ? "subdeviceConfig.json"
                                                             : "MAC not known yet"));
        // Each case expects exactly one dialog and one toast in the window, so both are cleared
        // away here, and the hook is taken off the store, which outlives the page.
        dialogManager(bench.env.context()).closeAllDialogs();
        qDeleteAll(toasts);
        store().setBeforeCommitHook({});
        delete page;
        page = nullptr;
    }
}

TEST_F(SubDeviceSettingsTest, CancellingTheRenameStoresNothing) {
    openPage();
    tap(menuKey(0, "--subdevice_edit_name"));
    bench.window.findChildren<InputCardField*>().front()->setText(QStringLiteral("Other"));
    tap(QStringLiteral("editNameCancel"));
    EXPECT_FALSE(record(0));
    // The whole list is checked as well, since a record saved under another lamp's key would
    // escape the lookup above.
    EXPECT_TRUE(store().getSubdeviceList().value().empty());
    EXPECT_EQ(bench.openDialogs(), 0u);
}

TEST_F(SubDeviceSettingsTest, ASwitchIsSentAndStoredInTheLampsRecord) {
    struct Case {
        const char* name;
        std::optional<std::pair<bool, bool>> stored;  // spot, ambient
        bool isSpot;
        bool on;
        bool spot;
        bool ambient;
    };
    openPage();
    // The model belongs to the page's state, so this one reference serves all cases as long as the
    // page is not deleted between them.
    LampSwitchDialogModel& model = page->state().lampSwitchDialogModel();
    ASSERT_NE(model.subdeviceConfig, nullptr) << "the show gives the model its store";
    for (const Case& c :
         {Case{"first switch, spot off", std::nullopt, true, false, false, true},
          Case{"first switch, ambient off", std::nullopt, false, false, true, false},
          Case{"ambient off keeps spot", std::pair{false, true}, false, false, false, false},
          Case{"on while on", std::pair{true, true}, true, true, true, true}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(store().path());
        store().reload();
        if (c.stored) {
            storeRecord(1, QStringLiteral("Desk"), c.stored->first, c.stored->second);
            // The store still has the record in memory, which is where the name and the other
            // switch come from. With the old file left in place, the "on while on" case would pass
            // the file check below even if nothing were written.
            QFile::remove(store().path());  // the switch must write it again
        }
        bench.sender.commands.clear();
        // An empty string means there is no problem to tell the user.
        EXPECT_EQ(sendLampSwitch(bench.env.context(), model, *device(1), c.isSpot, c.on),
                  QString());
        EXPECT_EQ(model.isOn, c.on);

        ASSERT_EQ(bench.sender.commands.size(), 1u);
        const ExtraSendCommand& sent = bench.sender.commands[0];
        EXPECT_EQ(sent.extraSendCommandEnum,
                  c.isSpot ? Enum::spotLampSwitch : Enum::ambientLampSwitch);
        // The command is addressed to the manager; the lamp itself is named inside the data.
        EXPECT_EQ(sent.productIdentityID, manager->getIdentityID());
        EXPECT_EQ(std::get<LampSwitchData>(sent.otherData),
                  (LampSwitchData{device(1)->getIdentityIDMac(), c.on}));
        ASSERT_TRUE(QFile::exists(store().path()));
        // Reading the file again makes the checks below compare what was written, not what memory
        // holds.
        store().reload();
        const auto saved = record(1);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->isSpotSwitch, c.spot);
        EXPECT_EQ(saved->isAmbientSwitch, c.ambient);
        EXPECT_EQ(saved->nikeName, c.stored ? QStringLiteral("Desk") : getProductName(4));
    }
}

TEST_F(SubDeviceSettingsTest, BeforeThePageIsShownTheSwitchIsSentAndNothingStored) {
    LampSwitchDialogModel model;  // as the page state makes it
    // Without a store the switch reads as on, the same as for a lamp without a record, and sending
    // still reports no problem.
    EXPECT_TRUE(getStoredLampSwitch(model, *device(1)));
    EXPECT_EQ(sendLampSwitch(bench.env.context(), model, *device(1), true, false), QString());
    ASSERT_EQ(bench.commandsOf(Enum::spotLampSwitch).size(), 1u);
    store().reload();
    EXPECT_TRUE(store().getSubdeviceList().value().empty());
}

TEST_F(SubDeviceSettingsTest, TheLampSwitchDialogOpensOnTheSpotLampAndShowsEachLampsStoredState) {
    // The two switches are stored with different states, so a dialog that showed the wrong lamp
    // would light the wrong button.
    storeRecord(1, QStringLiteral("Desk"), false, true);
    openPage();
    const auto fill = [this](const char* name) {
        return find<DialogButton>(QString::fromLatin1(name))->backgroundColor();
    };
    tap(menuKey(1, "--subdevice_ShowSetting"));
    ASSERT_NE(find<QWidget>(QStringLiteral("lampSwitchDialog")), nullptr);
    EXPECT_EQ(fill("lampSwitchOn"), style::kDismissButton) << "the spot lamp is stored off";
    EXPECT_EQ(fill("lampSwitchOff"), style::kAccent);

    tap(QStringLiteral("ambientLampTile"));
    EXPECT_FALSE(page->state().lampSwitchDialogModel().isSpotSelected);
    EXPECT_EQ(fill("lampSwitchOn"), style::kAccent) << "the ambient lamp is stored on";
    tap(QStringLiteral("lampSwitchOff"));
    EXPECT_EQ(fill("lampSwitchOff"), style::kAccent);
    // One command in total: choosing the ambient tile sends nothing, and the Off button sends for
    // the chosen lamp.
    const auto sent = bench.commandsOf(Enum::ambientLampSwitch);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(std::get<LampSwitchData>(sent[0].otherData).isOpen);
    EXPECT_FALSE(record(1)->isAmbientSwitch);
    EXPECT_FALSE(record(1)->isSpotSwitch);

    tap(QStringLiteral("lampSwitchCancel"));
    EXPECT_EQ(bench.openDialogs(), 0u);
    // The selection lives in the page's state and was left on ambient, so opening the dialog has
    // to set it back to spot.
    tap(menuKey(1, "--subdevice_ShowSetting"));
    EXPECT_TRUE(page->state().lampSwitchDialogModel().isSpotSelected) << "every open: spot first";
}

TEST_F(SubDeviceSettingsTest, TheUnbindEntryUnbindsWithoutAQuestion) {
    openPage();
    tap(menuKey(2, "--subdevice_unbind"));
    const auto sent = bench.commandsOf(Enum::wirelessManagerUnBindOne);
    ASSERT_EQ(sent.size(), 1u);
    // The data is the device index followed by the six MAC bytes: 2, then 1 2 3 4 5 8.
    EXPECT_EQ(std::get<std::vector<int>>(sent[0].otherData),
              (std::vector<int>{2, 1, 2, 3, 4, 5, 8}));
    // No answer from the manager is played here, so the page is still waiting for the unbind to
    // finish.
    EXPECT_TRUE(page->state().isUnbinding());
}

}  // namespace
}  // namespace kelto

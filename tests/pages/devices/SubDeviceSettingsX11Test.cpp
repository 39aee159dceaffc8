// The sub-device settings end to end: Kelto with the simulated wireless
// manager holding a spot lamp, a tree lamp and a lamp not bound yet, its
// page opened from the special tab. A rename is stored and survives a
// restart, the spot lamp switched off goes dark on the manager, a tree
// lamp's shape sends its LED number, and a scan result that finds a new lamp
// while the settings are open brings the notice that leads to the page.
#include "SimFrames.h"
#include "device/DeviceFrameProtocol.h"
#include "support/AreaBoardShots.h"
#include "support/KeltoSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kelto {
namespace {

constexpr int kSpot = 0;  // device indexes: their places in the options' list
constexpr int kTree = 1;
constexpr int kNew = 2;

test::KeltoSession::Options lampOptions() {
    test::KeltoSession::Options options;
    options.subDevices = {{4, 5, 2, 55}, {33, 18, 5, 0}, {8, 5, test::KeltoSession::kUnplaced}};
    return options;
}

// The name of the widget that starts with prefix and ends with suffix, "" when none shows.
QString widgetLike(const test::KeltoSession& session, const QString& prefix,
                   const QString& suffix) {
    for (const QString& name : session.widgetNames()) {
        if (name.startsWith(prefix) && name.endsWith(suffix)) {
            return name;
        }
    }
    return {};
}

QString menuEntry(const test::KeltoSession& session, int typeId, int index, const char* entry) {
    return widgetLike(session, QStringLiteral("%1-%2-").arg(typeId).arg(index),
                      QString::fromLatin1(entry));
}

// From the product page: the manager, then the special tab with its page.
bool openManagerPage(test::KeltoSession& session) {
    if (!session.chooseProduct(QStringLiteral("10-")) ||
        !session.click(QStringLiteral("special"), 10000) ||
        !session.waitFor(
            [&] {
                // Named with the MACs, once the manager has told them.
                return menuEntry(session, 4, kSpot, "--subdevice_edit_name").contains(u'[') &&
                       !menuEntry(session, 4, kSpot, "--subdevice_edit_name")
                            .contains(QStringLiteral("[0, 0, 0")) &&
                       !menuEntry(session, 33, kTree, "--subdevice_ShowSetting").isEmpty();
            },
            20000)) {
        return false;
    }
    // A tap before the manager had reported its lamps asks the user to place
    // one, over the page: close that tip (once the page has come to rest, a
    // tip shown has too).
    session.waitForStillWindow();
    if (session.widgetRect(QStringLiteral("wirelessZeroTip"))) {
        session.screenshot(QStringLiteral("00-lamps-not-reported-yet"));
        if (!session.click(QStringLiteral("dialogButton"))) {
            return false;
        }
    }
    return session.waitFor(
        [&] { return !session.widgetRect(QStringLiteral("wirelessZeroTip")).has_value(); }, 3000);
}

QString storedName(const test::KeltoSession& session) {
    const QJsonObject file =
        QJsonDocument::fromJson(
            session.readUserFile(QStringLiteral("subdeviceConfig.json")).toUtf8())
            .object();
    for (const auto& entry : file.value(QStringLiteral("subdevice")).toArray()) {
        const QJsonObject record = entry.toObject();
        if (record.value(QStringLiteral("subdeviceId")).toString() ==
            QStringLiteral("-18-52-0-255-7-9")) {
            return record.value(QStringLiteral("nikeName")).toString();
        }
    }
    return {};
}

constexpr devsim::Rgb kBlack{0, 0, 0};

// The newest colours the manager got for a lamp; none before any came.
std::vector<devsim::Rgb> lastColours(const devsim::DeviceSimulator& manager, int index) {
    const auto blocks = manager.colourBlocksOf(index);
    return blocks.empty() ? std::vector<devsim::Rgb>{} : blocks.back().colours;
}

// The spot lamp's first LED is the spot, the others its ambient ring.
bool spotIsDark(const devsim::DeviceSimulator& manager) {
    const auto leds = lastColours(manager, kSpot);
    return leds.size() >= 2 && leds[0] == kBlack && leds[1] != kBlack;
}

bool isLit(const devsim::DeviceSimulator& manager, int index) {
    const auto leds = lastColours(manager, index);
    return !leds.empty() && leds[0] != kBlack;
}

TEST(SubDeviceSettingsX11Test, RenameSwitchPatternAndTheNewLampNotice) {
    test::KeltoSession session(QStringLiteral("SubDeviceSettingsX11Test"), lampOptions());
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    devsim::DeviceSimulator& manager = session.wirelessManager();
    ASSERT_TRUE(openManagerPage(session))
        << session.screenshot(QStringLiteral("00-no-page")).toStdString() << " "
        << session.widgetNames().join(u' ').toStdString();
    session.screenshot(QStringLiteral("01-manager-page"));

    SCOPED_TRACE("a rename is stored as typed");
    ASSERT_TRUE(session.click(menuEntry(session, 4, kSpot, "--subdevice_edit_name")));
    ASSERT_TRUE(session.waitForSteadyWidget(QStringLiteral("editSubDeviceNameDialog")));
    ASSERT_TRUE(session.key(QStringLiteral("ctrl+a")));
    for (const char* key : {"D", "e", "s", "k", "space", "s", "p", "o", "t"}) {
        ASSERT_TRUE(session.key(QString::fromLatin1(key)));
    }
    session.screenshot(QStringLiteral("02-rename"));
    ASSERT_TRUE(session.click(QStringLiteral("editNameConfirm")));
    ASSERT_TRUE(
        session.waitFor([&] { return storedName(session) == QStringLiteral("Desk spot"); }, 5000))
        << session.readUserFile(QStringLiteral("subdeviceConfig.json")).toStdString();
    session.waitForStillWindow();  // before the screenshot
    session.screenshot(QStringLiteral("03-renamed"));

    SCOPED_TRACE("the spot lamp switched off goes dark");
    ASSERT_TRUE(session.waitFor([&] { return isLit(manager, kSpot); }, 5000))
        << "the page lights it in its area's colour";
    ASSERT_TRUE(session.click(menuEntry(session, 4, kSpot, "--subdevice_ShowSetting")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("lampSwitchDialog")));
    session.screenshot(QStringLiteral("04-lamp-switch"));
    ASSERT_TRUE(session.click(QStringLiteral("lampSwitchOff")));
    manager.clearFrames();
    EXPECT_TRUE(session.waitFor([&] { return spotIsDark(manager); }, 5000))
        << session.screenshot(QStringLiteral("05-still-lit")).toStdString();
    EXPECT_TRUE(isLit(manager, kTree)) << "the tree lamp keeps its colour";
    session.screenshot(QStringLiteral("05-switched-off"));
    ASSERT_TRUE(session.click(QStringLiteral("lampSwitchCancel")));

    SCOPED_TRACE("a tree lamp's shape sends its LED count to the manager");
    ASSERT_TRUE(session.waitFor(
        [&] { return !session.widgetRect(QStringLiteral("lampSwitchDialog")).has_value(); }, 3000));
    ASSERT_TRUE(session.click(menuEntry(session, 33, kTree, "--subdevice_ShowSetting")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("treeLampPatternDialog")));
    ASSERT_TRUE(session.click(QStringLiteral("patternTile-4")));
    session.waitForStillWindow();  // before the screenshot
    session.screenshot(QStringLiteral("06-pattern"));
    manager.clearFrames();
    ASSERT_TRUE(session.click(QStringLiteral("patternConfirm")));
    ASSERT_TRUE(session.waitFor(
        [&] { return !manager.framesWithCommand(frame::kLedNumber).empty(); }, 5000));
    EXPECT_EQ(manager.framesWithCommand(frame::kLedNumber)[0].bytes,
              QByteArray::fromHex("aa550c0002010b0d0a"))
        << "device 1, the fifth shape's 11 LEDs";
    EXPECT_EQ(manager.wirelessManager().subDevices[kTree].ledCount, 11);
    EXPECT_TRUE(session.waitFor(
        [&] {
            const auto blocks = manager.colourBlocksOf(kTree);
            return !blocks.empty() && blocks.back().ledCount == 11;
        },
        5000))
        << "its frames follow the shape";

    SCOPED_TRACE("the name survives a restart");
    ASSERT_TRUE(session.restartKelto()) << session.errorText().toStdString();
    ASSERT_TRUE(openManagerPage(session))
        << session.screenshot(QStringLiteral("07-no-page")).toStdString();
    session.waitForStillWindow();  // before the screenshot
    session.screenshot(QStringLiteral("07-after-restart"));
    EXPECT_EQ(storedName(session), QStringLiteral("Desk spot"));

    SCOPED_TRACE("a new lamp found while the settings are open");
    ASSERT_TRUE(session.click(QStringLiteral("SettingHomePage")));
    ASSERT_TRUE(session.waitFor(
        [&] { return !session.widgetRect(QStringLiteral("SubDeviceAreaPage")).has_value(); },
        5000));
    const auto& lamp = manager.wirelessManager().subDevices[kNew];
    std::vector<std::uint8_t> scan{0, 1, static_cast<std::uint8_t>(lamp.typeId),
                                   static_cast<std::uint8_t>(kNew)};
    scan.insert(scan.end(), lamp.mac.begin(), lamp.mac.end());
    manager.sendRaw(devsim::sim::encode(devsim::sim::kScan, scan));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("findSubDevicesDialog"), 5000))
        << session.screenshot(QStringLiteral("08-no-notice")).toStdString();
    session.waitForStillWindow();  // before the screenshot
    session.screenshot(QStringLiteral("08-notice"));
    ASSERT_TRUE(session.click(QStringLiteral("goToSetting")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SubDeviceAreaView"), 10000))
        << session.screenshot(QStringLiteral("09-no-page")).toStdString();
    // The found lamp waits in the board's bucket.
    EXPECT_TRUE(session.waitFor(
        [&] {
            const auto board = test::boardOf(session);
            if (!board || session.widgetRect(QStringLiteral("findSubDevicesDialog"))) {
                return false;
            }
            const QRect waiting = test::drawnIn(session.grabWindow(), board->bucketIcons());
            return waiting.width() > 20 && waiting.height() > 20;
        },
        10000))
        << session.screenshot(QStringLiteral("09-not-in-bucket")).toStdString() << " "
        << session.widgetNames().join(u' ').toStdString();
    session.waitForStillWindow();  // before the screenshot
    session.screenshot(QStringLiteral("09-page-with-the-new-lamp"));
}

}  // namespace
}  // namespace kelto

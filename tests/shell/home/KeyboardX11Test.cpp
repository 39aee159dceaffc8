// Keyboard only, end to end: on every page Tab reaches each control in
// reading order, the control shows that it has the focus, and Space or
// Enter does what a click does. The keys go through XTEST, as a keyboard's
// would.
#include "device/DeviceFrameProtocol.h"
#include "support/KeltoSession.h"

#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelto {
namespace {

using test::KeltoSession;

// The focused control's name and place: two controls may share a name.
struct Focus {
    QString name;
    QRect rect;
    bool operator==(const Focus&) const = default;
};

Focus focusOf(const KeltoSession& session) {
    const std::optional<test::MappedWidget> focused = session.focusedWidget();
    return focused ? Focus{focused->name, focused->rect} : Focus{};
}

// The focus as the widget map tells it, once it has left `from`.
Focus focusAfter(const KeltoSession& session, const Focus& from) {
    Focus now;
    KeltoSession::waitFor(
        [&] {
            now = focusOf(session);
            return !now.name.isEmpty() && now != from;
        },
        3000);
    return now;
}

// Tab after Tab from where the focus is, until it comes round to a control
// it reached before: the names of the controls in the order Tab reached them.
QStringList tabWalk(KeltoSession& session, int most = 60) {
    std::vector<Focus> reached;
    Focus at = focusOf(session);
    for (int i = 0; i < most && session.key(QStringLiteral("Tab")); ++i) {
        const Focus next = focusAfter(session, at);
        if (next == at || std::ranges::find(reached, next) != reached.end()) {
            break;
        }
        reached.push_back(next);
        at = next;
    }
    QStringList names;
    for (const Focus& focus : reached) {
        names.push_back(focus.name);
    }
    return names;
}

// "" when expected comes in walk in that order, else what is missing. The
// walk is a round: it is read from expected's first.
std::string missingInOrder(const QStringList& walk, const std::vector<QString>& expected) {
    const qsizetype start = expected.empty() ? 0 : walk.indexOf(expected.front());
    QStringList round = walk.mid(std::max<qsizetype>(start, 0));
    round += walk.mid(0, std::max<qsizetype>(start, 0));
    qsizetype from = 0;
    for (const QString& name : expected) {
        const qsizetype at = round.indexOf(name, from);
        if (at < 0) {
            return name.toStdString() +
                   (round.contains(name) ? " out of order" : " never reached") +
                   " in: " + round.join(u' ').toStdString();
        }
        from = at + 1;
    }
    return {};
}

// Tabs until the focus is on name; false when a whole round never got there.
bool tabTo(KeltoSession& session, const QString& name) {
    for (int i = 0; i < 80 && focusOf(session).name != name; ++i) {
        const Focus at = focusOf(session);
        if (!session.key(QStringLiteral("Tab"))) {
            return false;
        }
        focusAfter(session, at);
    }
    return focusOf(session).name == name;
}

// The control's pixels with the focus on it differ from those once Tab has
// taken the focus on: it shows its focus.
void expectFocusShows(KeltoSession& session, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(tabTo(session, name));
    const std::optional<QRect> rect = session.widgetRect(name);
    ASSERT_TRUE(rect.has_value());
    const QImage focused = session.grabWindow().copy(*rect);
    // A lamp's entry is named with its MAC: the file takes its end.
    session.screenshot(
        QStringLiteral("focus-") +
        QString(name).remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]"))).right(40));
    const Focus on = focusOf(session);
    ASSERT_TRUE(session.key(QStringLiteral("Tab")));
    focusAfter(session, on);
    QImage left;
    EXPECT_TRUE(KeltoSession::waitFor(
        [&] {
            left = session.grabWindow().copy(*rect);
            return left != focused;
        },
        3000))
        << "no focus mark on " << name.toStdString();
}

// Tab to the control, type key and wait until watched (the control itself
// or another) looks otherwise: what the key did shows.
void expectKeyChangesLook(KeltoSession& session, const QString& control, const QString& key,
                          const QString& watched) {
    SCOPED_TRACE((key + QStringLiteral(" on ") + control).toStdString());
    ASSERT_TRUE(tabTo(session, control));
    const std::optional<QRect> rect = session.widgetRect(watched);
    ASSERT_TRUE(rect.has_value());
    const QImage before = session.grabWindow().copy(*rect);
    ASSERT_TRUE(session.key(key));
    EXPECT_TRUE(
        KeltoSession::waitFor([&] { return session.grabWindow().copy(*rect) != before; }, 5000))
        << watched.toStdString() << " did not change";
}

// A page opened by Enter on its item (a mode, a settings tab): Tab reaches
// these controls in this order.
struct PageControls {
    const char* item;
    std::vector<QString> order;
};

TEST(KeyboardX11Test, TabReachesTheFrameProductsSyncAndMovieAndSpaceOrEnterWorksThem) {
    KeltoSession session(QStringLiteral("KeyboardX11Test"));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(
        KeltoSession::waitFor([&] { return !session.widgetStartingWith("0-").isEmpty(); }, 20000));
    const QString bar = session.widgetStartingWith("0-");
    const QString manager = session.widgetStartingWith("10-");
    ASSERT_TRUE(session.waitForSteadyWidget(bar, 10000));

    // The product list: the title bar first, then the products.
    const QStringList products = tabWalk(session);
    EXPECT_EQ(
        missingInOrder(products,
                       {QStringLiteral("SelectProductHelper"), QStringLiteral("SettingHomePage"),
                        QStringLiteral("minimise"), QStringLiteral("close"), bar, manager}),
        "");
    session.screenshot(QStringLiteral("01-products"));

    // Enter on the bar's row chooses it: the home page with its mode bar.
    ASSERT_TRUE(tabTo(session, bar));
    ASSERT_TRUE(session.key(QStringLiteral("Return")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage"), 10000));
    ASSERT_TRUE(session.waitForSteadyWidget(QStringLiteral("syncMode")));

    const QStringList sync = tabWalk(session);
    EXPECT_EQ(
        missingInOrder(
            sync, {QStringLiteral("SelectProductHelper"), QStringLiteral("HomePage"),
                   QStringLiteral("SettingHomePage"), QStringLiteral("minimise"),
                   QStringLiteral("close"), QStringLiteral("syncMode"), QStringLiteral("movieMode"),
                   QStringLiteral("powerButton"), QStringLiteral("syncBrightnessSlider")}),
        "");
    session.screenshot(QStringLiteral("02-sync"));
    for (const char* name :
         {"powerButton", "syncBrightnessSlider", "minimise", "close", "movieMode", "HomePage"}) {
        expectFocusShows(session, QString::fromLatin1(name));
    }

    // Enter on a mode opens its page; the arrows walk its layout cards and
    // Space chooses one.
    ASSERT_TRUE(tabTo(session, QStringLiteral("movieMode")));
    ASSERT_TRUE(session.key(QStringLiteral("Return")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("MoviePage"), 10000));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("movieScreen_0"), 10000));
    const QStringList movie = tabWalk(session);
    EXPECT_EQ(
        missingInOrder(movie, {QStringLiteral("movieMode"), QStringLiteral("powerButton"),
                               QStringLiteral("movieScreen_0"), QStringLiteral("movieScreen_1"),
                               QStringLiteral("movieScreen_2")}),
        "");
    ASSERT_TRUE(tabTo(session, QStringLiteral("movieScreen_0")));
    for (const char* card : {"movieScreen_1", "movieScreen_2"}) {
        const Focus at = focusOf(session);
        ASSERT_TRUE(session.key(QStringLiteral("Right")));
        EXPECT_EQ(focusAfter(session, at).name, QString::fromLatin1(card));
    }
    // 4:3, not chosen at the start, takes the chosen look.
    const QRect last = *session.widgetRect(QStringLiteral("movieScreen_2"));
    const QImage before = session.grabWindow().copy(last);
    ASSERT_TRUE(session.key(QStringLiteral("space")));
    EXPECT_TRUE(
        KeltoSession::waitFor([&] { return session.grabWindow().copy(last) != before; }, 5000))
        << "Space on 4:3 did not choose it";
    expectFocusShows(session, QStringLiteral("movieScreen_0"));
    session.screenshot(QStringLiteral("03-movie"));

    // Enter on the power button puts the light out: the page's controls lie
    // under its layer and Tab passes them over; Space lights it again.
    ASSERT_TRUE(tabTo(session, QStringLiteral("powerButton")));
    ASSERT_TRUE(session.key(QStringLiteral("Return")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("lightStateOverlay")));
    const QStringList off = tabWalk(session);
    EXPECT_EQ(missingInOrder(off, {QStringLiteral("movieMode"), QStringLiteral("powerButton")}),
              "");
    EXPECT_FALSE(off.contains(QStringLiteral("movieScreen_0"))) << off.join(u' ').toStdString();
    session.screenshot(QStringLiteral("04-light-off"));
    ASSERT_TRUE(tabTo(session, QStringLiteral("powerButton")));
    ASSERT_TRUE(session.key(QStringLiteral("space")));
    EXPECT_TRUE(KeltoSession::waitFor(
        [&] { return !session.widgetRect(QStringLiteral("lightStateOverlay")).has_value(); },
        5000));
}

// Every mode page, the editors that two of them open and the settings tabs,
// each opened by Enter on its item.
TEST(KeyboardModePagesX11Test, TabReachesTheControlsOfEveryModePageEditorAndSettingsTab) {
    KeltoSession session(QStringLiteral("KeyboardModePagesX11Test"));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage"), 10000));
    ASSERT_TRUE(session.waitForSteadyWidget(QStringLiteral("gameMode")));
    const PageControls pages[] = {
        {"gameMode",
         {"powerButton", "gameItem_0", "gameItem_1", "gameItem_2", "gameAddButton",
          "gameMusicSwitch", "gameSpeed_0", "gameSpeed_1", "gameSpeed_2"}},
        // The game-key editor, and back.
        {"gameAddButton",
         {"backButton", "textInputField", "keyComboStrip", "keyItemRemove", "gameKeyAddButton",
          "saveButton"}},
        {"backButton", {"powerButton", "gameItem_0", "gameAddButton"}},
        {"whiteMode",
         {"powerButton", "whitePreset_0", "whitePreset_1", "whitePreset_2",
          "whiteBrightnessSlider"}},
        {"colorMode",
         {"powerButton", "ColorPage-buildSingleColorCardSwitch",
          "ColorPage-_buildColorView-ColorLightView", "ColorPage-_buildColorView-ElevatedButton",
          "ColorPage-_buildColorRect-0", "ColorPage-_buildColorRect-300", "ColorPage-satSlider",
          "ColorPage-brightnessSlider"}},
        {"sceneMode",
         {"powerButton", "categoryTabRow", "sceneTile_0", "sceneTile_1", "sceneTile_2",
          "sceneTile_3", "sceneTile_4", "sceneTile_5"}},
        {"musicMode",
         {"powerButton", "musicTile_0", "musicTile_1", "musicTile_10", "musicAddTile"}},
        // The music editor, and back.
        {"musicAddTile",
         {"backButton", "textInputField", "colorChip_0", "colorChipAdd", "hueSlider",
          "saturationSlider", "brightnessSlider", "speedSlider", "saveButton"}},
        {"backButton", {"powerButton", "musicTile_0", "musicAddTile"}},
        {"SettingHomePage",
         {"settingTab_general", "settingTab_gamePreference", "settingTab_versionUpdate",
          "settingTab_aboutKelto", "languageField", "systemStartSwitch", "startAppSyncSwitch",
          "startAppLightSwitch", "closeAppToOffLightSwitch", "sysTraySwitch",
          "giveLightToGameSwitch", "giveLightToVideoSwitch", "resetDefaultButton"}},
        {"settingTab_gamePreference", {"settingTab_aboutKelto", "addGameButton"}},
        {"settingTab_versionUpdate", {"settingTab_aboutKelto", "versionCheckButton"}},
    };
    for (const PageControls& page : pages) {
        SCOPED_TRACE(page.item);
        ASSERT_TRUE(tabTo(session, QString::fromLatin1(page.item)));
        ASSERT_TRUE(session.key(QStringLiteral("Return")));
        ASSERT_TRUE(session.waitForWidget(page.order.back(), 10000));
        const QStringList walk = tabWalk(session, 80);
        EXPECT_EQ(missingInOrder(walk, page.order), "");
        if (std::string(page.item) == "gameMode") {
            expectKeyChangesLook(session, QStringLiteral("gameItem_1"), QStringLiteral("space"),
                                 QStringLiteral("gameItem_0"));
            expectKeyChangesLook(session, QStringLiteral("gameMusicSwitch"),
                                 QStringLiteral("Return"), QStringLiteral("gameMusicSwitch"));
            expectFocusShows(session, QStringLiteral("gameItem_2"));
        } else if (std::string(page.item) == "whiteMode") {
            expectKeyChangesLook(session, QStringLiteral("whiteBrightnessSlider"),
                                 QStringLiteral("Left"), QStringLiteral("whiteBrightnessSlider"));
        }
        session.screenshot(QStringLiteral("05-") + QString::fromLatin1(page.item));
    }
}

// The lamp's menu entry on the manager's page ("<type>-<index>-...<entry>").
QString lampEntry(const KeltoSession& session, int typeId, int index, const char* entry) {
    const QString prefix = QStringLiteral("%1-%2-").arg(typeId).arg(index);
    for (const QString& name : session.widgetNames()) {
        if (name.startsWith(prefix) && name.endsWith(QLatin1String(entry))) {
            return name;
        }
    }
    return {};
}

QString storedLampName(const KeltoSession& session) {
    const QString file = session.readUserFile(QStringLiteral("subdeviceConfig.json"));
    return file.contains(QStringLiteral("\"Desk spot\"")) ? QStringLiteral("Desk spot") : QString();
}

TEST(KeyboardX11Test, OnTheManagersPageEveryLampIsRenamedAndPlacedByKeyboard) {
    KeltoSession::Options options;
    // A spot lamp in T1, a tree lamp in L1 and a spot lamp that waits in the bucket.
    options.subDevices = {{4, 5, 2, 55}, {33, 18, 5, 0}, {8, 5, KeltoSession::kUnplaced}};
    KeltoSession session(QStringLiteral("KeyboardX11Test-lamps"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("10-")));
    ASSERT_TRUE(session.click(QStringLiteral("special"), 10000));
    // Named with the MACs once the manager has told them.
    ASSERT_TRUE(KeltoSession::waitFor(
        [&] {
            const QString name = lampEntry(session, 4, 0, "--subdevice_edit_name");
            return name.contains(u'[') && !name.contains(QStringLiteral("[0, 0, 0")) &&
                   !lampEntry(session, 33, 1, "--subdevice_ShowSetting").isEmpty();
        },
        20000))
        << session.widgetNames().join(u' ').toStdString();
    session.waitForStillWindow();
    if (session.widgetRect(QStringLiteral("wirelessZeroTip"))) {
        // Tab to the tip's one button, Enter on it.
        ASSERT_TRUE(session.key(QStringLiteral("Tab")));
        ASSERT_TRUE(session.key(QStringLiteral("Return")));
        ASSERT_TRUE(KeltoSession::waitFor(
            [&] { return !session.widgetRect(QStringLiteral("wirelessZeroTip")).has_value(); },
            3000));
    }
    const QString rename = lampEntry(session, 4, 0, "--subdevice_edit_name");
    const QString settings = lampEntry(session, 4, 0, "--subdevice_ShowSetting");
    const QString unbind = lampEntry(session, 4, 0, "--subdevice_unbind");
    const QString treeRename = lampEntry(session, 33, 1, "--subdevice_edit_name");
    const QString treeSettings = lampEntry(session, 33, 1, "--subdevice_ShowSetting");
    const QString treeUnbind = lampEntry(session, 33, 1, "--subdevice_unbind");

    const QStringList page = tabWalk(session, 80);
    EXPECT_EQ(
        missingInOrder(page, {QStringLiteral("special"), QStringLiteral("SubDeviceAreaView"),
                              rename, settings, unbind, treeRename, treeSettings, treeUnbind}),
        "");
    session.screenshot(QStringLiteral("01-manager-page"));
    for (const QString& name : {rename, unbind, QStringLiteral("SubDeviceAreaView")}) {
        expectFocusShows(session, name);
    }

    // Enter on the rename icon opens the dialog; Tab stays in it, each of
    // its controls shows the focus, and Enter in the field confirms.
    ASSERT_TRUE(tabTo(session, rename));
    ASSERT_TRUE(session.key(QStringLiteral("Return")));
    ASSERT_TRUE(session.waitForSteadyWidget(QStringLiteral("editSubDeviceNameDialog")));
    const QStringList dialog = tabWalk(session);
    EXPECT_EQ(
        missingInOrder(dialog, {QStringLiteral("editNameCancel"), QStringLiteral("editNameConfirm"),
                                QStringLiteral("inputDialogField")}),
        "");
    EXPECT_LE(dialog.size(), 3) << "Tab left the dialog: " << dialog.join(u' ').toStdString();
    expectFocusShows(session, QStringLiteral("editNameCancel"));
    expectFocusShows(session, QStringLiteral("editNameConfirm"));
    session.screenshot(QStringLiteral("02-rename-dialog"));
    ASSERT_TRUE(tabTo(session, QStringLiteral("inputDialogField")));
    ASSERT_TRUE(session.key(QStringLiteral("ctrl+a")));
    for (const char* key : {"D", "e", "s", "k", "space", "s", "p", "o", "t", "Return"}) {
        ASSERT_TRUE(session.key(QString::fromLatin1(key)));
    }
    ASSERT_TRUE(KeltoSession::waitFor(
        [&] { return storedLampName(session) == QStringLiteral("Desk spot"); }, 5000))
        << session.readUserFile(QStringLiteral("subdeviceConfig.json")).toStdString();
    EXPECT_TRUE(KeltoSession::waitFor(
        [&] { return !session.widgetRect(QStringLiteral("editSubDeviceNameDialog")).has_value(); },
        3000));
    EXPECT_TRUE(KeltoSession::waitFor([&] { return focusOf(session).name == rename; }, 3000))
        << "the focus goes back to the icon that opened the dialog, not "
        << focusOf(session).name.toStdString();

    // The board: the arrows choose the lamp of the bucket (after L1's and
    // T1's), Enter takes it, the arrows carry it from L1 by T3 to T2, and
    // Enter drops it there: the manager is told.
    devsim::DeviceSimulator& manager = session.wirelessManager();
    manager.clearFrames();
    ASSERT_TRUE(tabTo(session, QStringLiteral("SubDeviceAreaView")));
    for (const char* key : {"Right", "Right", "Right", "Return", "Right", "Right"}) {
        ASSERT_TRUE(session.key(QString::fromLatin1(key)));
    }
    session.waitForStillWindow();
    session.screenshot(QStringLiteral("03-lamp-held-over-t2"));
    ASSERT_TRUE(session.key(QStringLiteral("Return")));
    ASSERT_TRUE(KeltoSession::waitFor(
        [&] { return !manager.framesWithCommand(frame::kChangeArea).empty(); }, 5000))
        << session.screenshot(QStringLiteral("03-not-placed")).toStdString();
    const auto& lamp = manager.wirelessManager().subDevices[2];
    const std::vector<int> mac(lamp.mac.begin(), lamp.mac.end());
    EXPECT_EQ(manager.framesWithCommand(frame::kChangeArea)[0].bytes,
              buildChangeAreaFrame(2, 3, *macAddressOf(mac)));
}

}  // namespace
}  // namespace kelto

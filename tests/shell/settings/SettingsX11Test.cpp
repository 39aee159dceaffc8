// The settings screen in the whole program: opened from the title bar, each
// tab shown, the language switched to French and start with the system.
#include "platform/autostart/LinuxAutostartService.h"
#include "support/KeltoSession.h"
#include "support/TestContext.h"
#include "ui/widgets/CategoryTabView.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace kelto {
namespace {

constexpr QRgb kAccent = 0xFF475DD5;

// How many pixels of rect differ between the two pictures ("General" and
// "Général" differ by an accent only: some twenty).
int changedPixels(const QImage& before, const QImage& after, const QRect& rect) {
    int changed = 0;
    const QRect inside = rect.intersected(before.rect()).intersected(after.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            changed += before.pixel(x, y) != after.pixel(x, y) ? 1 : 0;
        }
    }
    return changed;
}

// The title bar's entry of that name (the page of the same name is larger).
std::optional<QRect> titleRect(const test::KeltoSession& session, const QString& name) {
    for (const QRect& rect : session.widgetRects(name)) {
        if (rect.height() < session.windowGeometry().height() / 8) {
            return rect;
        }
    }
    return std::nullopt;
}

TEST(SettingsX11Test, TheSettingsTabsTheLanguageAndStartWithTheSystem) {
    test::KeltoSession session(QStringLiteral("SettingsX11Test"));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    // A chosen product: without one, every product-list event (the wireless
    // manager's come every 1.2 s) returns the main page to the product list.
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")))
        << session.widgetNames().join(u' ').toStdString();
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));

    SCOPED_TRACE("the settings open from the title bar on the general tab");
    ASSERT_TRUE(
        session.clickWindowPoint(titleRect(session, QStringLiteral("SettingHomePage"))->center()));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("GeneralPreferencesPage")))
        << session.widgetNames().join(u' ').toStdString();
    // The manager's unplaced lamps are announced on the settings page (once or twice for the
    // first scan); the notice sits over the tabs until it is dismissed.
    for (int shown = 0; shown < 2; ++shown) {
        if (!session.waitForWidget(QStringLiteral("findSubDevicesCancel"), 3000))
            break;
        ASSERT_TRUE(session.click(QStringLiteral("findSubDevicesCancel")));
        ASSERT_TRUE(test::KeltoSession::waitFor(
            [&] { return !session.widgetRect(QStringLiteral("findSubDevicesCancel")); }, 3000));
    }
    session.waitForStillWindow();  // the sections' entry animation, before the screenshot
    EXPECT_FALSE(session.screenshot(QStringLiteral("01-general")).isEmpty());

    const struct {
        const char* tab;
        const char* page;
    } tabs[] = {{"settingTab_gamePreference", "GamePreferencesPage"},
                {"settingTab_versionUpdate", "VersionUpdatePage"},
                {"settingTab_aboutKelto", "AboutPage"},
                {"settingTab_general", "GeneralPreferencesPage"}};
    int step = 2;
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.tab);
        ASSERT_TRUE(session.click(QLatin1String(tab.tab)));
        ASSERT_TRUE(session.waitForWidget(QLatin1String(tab.page)))
            << session.widgetNames().join(u' ').toStdString();
        const std::optional<QRect> found = session.widgetRect(QLatin1String(tab.tab));
        ASSERT_TRUE(found.has_value());
        const QRect item = *found;
        EXPECT_TRUE(session.waitFor(
            [&] {
                const QImage shot = session.grabWindow();
                return !shot.isNull() && shot.pixel(item.left() + 2, item.center().y()) == kAccent;
            },
            3000))
            << "the marker";
        session.waitForStillWindow();
        session.screenshot(QStringLiteral("%1-%2")
                               .arg(step++, 2, 10, QLatin1Char('0'))
                               .arg(QLatin1String(tab.page)));
    }

    SCOPED_TRACE("French: every text of the screen changes at once");
    const QStringList texts = {
        "settingTab_general",     "settingTab_gamePreference", "settingTab_versionUpdate",
        "settingTab_aboutKelto",  "sectionTitle_language",     "selectLanguageText",
        "languageField",          "sectionTitle_appBehavior",  "systemStartSwitchText",
        "startAppSyncSwitchText", "startAppLightSwitchText",   "closeAppToOffLightSwitchText",
        "sysTraySwitchText",      "resetDefaultButton",
    };
    std::map<QString, QRect> rects;
    for (const QString& name : texts) {
        const std::optional<QRect> rect = session.widgetRect(name);
        ASSERT_TRUE(rect.has_value()) << name.toStdString();
        rects[name] = *rect;
    }
    rects[QStringLiteral("title SettingHomePage")] =
        *titleRect(session, QStringLiteral("SettingHomePage"));
    const QImage english = session.grabWindow();
    ASSERT_TRUE(session.click(QStringLiteral("languageField")));
    ASSERT_TRUE(session.waitForSteadyWidget(QStringLiteral("dropdownMenu")));
    // The list opens on English; French is the entry above it.
    ASSERT_TRUE(session.key(QStringLiteral("Up")));
    ASSERT_TRUE(session.key(QStringLiteral("Return")));
    ASSERT_TRUE(session.waitForUserFile(QStringLiteral("config.json"), [](const QString& config) {
        return config.contains(QStringLiteral("\"languageKey\":0"));
    }));
    QImage french;
    session.waitFor(
        [&] {
            french = session.grabWindow();
            return std::all_of(rects.begin(), rects.end(), [&](const auto& named) {
                return changedPixels(english, french, named.second) > 10;
            });
        },
        3000);
    session.screenshot(QStringLiteral("%1-french").arg(step++, 2, 10, QLatin1Char('0')));
    for (const auto& [name, rect] : rects) {
        EXPECT_GT(changedPixels(english, french, rect), 10) << name.toStdString();
    }

    SCOPED_TRACE("start with the system writes the entry, off removes it");
    // The program's XDG_CONFIG_HOME: "config" beside its data folder.
    const QString world = QFileInfo(session.kelto().dataFolder()).path();
    const QString entry = world + QStringLiteral("/config/autostart/kelto.desktop");
    EXPECT_FALSE(QFileInfo::exists(entry));
    ASSERT_TRUE(session.click(QStringLiteral("systemStartSwitch")));
    ASSERT_TRUE(session.waitFor([&] { return QFileInfo::exists(entry); }, 5000));
    session.waitForStillWindow();  // the switch's slide, before the screenshot
    session.screenshot(
        QStringLiteral("%1-start-with-the-system").arg(step++, 2, 10, QLatin1Char('0')));
    const QByteArray text = test::readFile(entry);
    const QString executable = QFileInfo(test::KeltoProcess::executablePath()).canonicalFilePath();
    EXPECT_TRUE(
        text.contains("\nExec=" + LinuxAutostartService::execValue(executable).toUtf8() + "\n"))
        << text.toStdString();
    EXPECT_TRUE(
        session.readUserFile(QStringLiteral("config.json")).contains("\"isSystemStartKey\":true"));
    ASSERT_TRUE(session.click(QStringLiteral("systemStartSwitch")));
    EXPECT_TRUE(session.waitFor([&] { return !QFileInfo::exists(entry); }, 5000));
}

// A live switch to French: the scene tabs, made in English, measure their
// French names again, as wide as a start in French makes them.
TEST(SettingsX11Test, ALiveLanguageSwitchMeasuresTheSceneTabsAgain) {
    test::KeltoSession::Options options;
    options.subDevices = {{14, 30, 2}, {15, 20, 5}};  // no new lamp announced over the settings
    test::KeltoSession session(QStringLiteral("SettingsLanguageX11Test"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    const auto tabWidths = [&session] {
        std::vector<int> widths;
        for (const char* tab : {"scene_time", "scene_scene", "scene_emotion", "scene_game",
                                "scene_festival", "scene_customize"}) {
            const std::optional<QRect> rect =
                session.widgetRect(CategoryTabState::tabKey(QLatin1String(tab)));
            widths.push_back(rect ? rect->width() : -1);
        }
        return widths;
    };
    const auto showScenes = [&] {
        return session.chooseProduct(QStringLiteral("0-")) &&
               session.click(QStringLiteral("sceneMode")) &&
               session.waitFor([&] { return tabWidths().back() > 0; }, 10000);
    };
    ASSERT_TRUE(showScenes()) << session.widgetNames().join(u' ').toStdString();
    const std::vector<int> english = tabWidths();
    session.screenshot(QStringLiteral("01-scene-tabs-english"));

    SCOPED_TRACE("French chosen in the settings");
    ASSERT_TRUE(
        session.clickWindowPoint(titleRect(session, QStringLiteral("SettingHomePage"))->center()));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("GeneralPreferencesPage")));
    // The list opens on English; French is the entry above it. The sections
    // slide in and the list takes the keys once it is open: each try opens
    // it afresh.
    const auto frenchChosen = [&session] {
        return session.readUserFile(QStringLiteral("config.json")).contains("\"languageKey\":0");
    };
    ASSERT_TRUE(session.waitFor(
        [&] {
            if (session.widgetRect(QStringLiteral("dropdownMenu"))) {
                session.key(QStringLiteral("Escape"));
            }
            return session.click(QStringLiteral("languageField")) &&
                   session.waitForWidget(QStringLiteral("dropdownMenu"), 1000) &&
                   session.key(QStringLiteral("Up")) && session.key(QStringLiteral("Return")) &&
                   session.waitFor(frenchChosen, 1000);
        },
        10000));
    ASSERT_TRUE(session.clickWindowPoint(titleRect(session, QStringLiteral("HomePage"))->center()));
    ASSERT_TRUE(
        session.waitFor([&] { return tabWidths() != english && tabWidths().back() > 0; }, 5000))
        << "the tabs keep their English widths";
    const std::vector<int> live = tabWidths();
    session.screenshot(QStringLiteral("02-scene-tabs-french-live"));

    SCOPED_TRACE("a start in French");
    ASSERT_TRUE(session.restartKelto()) << session.errorText().toStdString();
    ASSERT_TRUE(showScenes()) << session.widgetNames().join(u' ').toStdString();
    EXPECT_EQ(tabWidths(), live);
    session.screenshot(QStringLiteral("03-scene-tabs-french-start"));
}

}  // namespace
}  // namespace kelto

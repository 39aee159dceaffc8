/*
 * Holds the values that the general settings page shows and writes each change through to
 * ConfigReadWrite in the same step. The switch members are loaded when the page starts and again
 * after a reset, while the language index is read once in the constructor. Changes run inside
 * setState, and the two start-up switches also adjust each other after a short delay. Autostart
 * and the tray icon go through services that may be absent.
 */
#include "shell/settings/GeneralPreferencesPageState.h"

#include "core/config/AutostartControl.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/TrayIconControl.h"
#include "core/i18n/AppLocalizations.h"
#include "ui/AppState.h"
#include "ui/AppText.h"
#include "ui/base/DialogManager.h"

namespace kelto {

namespace {
constexpr int kFollowSystemLanguageKey = -1;
}

// The stored key is one less than the place in the list: key -1 gives index 0, the system
// language, and key 1 gives index 2. The range is not checked here but in selectedLanguageName.
GeneralPreferencesPageState::GeneralPreferencesPageState(ThreadContext& context)
    : BasePageState(context),
      m_languageIndex(context.service<ConfigReadWrite>().getLanguageKey() + 1) {}

// Assigns the members without calling setState, so a caller that needs the page to follow wraps
// it, as resetDefaults does.
void GeneralPreferencesPageState::readSwitches() {
    ConfigReadWrite& config = context().service<ConfigReadWrite>();
    m_isSysTray = config.getIsSysTray();
    m_isSystemStart = config.getIsSystemStart();
    m_isStartAppSync = config.getIsStartAppSync();
    m_isStartAppLight = config.getIsStartAppLight();
    m_isCloseAppToOffLight = config.getIsCloseAppToOffLight();
    m_isGiveLightToGame = config.getIsGiveLightToGameMode();
    m_isGiveLightToVideo = config.getIsGiveLightToVideoMode();
}

void GeneralPreferencesPageState::onPageShow() {
    after(kListAnimationDelayMs, [this] { setState([&] { ++m_listAnimationCount; }); });
}

QStringList GeneralPreferencesPageState::languageNames() const {
    QStringList names{appText(QStringLiteral("followSystemLanguage"))};
    for (const AppLocale& locale : AppLocalizations::supportedLocales()) {
        names << appText(localeTag(locale));
    }
    return names;
}

QString GeneralPreferencesPageState::selectedLanguageName() const {
    const QStringList names = languageNames();
    // With four names, an index of -1 or 7 yields the first one. The list is never empty, since
    // the system entry is put in before the locales, so front() has an element.
    return m_languageIndex >= 0 && m_languageIndex < names.size() ? names[m_languageIndex]
                                                                  : names.front();
}

void GeneralPreferencesPageState::chooseLanguage(int index) {
    const int languages = static_cast<int>(AppLocalizations::supportedLocales().size());
    // The upper bound is the number of locales itself, because the system entry adds one place:
    // three locales allow 0 to 3.
    if (index < 0 || index > languages) {
        return;
    }
    // The entry's place is its key: 0 follows the system, then one per locale.
    const int languageKey = index == 0 ? kFollowSystemLanguageKey : index - 1;
    setState([&] {
        m_languageIndex = index;
        // AppState gets the key for the running program and ConfigReadWrite for the stored
        // preferences, so both must receive the same value.
        context().service<AppState>().setLanguageKey(languageKey);
        context().service<ConfigReadWrite>().setLanguageKey(languageKey);
    });
}

void GeneralPreferencesPageState::setSystemStart(bool on) {
    context().service<ConfigReadWrite>().setIsSystemStart(on);
    // The service may be missing; the preference is then still saved and just the autostart entry
    // is left alone.
    if (auto* autostart = context().findService<AutostartControl>()) {
        autostart->setAutostart(on);
    }
}

void GeneralPreferencesPageState::setSysTray(bool on, QObject* pageContext) {
    context().service<ConfigReadWrite>().setIsSysTray(on);
    if (auto* tray = context().findService<TrayIconControl>()) {
        tray->setupTray(on, pageContext);
    }
}

void GeneralPreferencesPageState::onSystemStartChanged(bool on) {
    setState([&] {
        m_isSystemStart = on;
        setSystemStart(on);
    });
}

void GeneralPreferencesPageState::onStartAppSyncChanged(bool on) {
    setState([&] {
        m_isStartAppSync = on;
        context().service<ConfigReadWrite>().setIsStartAppSync(on);
    });
    // Switching sync on brings the light on with it; switching it off leaves the light as it is.
    // The delayed step writes the member and the config itself, without going through
    // onStartAppLightChanged.
    if (on) {
        after(kCoupledSwitchDelayMs, [this] {
            setState([&] {
                m_isStartAppLight = true;
                context().service<ConfigReadWrite>().setIsStartAppLight(true);
            });
        });
    }
}

void GeneralPreferencesPageState::onStartAppLightChanged(bool on) {
    setState([&] {
        m_isStartAppLight = on;
        context().service<ConfigReadWrite>().setIsStartAppLight(on);
    });
    // The reverse of the rule above: without light at start there is no sync at start, so sync is
    // cleared. Switching the light on does not touch sync.
    if (!on) {
        after(kCoupledSwitchDelayMs, [this] {
            setState([&] {
                m_isStartAppSync = false;
                context().service<ConfigReadWrite>().setIsStartAppSync(false);
            });
        });
    }
}

void GeneralPreferencesPageState::onCloseAppToOffLightChanged(bool on) {
    setState([&] {
        m_isCloseAppToOffLight = on;
        context().service<ConfigReadWrite>().setIsCloseAppToOffLight(on);
    });
}

void GeneralPreferencesPageState::onSysTrayChanged(bool on) {
    setState([&] {
        m_isSysTray = on;
        setSysTray(on, m_pageContext);
    });
    // Asked after setState has returned, so the tray request has been made before the dialog
    // opens. Without a prompt set, the switch works and no dialog appears.
    if (on && m_closeBehaviourPrompt) {
        m_closeBehaviourPrompt();
    }
}

void GeneralPreferencesPageState::onGiveLightToGameChanged(bool on) {
    setState([&] {
        m_isGiveLightToGame = on;
        context().service<ConfigReadWrite>().setIsGiveLightToGameMode(on);
    });
}

void GeneralPreferencesPageState::onGiveLightToVideoChanged(bool on) {
    setState([&] {
        m_isGiveLightToVideo = on;
        context().service<ConfigReadWrite>().setIsGiveLightToVideoMode(on);
    });
}

void GeneralPreferencesPageState::chooseCloseBehaviour(bool hideToTray, ThreadContext& context) {
    context.service<ConfigReadWrite>().setSysTrayHandleOption(hideToTray);
    // Closes every open dialog and not just the one whose button was pressed.
    context.service<DialogManager>().closeAllDialogs();
}

void GeneralPreferencesPageState::resetDefaults() {
    // The config is reset first; reading the switches before that would bring back the old values.
    context().service<ConfigReadWrite>().resetDefaultPreferences(m_pageContext);
    setState([&] { readSwitches(); });
}

}  // namespace kelto

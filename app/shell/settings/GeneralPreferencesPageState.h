#pragma once

#include "ui/base/BasePageState.h"

#include <QStringList>

#include <functional>

class QObject;

namespace kelto {

// The first settings tab: the language, the application's behaviour (start
// with the system, light and sync at start, light off at exit, tray icon),
// the background light of the screen modes and the reset. Every switch
// writes its key into config.json at once.
class GeneralPreferencesPageState final : public BasePageState {
public:
    // Sync at start implies light on at start: the other switch follows this
    // much later.
    static constexpr int kCoupledSwitchDelayMs = 100;
    static constexpr int kListAnimationDelayMs = 10;

    explicit GeneralPreferencesPageState(ThreadContext& context);

    QString typeName() const override { return QStringLiteral("GeneralPreferencesPageState"); }

    void onPageStart() override { readSwitches(); }
    void onPageShow() override;

    // The language field: "follow the system", then French, English and
    // Simplified Chinese, in the current language.
    QStringList languageNames() const;
    int languageIndex() const { return m_languageIndex; }
    // The entry at languageIndex; the first one for an index off the list.
    QString selectedLanguageName() const;
    // index: the place in languageNames (the texts may read alike).
    void chooseLanguage(int index);

    bool isSysTray() const { return m_isSysTray; }
    bool isSystemStart() const { return m_isSystemStart; }
    bool isStartAppSync() const { return m_isStartAppSync; }
    bool isStartAppLight() const { return m_isStartAppLight; }
    bool isCloseAppToOffLight() const { return m_isCloseAppToOffLight; }
    bool isGiveLightToGame() const { return m_isGiveLightToGame; }
    bool isGiveLightToVideo() const { return m_isGiveLightToVideo; }

    void onSystemStartChanged(bool on);
    void onStartAppSyncChanged(bool on);
    void onStartAppLightChanged(bool on);
    void onCloseAppToOffLightChanged(bool on);
    void onSysTrayChanged(bool on);
    void onGiveLightToGameChanged(bool on);
    void onGiveLightToVideoChanged(bool on);

    // Saves the preference, then makes or removes the autostart entry.
    void setSystemStart(bool on);
    // Saves the preference, then shows or removes the tray icon.
    void setSysTray(bool on, QObject* context);
    // The close-behaviour dialog's buttons: true hides the window to the
    // tray on close, false ends the program; the dialog goes. Needs no page:
    // the dialog may outlive it.
    static void chooseCloseBehaviour(bool hideToTray, ThreadContext& context);
    // The behaviour keys to their defaults (tray shown, autostart entry
    // removed), then the switches show them. The language stays.
    void resetDefaults();

    // The page widget: the context of tray requests and what shows the
    // close-behaviour dialog.
    void setPageContext(QObject* context) { m_pageContext = context; }
    void setCloseBehaviourPrompt(std::function<void()> prompt) {
        m_closeBehaviourPrompt = std::move(prompt);
    }
    // Counts the entry animations asked for; the page replays the list's
    // animation when it grows.
    int listAnimationCount() const { return m_listAnimationCount; }

private:
    void readSwitches();

    int m_languageIndex;
    bool m_isSysTray = true;
    bool m_isSystemStart = false;
    bool m_isStartAppSync = false;
    bool m_isStartAppLight = false;
    bool m_isCloseAppToOffLight = true;
    bool m_isGiveLightToGame = false;
    bool m_isGiveLightToVideo = false;
    int m_listAnimationCount = 0;
    QObject* m_pageContext = nullptr;
    std::function<void()> m_closeBehaviourPrompt;
};

}  // namespace kelto

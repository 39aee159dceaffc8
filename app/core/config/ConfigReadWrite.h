#pragma once

#include "core/Json.h"
#include "core/config/BaseConfigFileProxy.h"
#include "model/ModeKey.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

class QObject;

namespace kelto {

class MainConfigFileProxy;

// A preference key of config.json with its JSON type and default.
struct IntPreference {
    std::string_view name;
    int defaultValue;
};
struct RealPreference {
    std::string_view name;
    double defaultValue;
};
struct BoolPreference {
    std::string_view name;
    bool defaultValue;
};
using PreferenceKey = std::variant<IntPreference, RealPreference, BoolPreference>;

// A text setting of config.json. The deployment settings of the update check
// are of this kind; the installed config.json leaves them out, so the build's
// defaults hold until a key is written.
struct TextPreference {
    std::string_view name;
    std::string_view defaultValue;
};

// Typed access to config.json. An absent key or null reads as its default. A
// value of another JSON type (50 for a real key, "en" for an integer key) also
// reads as the default and is logged once; the file keeps it until a setter
// changes what the key reads as (setting the value it reads as already, the
// default included, leaves the file alone). Setters write the whole file.
// Main thread.
class ConfigReadWrite {
public:
    static constexpr IntPreference kModeIndex{"modeIndex", 0};
    static constexpr IntPreference kSyncLightRate{"syncLightRate", 100};
    static constexpr RealPreference kSyncSpeed{"syncSpeed", 50.0};
    static constexpr BoolPreference kIsSyncMusic{"isSyncMusic", false};
    static constexpr IntPreference kMovieScreenIndex{"movieScreenIndex", 1};
    static constexpr RealPreference kColorHue{"colorHueKey", 240.0};
    static constexpr RealPreference kColorSat{"colorSatKey", 1.0};
    static constexpr RealPreference kColorBrightness{"colorBrightnessKey", 1.0};
    static constexpr BoolPreference kIsGameInitTip{"isGameInitTip", false};
    static constexpr IntPreference kGameSyncLightRate{"gameSyncLightRate", 100};
    static constexpr RealPreference kGameSyncSpeed{"gameSyncSpeed", 50.0};
    static constexpr BoolPreference kIsGameSyncMusic{"isGameSyncMusic", false};
    static constexpr IntPreference kGameId{"gameId", 0};
    static constexpr IntPreference kSceneId{"sceneId", 0};
    static constexpr RealPreference kWhiteValue{"whiteValueKey", 1.0};
    static constexpr IntPreference kCoolWarmIndex{"coolWarmIndexKey", 1};
    static constexpr RealPreference kWhiteColorTemperatureValue{"whiteColorTemperatureValueKey",
                                                                6500.0};
    static constexpr IntPreference kMusicIndex{"musicIndexKey", 0};
    // -1 and any value outside 0..2 follow the system language.
    static constexpr IntPreference kLanguageKey{"languageKey", -1};
    static constexpr BoolPreference kIsSysTray{"isSysTray", true};
    // true: the title bar's close button hides the window to the tray.
    static constexpr BoolPreference kSysTrayHandleOption{"sysTrayHandleOption", true};
    static constexpr BoolPreference kIsSystemStart{"isSystemStartKey", false};
    static constexpr BoolPreference kIsStartAppSync{"isStartAppSyncKey", false};
    static constexpr BoolPreference kIsStartAppLight{"isStartAppLightKey", false};
    static constexpr BoolPreference kIsCloseAppToOffLight{"isCloseAppToOffLightKey", true};
    static constexpr BoolPreference kIsGiveLightToGameMode{"isGiveLightToGameModeKey", false};
    static constexpr BoolPreference kIsGiveLightToVideoMode{"isGiveLightToVideoModeKey", false};

    // The update settings take the build's defaults (CMake cache variables).
    // The update host (host[:port]) that answers the version check and serves
    // the installer; empty: no check.
    static const TextPreference kUpdateHost;
    // 16 ASCII characters: the AES-128 key of an enciphered update answer.
    static const TextPreference kUpdateKey;
    // Base64 of the 32-byte Ed25519 key that signs installers; empty: no
    // installer is ever started.
    static const TextPreference kUpdatePublicKey;

    // Every preference key, in the order above (the update settings apart).
    static constexpr std::array<PreferenceKey, 27> kAllKeys{
        kModeIndex,
        kSyncLightRate,
        kSyncSpeed,
        kIsSyncMusic,
        kMovieScreenIndex,
        kColorHue,
        kColorSat,
        kColorBrightness,
        kIsGameInitTip,
        kGameSyncLightRate,
        kGameSyncSpeed,
        kIsGameSyncMusic,
        kGameId,
        kSceneId,
        kWhiteValue,
        kCoolWarmIndex,
        kWhiteColorTemperatureValue,
        kMusicIndex,
        kLanguageKey,
        kIsSysTray,
        kSysTrayHandleOption,
        kIsSystemStart,
        kIsStartAppSync,
        kIsStartAppLight,
        kIsCloseAppToOffLight,
        kIsGiveLightToGameMode,
        kIsGiveLightToVideoMode,
    };

    explicit ConfigReadWrite(ThreadContext& context) : m_context(context) {}

    int value(const IntPreference& key);
    double value(const RealPreference& key);
    bool value(const BoolPreference& key);
    QString value(const TextPreference& key);
    void setValue(const IntPreference& key, int value, ConfigSave save = ConfigSave::now);
    void setValue(const RealPreference& key, double value, ConfigSave save = ConfigSave::now);
    void setValue(const BoolPreference& key, bool value);
    void setValue(const TextPreference& key, const QString& value);

    // For a value a page derives from what it read (a speed snapped to a
    // choice, a rate raised to the slider's start): written only when the
    // file holds nothing under the key. A value the user put there, even one
    // the page cannot use, stays until the user changes that setting.
    void normalise(const IntPreference& key, int value);
    void normalise(const RealPreference& key, double value);

    int getModelIndex() { return value(kModeIndex); }
    void setModelIndex(int index) { setValue(kModeIndex, index); }
    int getSyncLightRate() { return value(kSyncLightRate); }
    void setSyncLightRate(int rate, ConfigSave save = ConfigSave::now) {
        setValue(kSyncLightRate, rate, save);
    }
    double getSyncSpeed() { return value(kSyncSpeed); }
    void setSyncSpeed(double speed) { setValue(kSyncSpeed, speed); }
    bool getIsSyncMusic() { return value(kIsSyncMusic); }
    void setIsSyncMusic(bool on) { setValue(kIsSyncMusic, on); }
    int getMovieScreenIndex() { return value(kMovieScreenIndex); }
    void setMovieScreenIndex(int index) { setValue(kMovieScreenIndex, index); }
    double getColorHue() { return value(kColorHue); }
    void setColorHue(double hue, ConfigSave save = ConfigSave::now) {
        setValue(kColorHue, hue, save);
    }
    double getColorSat() { return value(kColorSat); }
    void setColorSat(double saturation, ConfigSave save = ConfigSave::now) {
        setValue(kColorSat, saturation, save);
    }
    double getColorBrightness() { return value(kColorBrightness); }
    void setColorBrightness(double brightness, ConfigSave save = ConfigSave::now) {
        setValue(kColorBrightness, brightness, save);
    }
    bool getIsGameInitTip() { return value(kIsGameInitTip); }
    // The tip is shown once; nothing stores true.
    void setIsGameInitTipOff() { setValue(kIsGameInitTip, false); }
    int getGameSyncLightRate() { return value(kGameSyncLightRate); }
    double getGameSyncSpeed() { return value(kGameSyncSpeed); }
    void setGameSyncSpeed(double speed) { setValue(kGameSyncSpeed, speed); }
    bool getIsGameSyncMusic() { return value(kIsGameSyncMusic); }
    void setIsGameSyncMusic(bool on) { setValue(kIsGameSyncMusic, on); }
    int getGameId() { return value(kGameId); }
    void setGameId(int id) { setValue(kGameId, id); }
    int getSceneId() { return value(kSceneId); }
    void setSceneId(int id) { setValue(kSceneId, id); }
    double getWhiteValue() { return value(kWhiteValue); }
    void setWhiteValue(double brightness) { setValue(kWhiteValue, brightness); }
    int getCoolWarmIndex() { return value(kCoolWarmIndex); }
    void setCoolWarmIndex(int index) { setValue(kCoolWarmIndex, index); }
    double getWhiteColorTemperatureValue() { return value(kWhiteColorTemperatureValue); }
    void setWhiteColorTemperatureValue(double kelvin) {
        setValue(kWhiteColorTemperatureValue, kelvin);
    }
    int getMusicIndex() { return value(kMusicIndex); }
    void setMusicIndex(int index) { setValue(kMusicIndex, index); }
    int getLanguageKey() { return value(kLanguageKey); }
    void setLanguageKey(int languageKey) { setValue(kLanguageKey, languageKey); }
    bool getIsSysTray() { return value(kIsSysTray); }
    void setIsSysTray(bool on) { setValue(kIsSysTray, on); }
    bool getSysTrayHandleOption() { return value(kSysTrayHandleOption); }
    void setSysTrayHandleOption(bool hideToTray) { setValue(kSysTrayHandleOption, hideToTray); }
    bool getIsSystemStart() { return value(kIsSystemStart); }
    void setIsSystemStart(bool on) { setValue(kIsSystemStart, on); }
    bool getIsStartAppSync() { return value(kIsStartAppSync); }
    void setIsStartAppSync(bool on) { setValue(kIsStartAppSync, on); }
    bool getIsStartAppLight() { return value(kIsStartAppLight); }
    void setIsStartAppLight(bool on) { setValue(kIsStartAppLight, on); }
    bool getIsCloseAppToOffLight() { return value(kIsCloseAppToOffLight); }
    void setIsCloseAppToOffLight(bool on) { setValue(kIsCloseAppToOffLight, on); }
    bool getIsGiveLightToGameMode() { return value(kIsGiveLightToGameMode); }
    void setIsGiveLightToGameMode(bool on) { setValue(kIsGiveLightToGameMode, on); }
    bool getIsGiveLightToVideoMode() { return value(kIsGiveLightToVideoMode); }
    void setIsGiveLightToVideoMode(bool on) { setValue(kIsGiveLightToVideoMode, on); }

    // Writes a coalesced save that still waits (the end of a drag, the exit).
    void flushPendingSave();

    // The page index of a mode key (SYNC 0 ... SPECIAL_DEVICE_SCENE 7); NULL
    // gives the stored mode index.
    int modeKeyToModelIndex(ModeKey key);

    // The general settings' reset: tray on (icon shown), start with the
    // system off (entry removed), the start, exit and background-light
    // options to their defaults; every other key keeps its value. The tray
    // and autostart parts go through the TrayIconControl and
    // AutostartControl of this thread's context, when installed.
    void resetDefaultPreferences(QObject* pageContext);

private:
    MainConfigFileProxy& store();
    // Looks up a key's value: nullptr for absent or null.
    const Json* storedValue(std::string_view name);
    template <class Key, class Convert>
    auto read(const Key& key, Convert convert, const char* expected) -> decltype(key.defaultValue);
    void write(std::string_view name, Json value, ConfigSave save = ConfigSave::now);
    // The file's value is one a getter cannot use (null or another type).
    bool holdsUnusable(std::string_view name);
    void reportWrongType(std::string_view name, const Json& stored, const char* expected,
                         const QString& fallback);
    void forgetWrongType(std::string_view name);

    ThreadContext& m_context;
    // The wrong-typed value last reported per key, so a page that reads a key
    // on every build logs it once.
    std::map<std::string, Json, std::less<>> m_reportedWrongTypes;
};

inline ConfigReadWrite& configReadWrite() {
    return ThreadContext::current().service<ConfigReadWrite>();
}

}  // namespace kelto

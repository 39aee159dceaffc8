/*
 * Gives typed reads and writes over the JSON values held by MainConfigFileProxy. A getter converts
 * the stored value if its JSON type fits; otherwise it returns the default and notes the misfit in
 * m_reportedWrongTypes, which limits the logging. The setters share that map: they call the getter
 * first, then ask holdsUnusable whether the file's value should be left alone, and otherwise write
 * and drop the note. The reset uses the setters for the tray and autostart switches, then edits
 * the store's map directly and saves it once.
 */
#include "core/config/ConfigReadWrite.h"

#include "core/ErrorLogHandler.h"
#include "core/config/AutostartControl.h"
#include "core/config/MainConfigFileProxy.h"
#include "core/config/TrayIconControl.h"
#include "model/ModeKey.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace kelto {

namespace {

QString defaultText(int value) {
    return QString::number(value);
}
QString defaultText(double value) {
    return QString::fromUtf8(json::dump(Json(value)));
}
QString defaultText(const QString& value) {
    return QString::fromUtf8(json::dump(Json(value.toStdString())));
}
QString defaultText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// An integer outside int's range is as unusable as a text.
std::optional<int> intOf(const Json& v) {
    // The unsigned test comes first because is_number_integer is also true for unsigned values,
    // and a huge one would not survive the conversion to int64. 3000000000 enters here, exceeds
    // 2147483647 and ends as nullopt; -1 takes the signed branch and is returned.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return static_cast<int>(u);
        }
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

const TextPreference ConfigReadWrite::kUpdateHost{"updateHost", KELTO_UPDATE_HOST};
const TextPreference ConfigReadWrite::kUpdateKey{"updateKey", KELTO_UPDATE_KEY};
const TextPreference ConfigReadWrite::kUpdatePublicKey{"updatePublicKey", KELTO_UPDATE_PUBLIC_KEY};

MainConfigFileProxy& ConfigReadWrite::store() {
    return m_context.service<MainConfigFileProxy>();
}

const Json* ConfigReadWrite::storedValue(std::string_view name) {
    const Json* stored = store().getValue(name);
    return stored == nullptr || stored->is_null() ? nullptr : stored;
}

void ConfigReadWrite::reportWrongType(std::string_view name, const Json& stored,
                                      const char* expected, const QString& fallback) {
    const auto reported = m_reportedWrongTypes.find(name);
    // The value is compared as well as the key: "en" read twice is logged once, but "en" followed
    // by "de" is logged twice.
    if (reported != m_reportedWrongTypes.end() && reported->second == stored) {
        return;
    }
    reportError(QStringLiteral("config.json: \"%1\" holds %2, not %3; the default %4 is used")
                    .arg(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                         QString::fromUtf8(json::dump(stored)), QString::fromLatin1(expected),
                         fallback));
    m_reportedWrongTypes.insert_or_assign(std::string(name), stored);
}

// After this the key no longer counts as unusable for holdsUnusable, and a wrong value that turns
// up later is logged again, even if it equals the old one.
void ConfigReadWrite::forgetWrongType(std::string_view name) {
    if (const auto it = m_reportedWrongTypes.find(name); it != m_reportedWrongTypes.end()) {
        m_reportedWrongTypes.erase(it);
    }
}

template <class Key, class Convert>
auto ConfigReadWrite::read(const Key& key, Convert convert, const char* expected)
    -> decltype(key.defaultValue) {
    const Json* stored = storedValue(key.name);
    if (stored == nullptr) {
        return key.defaultValue;
    }
    // This tests whether the optional holds something, not the value itself, so a stored 0 or
    // false is returned and not replaced by the default.
    if (const auto converted = convert(*stored)) {
        return *converted;
    }
    reportWrongType(key.name, *stored, expected, defaultText(key.defaultValue));
    return key.defaultValue;
}

void ConfigReadWrite::write(std::string_view name, Json value, ConfigSave save) {
    forgetWrongType(name);
    store().setValue(name, std::move(value), save);
}

void ConfigReadWrite::flushPendingSave() {
    store().flushPendingSave();
}

int ConfigReadWrite::value(const IntPreference& key) {
    return read(key, intOf, "an integer");
}

double ConfigReadWrite::value(const RealPreference& key) {
    return read(
        key,
        [](const Json& v) {
            return v.is_number_float() ? std::optional(v.get<double>()) : std::nullopt;
        },
        "a real number");
}

bool ConfigReadWrite::value(const BoolPreference& key) {
    return read(
        key,
        [](const Json& v) { return v.is_boolean() ? std::optional(v.get<bool>()) : std::nullopt; },
        "a boolean");
}

// read() returns the type of defaultValue, which is a string_view here, so this overload repeats
// its steps to return a QString.
QString ConfigReadWrite::value(const TextPreference& key) {
    const QString fallback =
        QString::fromUtf8(key.defaultValue.data(), static_cast<qsizetype>(key.defaultValue.size()));
    const Json* stored = storedValue(key.name);
    if (stored == nullptr) {
        return fallback;
    }
    if (stored->is_string()) {
        return QString::fromStdString(stored->get<std::string>());
    }
    reportWrongType(key.name, *stored, "a text", defaultText(fallback));
    return fallback;
}

// A wrong type is known here only after a getter has reported it, so callers must read the key
// first. An absent key gives false, which lets a setter write the default into the file.
bool ConfigReadWrite::holdsUnusable(std::string_view name) {
    const Json* stored = store().getValue(name);
    return stored != nullptr &&
           (stored->is_null() || m_reportedWrongTypes.find(name) != m_reportedWrongTypes.end());
}

// The pages select again what they read as they show: the default over a
// value they could not use changes nothing a getter gives.
void ConfigReadWrite::setValue(const TextPreference& key, const QString& value) {
    // The order of the two tests matters: value() is what records a wrong type for holdsUnusable
    // to find. An equal value that is stored with the right type is still written.
    if (value == this->value(key) && holdsUnusable(key.name)) {
        return;
    }
    write(key.name, Json(value.toStdString()));
}

void ConfigReadWrite::setValue(const IntPreference& key, int value, ConfigSave save) {
    if (value == this->value(key) && holdsUnusable(key.name)) {
        return;
    }
    write(key.name, Json(value), save);
}

void ConfigReadWrite::setValue(const RealPreference& key, double value, ConfigSave save) {
    // If the file holds the integer 50 for syncSpeed, the getter gives the default 50.0. Setting
    // 50.0 then returns here and leaves the 50 in place, while setting 25.0 goes on to the write.
    if (value == this->value(key) && holdsUnusable(key.name)) {
        return;
    }
    write(key.name, Json(value), save);
}

void ConfigReadWrite::setValue(const BoolPreference& key, bool value) {
    if (value == this->value(key) && holdsUnusable(key.name)) {
        return;
    }
    write(key.name, Json(value));
}

void ConfigReadWrite::normalise(const IntPreference& key, int value) {
    // This asks the store itself because storedValue() would report a null as absent, and a null
    // in the file must also block the write.
    if (store().getValue(key.name) == nullptr) {
        setValue(key, value);
    }
}

void ConfigReadWrite::normalise(const RealPreference& key, double value) {
    if (store().getValue(key.name) == nullptr) {
        setValue(key, value);
    }
}

int ConfigReadWrite::modeKeyToModelIndex(ModeKey key) {
    if (const std::optional<int> index = modePageIndex(key)) {
        return *index;
    }
    return getModelIndex();
}

void ConfigReadWrite::resetDefaultPreferences(QObject* pageContext) {
    // As with the settings switches, each preference is saved before the tray
    // or the autostart entry is made to follow it.
    setIsSysTray(true);
    // Either control may be absent from the context; the preference is then still saved and just
    // the visible step is left out.
    if (auto* tray = m_context.findService<TrayIconControl>()) {
        tray->setupTray(true, pageContext);
    }
    setIsSystemStart(false);
    if (auto* autostart = m_context.findService<AutostartControl>()) {
        autostart->setAutostart(false);
    }
    // These values repeat the keys' defaults by hand, so a default changed in the header has to be
    // changed here too.
    const std::pair<BoolPreference, bool> resets[] = {
        {kIsStartAppSync, false},         {kIsStartAppLight, false},
        {kIsCloseAppToOffLight, true},    {kIsGiveLightToGameMode, false},
        {kIsGiveLightToVideoMode, false}, {kSysTrayHandleOption, true},
    };
    // Editing the map directly turns six changes into one save. It also skips the setters' checks,
    // so null and wrong-typed values are overwritten, and the notes about them must be dropped
    // here because write() is not used.
    Json& map = store().configMap();
    for (const auto& [key, on] : resets) {
        forgetWrongType(key.name);
        map[std::string(key.name)] = on;
    }
    store().saveConfig();
}

}  // namespace kelto

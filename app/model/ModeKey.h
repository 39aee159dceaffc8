#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <array>
#include <optional>

namespace kelto {

// A product's mode. Its text ("SYNC" ... "NULL") is only for what writes a
// key out (modeKeyName) or reads one in (modeKeyFromName); nothing stores
// it. The values of the first eight are their mode pages' indexes.
enum class ModeKey {
    sync = 0,
    movie = 1,
    game = 2,
    white = 3,
    color = 4,
    scene = 5,
    music = 6,
    specialDeviceScene = 7,
    null,
};

inline constexpr std::array<ModeKey, 9> kAllModeKeys{
    ModeKey::sync,  ModeKey::movie, ModeKey::game,  ModeKey::white,
    ModeKey::color, ModeKey::scene, ModeKey::music, ModeKey::specialDeviceScene,
    ModeKey::null,
};

// The key's text, as stored and sent.
constexpr QLatin1StringView modeKeyName(ModeKey key) {
    switch (key) {
        case ModeKey::sync:
            return QLatin1StringView("SYNC");
        case ModeKey::movie:
            return QLatin1StringView("MOVIE");
        case ModeKey::game:
            return QLatin1StringView("GAME");
        case ModeKey::white:
            return QLatin1StringView("WHITE");
        case ModeKey::color:
            return QLatin1StringView("COLOR");
        case ModeKey::scene:
            return QLatin1StringView("SCENE");
        case ModeKey::music:
            return QLatin1StringView("MUSIC");
        case ModeKey::specialDeviceScene:
            return QLatin1StringView("SPECIAL_DEVICE_SCENE");
        case ModeKey::null:
            break;
    }
    return QLatin1StringView("NULL");
}

// The key of a text, compared exactly (case-sensitive); none for any other
// text, which the caller treats as it always has.
std::optional<ModeKey> modeKeyFromName(QStringView name);

// The mode page's index: SYNC 0 ... SPECIAL_DEVICE_SCENE 7; none for NULL.
constexpr std::optional<int> modePageIndex(ModeKey key) {
    if (key == ModeKey::null) {
        return std::nullopt;
    }
    return static_cast<int>(key);
}

}  // namespace kelto

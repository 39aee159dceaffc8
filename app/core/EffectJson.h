#pragma once

#include "core/config/ListConfigFileProxy.h"
#include "model/GameModeModel.h"
#include "model/MusicModel.h"
#include "model/SceneModel.h"

namespace kelto {

// The effect files read strictly: every field is required with its JSON type,
// and one bad record fails the whole list. Speeds are clamped to 1..100.

template <>
struct ConfigRecordCodec<SceneModel> {
    static constexpr bool kMatchById = true;
    static Expected<SceneModel> fromJson(const Json& object);
    static Json toJson(const SceneModel& scene);
    static QString identityText(const SceneModel& scene) { return QString::number(scene.id); }
};

template <>
struct ConfigRecordCodec<MusicModel> {
    static constexpr bool kMatchById = true;
    static Expected<MusicModel> fromJson(const Json& object);
    static Json toJson(const MusicModel& music);
    static QString identityText(const MusicModel& music) { return QString::number(music.id); }
};

template <>
struct ConfigRecordCodec<GameModeModel> {
    static constexpr bool kMatchById = true;
    static Expected<GameModeModel> fromJson(const Json& object);
    static Json toJson(const GameModeModel& mode);
    static QString identityText(const GameModeModel& mode) { return QString::number(mode.id); }
};

}  // namespace kelto

#pragma once

#include "core/RecordFields.h"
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
    // notes gets what was cut from the record (core/RecordLimits.h).
    static Expected<SceneModel> fromJson(const Json& object, RecordNotes& notes);
    static Expected<SceneModel> fromJson(const Json& object) {
        RecordNotes notes;
        return fromJson(object, notes);
    }
    static Json toJson(const SceneModel& scene);
    static QString identityText(const SceneModel& scene) { return QString::number(scene.id); }
};

template <>
struct ConfigRecordCodec<MusicModel> {
    static constexpr bool kMatchById = true;
    // notes gets what was cut from the record (core/RecordLimits.h).
    static Expected<MusicModel> fromJson(const Json& object, RecordNotes& notes);
    static Expected<MusicModel> fromJson(const Json& object) {
        RecordNotes notes;
        return fromJson(object, notes);
    }
    static Json toJson(const MusicModel& music);
    static QString identityText(const MusicModel& music) { return QString::number(music.id); }
};

template <>
struct ConfigRecordCodec<GameModeModel> {
    static constexpr bool kMatchById = true;
    // notes gets what was cut from the record (core/RecordLimits.h).
    static Expected<GameModeModel> fromJson(const Json& object, RecordNotes& notes);
    static Expected<GameModeModel> fromJson(const Json& object) {
        RecordNotes notes;
        return fromJson(object, notes);
    }
    static Json toJson(const GameModeModel& mode);
    static QString identityText(const GameModeModel& mode) { return QString::number(mode.id); }
};

}  // namespace kelto

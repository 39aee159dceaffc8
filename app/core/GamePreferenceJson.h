#pragma once

#include "core/RecordFields.h"
#include "core/config/ListConfigFileProxy.h"
#include "model/GamePreferenceModel.h"

namespace kelto {

// Every key is required; "speedRate" must be a real (0.65, never 1).
// Records match by exeName, case-sensitively.
template <>
struct ConfigRecordCodec<GamePreferenceModel> {
    static constexpr bool kMatchById = false;
    // notes gets what was cut from the record (core/RecordLimits.h).
    static Expected<GamePreferenceModel> fromJson(const Json& object, RecordNotes& notes);
    static Expected<GamePreferenceModel> fromJson(const Json& object) {
        RecordNotes notes;
        return fromJson(object, notes);
    }
    static Json toJson(const GamePreferenceModel& preference);
    static QString identityText(const GamePreferenceModel& preference) {
        return preference.exeName;
    }
};

}  // namespace kelto

#pragma once

#include "core/config/ListConfigFileProxy.h"
#include "model/GamePreferenceModel.h"

namespace kelto {

// Every key is required; "speedRate" must be a real (0.65, never 1).
// Records match by exeName, case-sensitively.
template <>
struct ConfigRecordCodec<GamePreferenceModel> {
    static constexpr bool kMatchById = false;
    static Expected<GamePreferenceModel> fromJson(const Json& object);
    static Json toJson(const GamePreferenceModel& preference);
    static QString identityText(const GamePreferenceModel& preference) {
        return preference.exeName;
    }
};

}  // namespace kelto

#pragma once

#include "core/RecordFields.h"
#include "core/config/ListConfigFileProxy.h"
#include "model/ColorModeModel.h"

namespace kelto {

// A saved colour configuration. "id", "name" and the five side lists are
// required. The rest is read leniently, so one damaged entry does not cost
// the whole configuration: a missing or bad "exeCenterBottomLightList" reads
// as []; in the sub-device and per-product lists the first bad entry ends
// the list (the entries before it stay).
template <>
struct ConfigRecordCodec<ColorModeModel> {
    static constexpr bool kMatchById = true;
    // notes gets what was cut from the record (core/RecordLimits.h).
    static Expected<ColorModeModel> fromJson(const Json& object, RecordNotes& notes);
    static Expected<ColorModeModel> fromJson(const Json& object) {
        RecordNotes notes;
        return fromJson(object, notes);
    }
    static Json toJson(const ColorModeModel& model);
    static QString identityText(const ColorModeModel& model) { return QString::number(model.id); }
};

}  // namespace kelto

#pragma once

#include "core/RecordFields.h"
#include "core/config/ListConfigFileProxy.h"
#include "model/ColorCardModel.h"

namespace kelto {

// Every key of both records is required.

template <>
struct ConfigRecordCodec<ColorCardModel> {
    static constexpr bool kMatchById = true;
    // notes gets what was cut from the record (core/RecordLimits.h).
    static Expected<ColorCardModel> fromJson(const Json& object, RecordNotes& notes);
    static Expected<ColorCardModel> fromJson(const Json& object) {
        RecordNotes notes;
        return fromJson(object, notes);
    }
    static Json toJson(const ColorCardModel& card);
    static QString identityText(const ColorCardModel& card) { return QString::number(card.id); }
};

// Product choices carry id -1 and are matched by the product's key.
template <>
struct ConfigRecordCodec<ColorCardProductModel> {
    static constexpr bool kMatchById = false;
    static Expected<ColorCardProductModel> fromJson(const Json& object);
    static Json toJson(const ColorCardProductModel& record);
    static QString identityText(const ColorCardProductModel& record) {
        return record.productIdentityID;
    }
};

}  // namespace kelto

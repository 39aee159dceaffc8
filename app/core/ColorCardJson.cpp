/*
 * Converts colour cards and per-product card choices to and from JSON for the config files.
 * Reading goes field by field through one RecordFields, and its result call at the end decides
 * between the record and an error.
 */
#include "core/ColorCardJson.h"

#include "core/ColorJson.h"
#include "core/RecordFields.h"
#include "core/RecordLimits.h"

namespace kelto {

Expected<ColorCardModel> ConfigRecordCodec<ColorCardModel>::fromJson(const Json& object,
                                                                     RecordNotes& notes) {
    RecordFields fields(object, "a colour card", &notes);
    ColorCardModel card;
    card.id = fields.integer("id");
    card.colorRgbList = fields.colors("colorRgbList", record_limits::kEditorColours);
    card.name = fields.text("name", record_limits::kNameLength);
    // The text is not compared with the known tabs here: a card with an unknown classify still
    // loads, and groupColorCardsByClassify later leaves it out.
    card.classify = fields.text("classify");
    return fields.result(std::move(card));
}

// fromJson requires each of these four keys, so one dropped here would make the saved card fail on
// the next read.
Json ConfigRecordCodec<ColorCardModel>::toJson(const ColorCardModel& card) {
    Json object = Json::object();
    object["id"] = card.id;
    object["colorRgbList"] = colorRgbListToJson(card.colorRgbList);
    object["name"] = json::key(card.name);
    object["classify"] = json::key(card.classify);
    return object;
}

Expected<ColorCardProductModel> ConfigRecordCodec<ColorCardProductModel>::fromJson(
    const Json& object) {
    RecordFields fields(object, "a colour-card choice");
    ColorCardProductModel record;
    record.id = fields.integer("id");
    record.isWireless = fields.boolean("isWireless");
    // This text is what identityText returns; the id cannot tell product choices apart.
    record.productIdentityID = fields.text("productIdentityID");
    record.isSingleColorNoColorCard = fields.boolean("isSingleColorNoColorCard");
    record.colorCardId = fields.integer("colorCardId");
    return fields.result(std::move(record));
}

Json ConfigRecordCodec<ColorCardProductModel>::toJson(const ColorCardProductModel& record) {
    Json object = Json::object();
    object["id"] = record.id;
    object["isWireless"] = record.isWireless;
    object["productIdentityID"] = json::key(record.productIdentityID);
    object["isSingleColorNoColorCard"] = record.isSingleColorNoColorCard;
    object["colorCardId"] = record.colorCardId;
    return object;
}

}  // namespace kelto

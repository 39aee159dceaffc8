/*
 * Reads and writes one game preference record, leaving it to fields.result() to return the filled
 * model or the read error.
 */
#include "core/GamePreferenceJson.h"

#include "core/RecordFields.h"
#include "core/RecordLimits.h"

namespace kelto {

Expected<GamePreferenceModel> ConfigRecordCodec<GamePreferenceModel>::fromJson(const Json& object,
                                                                               RecordNotes& notes) {
    RecordFields fields(object, "a game preference", &notes);
    GamePreferenceModel preference;
    // The limit applies to the matching key itself: identityText() returns the name as it stands
    // after this read.
    preference.exeName = fields.text("exeName", record_limits::kFileNameLength);
    preference.exeImgPath = fields.text("exeImgPath", record_limits::kPathLength);
    preference.isAutoGame = fields.boolean("isAutoGame");
    preference.speedRate = fields.real("speedRate");
    preference.gameModeId = fields.integer("gameModeId");
    preference.isMusicSync = fields.boolean("isMusicSync");
    return fields.result(std::move(preference));
}

Json ConfigRecordCodec<GamePreferenceModel>::toJson(const GamePreferenceModel& preference) {
    Json object = Json::object();
    object["exeName"] = json::key(preference.exeName);
    object["exeImgPath"] = json::key(preference.exeImgPath);
    object["isAutoGame"] = preference.isAutoGame;
    // The double is stored as a JSON float, so a rate of 1.0 is written as 1.0 and not 1, and
    // passes the reader's real-only test again.
    object["speedRate"] = preference.speedRate;
    object["gameModeId"] = preference.gameModeId;
    object["isMusicSync"] = preference.isMusicSync;
    return object;
}

}  // namespace kelto

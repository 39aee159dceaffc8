/*
 * Converts scene, music effect and game mode records between JSON and their models. A reader fills
 * its model through RecordFields, and fields.result() then gives either the model or the error. A
 * game mode holds key combinations and each of those holds one key effect; a failure at either
 * depth is passed up and ends the whole record. The writers insert their keys in a fixed order,
 * which ordered_json keeps in the output.
 */
#include "core/EffectJson.h"

#include "core/ColorJson.h"
#include "core/RecordFields.h"
#include "core/RecordLimits.h"

namespace kelto {

namespace {

// The fields scenes and music effects share, read and written in file order.
template <class Effect>
void readEffect(RecordFields& fields, Effect& effect) {
    // No check follows the single reads: the caller's fields.result() decides whether the filled
    // model or an error is returned.
    effect.id = fields.integer("id");
    effect.name = fields.text("name", record_limits::kNameLength);
    effect.colors = fields.colors("colors", record_limits::kEditorColours);
    effect.colorTransform = fields.text("colorTransform");
    effect.effectTransform = fields.text("effectTransform");
    // A speed out of range is pulled to the nearest bound, not refused: 250 loads as 100 and 0 as
    // 1.
    effect.speed = clampEffectSpeed(fields.integer("speed"));
}

// Starts the object for both effect kinds. The scene writer adds "classify" to what this returns,
// so that key comes last in the file.
template <class Effect>
Json writeEffect(const Effect& effect) {
    Json object = Json::object();
    object["id"] = effect.id;
    object["name"] = json::key(effect.name);
    object["colors"] = colorRgbListToJson(effect.colors);
    object["colorTransform"] = json::key(effect.colorTransform);
    object["effectTransform"] = json::key(effect.effectTransform);
    object["speed"] = effect.speed;
    return object;
}

Expected<KeyMouseEffectModel> keyMouseEffectFromJson(const Json& object, RecordNotes* notes) {
    RecordFields fields(object, "a key effect", notes);
    KeyMouseEffectModel effect;
    effect.colorRgbs = fields.colors("colorRgbs", record_limits::kEditorColours);
    effect.colorTemplate = fields.text("colorTemplate");
    effect.effectTransform = fields.text("effectTransform");
    effect.speed = clampEffectSpeed(fields.integer("speed"));
    return fields.result(std::move(effect));
}

Expected<GameKeyModel> gameKeyFromJson(const Json& object, RecordNotes* notes) {
    // An entry of the mode's list can be any JSON value, so its type is tested before fields are
    // looked up in it.
    if (!object.is_object()) {
        return Error{QStringLiteral("FormatException: a key combination is not an object")};
    }
    RecordFields fields(object, "a key combination", notes);
    GameKeyModel key;
    Expected<KeyMouseEffectModel> effect =
        keyMouseEffectFromJson(fields.object("KeyMouseEffect"), notes);
    // The outer reader is asked first, so that a missing or mistyped "KeyMouseEffect" is reported
    // as such and not as whatever the nested read made of it.
    if (!fields.ok()) {
        return fields.error();
    }
    if (!effect) {
        return effect.error();
    }
    key.KeyMouseEffect = std::move(effect).value();
    const Json& codes = fields.array("keys");
    for (const Json& code : codes) {
        // Codes past the limit are not looked at, so a bad value among them cannot fail the
        // record. With a limit of n, the code at index n ends the loop.
        if (key.keys.size() == record_limits::kComboKeys) {
            break;
        }
        const std::optional<int> value = intInRange(code);
        // Within the limit one value that gives no int fails the whole combination; only surplus
        // codes are merely cut.
        if (!value) {
            return Error{QStringLiteral("FormatException: \"keys\" must hold integers")};
        }
        key.keys.push_back(*value);
    }
    // Gets the full length of the list and not the number of codes kept, so that the cut can be
    // told from the two numbers.
    fields.noteCut("keys", record_limits::kComboKeys, codes.size(), "key codes");
    key.result = fields.integer("result");
    key.isKeyboard = fields.boolean("isKeyboard");
    return fields.result(std::move(key));
}

// Writes "KeyMouseEffect" last although the reader takes it first; fields are looked up by name,
// so the order shows only in the text.
Json gameKeyToJson(const GameKeyModel& key) {
    Json effect = Json::object();
    effect["colorRgbs"] = colorRgbListToJson(key.KeyMouseEffect.colorRgbs);
    effect["colorTemplate"] = json::key(key.KeyMouseEffect.colorTemplate);
    effect["effectTransform"] = json::key(key.KeyMouseEffect.effectTransform);
    effect["speed"] = key.KeyMouseEffect.speed;

    Json object = Json::object();
    object["keys"] = key.keys;
    object["result"] = key.result;
    object["isKeyboard"] = key.isKeyboard;
    object["KeyMouseEffect"] = std::move(effect);
    return object;
}

}  // namespace

Expected<SceneModel> ConfigRecordCodec<SceneModel>::fromJson(const Json& object,
                                                             RecordNotes& notes) {
    RecordFields fields(object, "a scene", &notes);
    SceneModel scene;
    readEffect(fields, scene);
    scene.classify = fields.text("classify");
    return fields.result(std::move(scene));
}

Json ConfigRecordCodec<SceneModel>::toJson(const SceneModel& scene) {
    Json object = writeEffect(scene);
    object["classify"] = json::key(scene.classify);
    return object;
}

// A music effect has no fields beyond the shared ones, so nothing is read after readEffect.
Expected<MusicModel> ConfigRecordCodec<MusicModel>::fromJson(const Json& object,
                                                             RecordNotes& notes) {
    RecordFields fields(object, "a music effect", &notes);
    MusicModel music;
    readEffect(fields, music);
    return fields.result(std::move(music));
}

Json ConfigRecordCodec<MusicModel>::toJson(const MusicModel& music) {
    return writeEffect(music);
}

Expected<GameModeModel> ConfigRecordCodec<GameModeModel>::fromJson(const Json& object,
                                                                   RecordNotes& notes) {
    // Every field comes from the file: nothing of a new mode's defaults is kept.
    RecordFields fields(object, "a game mode", &notes);
    GameModeModel mode;
    const Json& keys = fields.array("gameKeyModelList");
    for (const Json& entry : keys) {
        Expected<GameKeyModel> key = gameKeyFromJson(entry, &notes);
        // The first bad combination ends the read with its own error, before id and name are
        // looked at.
        if (!key) {
            return key.error();
        }
        mode.gameKeyModelList.push_back(std::move(key).value());
    }
    mode.id = fields.integer("id");
    mode.name = fields.text("name", record_limits::kNameLength);
    return fields.result(std::move(mode));
}

Json ConfigRecordCodec<GameModeModel>::toJson(const GameModeModel& mode) {
    Json keys = Json::array();
    for (const GameKeyModel& key : mode.gameKeyModelList) {
        keys.push_back(gameKeyToJson(key));
    }
    Json object = Json::object();
    object["id"] = mode.id;
    object["name"] = json::key(mode.name);
    // Moved in last to keep the key order id, name, gameKeyModelList.
    object["gameKeyModelList"] = std::move(keys);
    return object;
}

}  // namespace kelto

// What a record may bring: a colour list, a name or a key list longer than
// the editors make is cut to its first entries with one note, and the
// record still reads.
#include "core/ColorCardJson.h"
#include "core/ColorConfigJson.h"
#include "core/ColorJson.h"
#include "core/EffectJson.h"
#include "core/GamePreferenceJson.h"
#include "core/config/DeviceConfigStores.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelto {
namespace {

// n colours, each one of its own.
Json colours(std::size_t n) {
    Json list = Json::array();
    for (std::size_t i = 0; i < n; ++i) {
        // Red counts up and green takes the carry, so colours stay distinct up to 65536 entries
        // and a wrong choice of kept entries is noticed. The longest list here has 643 colours;
        // its last entry, 642, has r = 130 and g = 2.
        list.push_back(Json{{"r", i % 256}, {"g", (i / 256) % 256}, {"b", 7}});
    }
    return list;
}

// n characters, two bytes each in UTF-8, with a mark every tenth.
Json text(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // The two-byte letter tells a limit in characters from one in bytes: 20 characters are 18
        // letters and 2 marks, 38 bytes, so a byte limit would already cut a text that is exactly
        // at its limit.
        out += i % 10 == 9 ? "|" : "é";
    }
    return out;
}

Json keyCodes(std::size_t n) {
    Json list = Json::array();
    for (std::size_t i = 0; i < n; ++i) {
        // The codes run upwards without repeats, so the first two of a long list, 65 and 66,
        // differ from any other pair in it.
        list.push_back(65 + static_cast<int>(i));
    }
    return list;
}

// The value as stored: the first n entries of a list or characters of a text.
Json firstOf(const Json& value, std::size_t n) {
    // Goes through QString because left() counts UTF-16 units, and each character that text()
    // makes is one unit. Cutting the std::string would count bytes and could split a letter.
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>())
            .left(static_cast<qsizetype>(n))
            .toStdString();
    }
    Json out = Json::array();
    for (std::size_t i = 0; i < n && i < value.size(); ++i) {
        out.push_back(value[i]);
    }
    return out;
}

Json musicWith(const char* key, Json value) {
    // The base record is complete and within its limits, so a note or a failure can come only from
    // the field that is swapped in below.
    Json record = {{"id", 1},
                   {"name", "Mine"},
                   {"colors", colours(2)},
                   {"colorTransform", "AllOneStaticColorTemplate"},
                   {"effectTransform", "EmptyMusicTemplate"},
                   {"speed", 50}};
    // Overwrites the field if the base record has it and adds it otherwise.
    record[key] = std::move(value);
    return record;
}

Json combination(const char* key, Json value) {
    Json effect = {{"colorRgbs", colours(2)},
                   {"colorTemplate", "DefaultTemplateName"},
                   {"effectTransform", "DefaultTemplateName"},
                   {"speed", 50}};
    // The keys belong to the combination itself, every other field to its nested effect, so the
    // key name decides which of the two objects takes the value. The effect is moved into the
    // entry last, after that replacement.
    Json entry = {{"keys", keyCodes(1)}, {"result", 3}, {"isKeyboard", true}};
    (std::string(key) == "keys" ? entry : effect)[key] = std::move(value);
    entry["KeyMouseEffect"] = std::move(effect);
    return entry;
}

Json configurationWith(const char* key, Json value) {
    Json record = {{"id", 5}, {"name", "Evening"}};
    // The centre list is left out of the base record, so a case that names it adds a field, as do
    // the cases for the sub-device and product lists.
    for (const char* side : {"rightBottomLightList", "rightLightList", "topLightList",
                             "leftLightList", "leftBottomLightList"}) {
        record[side] = colours(2);
    }
    record[key] = std::move(value);
    return record;
}

Json preferenceWith(const char* key, Json value) {
    // Here too the record is valid before the swap; the icon path and the program name are text
    // fields with different limits, 4096 and 255.
    Json record = {{"exeName", "game"},   {"exeImgPath", "/icons/game.png"},
                   {"isAutoGame", false}, {"speedRate", 0.65},
                   {"gameModeId", 0},     {"isMusicSync", false}};
    record[key] = std::move(value);
    return record;
}

// One limited field: value builds content of a given length, and keep puts it in a record, decodes
// that record and returns the field in the same JSON form, so input and result can be compared
// directly.
struct Cut {
    const char* field;
    std::size_t limit;  // the most the editors make
    std::function<Json(std::size_t)> value;
    // A record holding value; decodes it and gives the field as it was kept
    // (null when the record failed).
    std::function<Json(const Json& value, RecordNotes&)> keep;
};

template <class Record, class Field>
Json decoded(const Json& record, RecordNotes& notes, Field field) {
    // The accessor runs only on a record that was read. A failed read gives JSON null, which stays
    // distinct from an empty list or text that was read successfully.
    Expected<Record> read = ConfigRecordCodec<Record>::fromJson(record, notes);
    return read ? Json(field(*read)) : Json();
}

const std::vector<Cut>& cuts() {
    // Built on the first call and kept for later ones. A new limited field needs just a row here,
    // since the test below treats all rows alike.
    static const std::vector<Cut> table = {
        {"music colors", 8, colours,
         [](const Json& v, RecordNotes& n) {
             return decoded<MusicModel>(musicWith("colors", v), n,
                                        [](const auto& r) { return colorRgbListToJson(r.colors); });
         }},
        {"music name", 20, text,
         [](const Json& v, RecordNotes& n) {
             return decoded<MusicModel>(musicWith("name", v), n,
                                        [](const auto& r) { return json::key(r.name); });
         }},
        {"scene colors", 8, colours,
         [](const Json& v, RecordNotes& n) {
             // A scene is read from the music record with a classify field added; the colour limit
             // of 8 is the same for both.
             Json record = musicWith("colors", v);
             record["classify"] = "scene_customize";
             return decoded<SceneModel>(record, n,
                                        [](const auto& r) { return colorRgbListToJson(r.colors); });
         }},
        {"game mode name", 20, text,
         [](const Json& v, RecordNotes& n) {
             const Json record = {{"id", 2}, {"name", v}, {"gameKeyModelList", Json::array()}};
             return decoded<GameModeModel>(record, n,
                                           [](const auto& r) { return json::key(r.name); });
         }},
        {"key effect colorRgbs", 8, colours,
         [](const Json& v, RecordNotes& n) {
             // The limit sits two levels down, inside the effect of a combination, so this also
             // shows that a note from a nested object reaches the caller's list.
             const Json record = {{"id", 2},
                                  {"name", "Mine"},
                                  {"gameKeyModelList", Json::array({combination("colorRgbs", v)})}};
             return decoded<GameModeModel>(record, n, [](const auto& r) {
                 return colorRgbListToJson(r.gameKeyModelList.at(0).KeyMouseEffect.colorRgbs);
             });
         }},
        {"combination keys", 2, keyCodes,
         [](const Json& v, RecordNotes& n) {
             // The other route through combination(): the list replaces the entry's own keys and
             // the effect stays as it was.
             const Json record = {{"id", 2},
                                  {"name", "Mine"},
                                  {"gameKeyModelList", Json::array({combination("keys", v)})}};
             return decoded<GameModeModel>(
                 record, n, [](const auto& r) { return Json(r.gameKeyModelList.at(0).keys); });
         }},
        {"colour card colorRgbList", 8, colours,
         [](const Json& v, RecordNotes& n) {
             const Json record = {{"id", 60},
                                  {"colorRgbList", v},
                                  {"name", "Mine"},
                                  {"classify", "scene_customize"}};
             return decoded<ColorCardModel>(
                 record, n, [](const auto& r) { return colorRgbListToJson(r.colorRgbList); });
         }},
        {"colour card name", 20, text,
         [](const Json& v, RecordNotes& n) {
             const Json record = {{"id", 60},
                                  {"colorRgbList", colours(2)},
                                  {"name", v},
                                  {"classify", "scene_customize"}};
             return decoded<ColorCardModel>(record, n,
                                            [](const auto& r) { return json::key(r.name); });
         }},
        {"configuration name", 20, text,
         [](const Json& v, RecordNotes& n) {
             return decoded<ColorModeModel>(configurationWith("name", v), n,
                                            [](const auto& r) { return json::key(r.name); });
         }},
        {"configuration topLightList", 6, colours,
         [](const Json& v, RecordNotes& n) {
             return decoded<ColorModeModel>(
                 configurationWith("topLightList", v), n,
                 [](const auto& r) { return colorRgbListToJson(r.topLightList); });
         }},
        {"configuration exeCenterBottomLightList", 6, colours,
         [](const Json& v, RecordNotes& n) {
             return decoded<ColorModeModel>(
                 configurationWith("exeCenterBottomLightList", v), n,
                 [](const auto& r) { return colorRgbListToJson(r.exeCenterBottomLightList); });
         }},
        {"configuration sub-device colorRgbList", 64, colours,
         [](const Json& v, RecordNotes& n) {
             // Sub-device colours have a limit of 64, well above the 6 of the configuration's own
             // areas, so the two must not share one constant.
             const Json entry = {
                 {"subdeviceId", "-1-2-3-4-5-6"}, {"nikeName", "Lamp"}, {"colorRgbList", v}};
             return decoded<ColorModeModel>(
                 configurationWith("subdeviceConfigFileModelList", Json::array({entry})), n,
                 [](const auto& r) {
                     return colorRgbListToJson(r.subdeviceConfigFileModelList.at(0).colorRgbList);
                 });
         }},
        {"configuration sub-device nikeName", 20, text,
         [](const Json& v, RecordNotes& n) {
             const Json entry = {
                 {"subdeviceId", "-1-2-3-4-5-6"}, {"nikeName", v}, {"colorRgbList", colours(1)}};
             return decoded<ColorModeModel>(
                 configurationWith("subdeviceConfigFileModelList", Json::array({entry})), n,
                 [](const auto& r) {
                     return json::key(r.subdeviceConfigFileModelList.at(0).nikeName);
                 });
         }},
        {"configuration product leftLightList", 6, colours,
         [](const Json& v, RecordNotes& n) {
             // A product entry has the same area lists as a whole configuration, so it starts from
             // that record: the id is dropped, the name replaced by a port-like one, and the
             // missing centre list added with one colour.
             Json entry = configurationWith("leftLightList", v);
             entry.erase("id");
             entry["name"] = "ttyUSB0-0";
             entry["exeCenterBottomLightList"] = colours(1);
             return decoded<ColorModeModel>(
                 configurationWith("colorOneProductModelList", Json::array({entry})), n,
                 [](const auto& r) {
                     return colorRgbListToJson(r.colorOneProductModelList.at(0).leftLightList);
                 });
         }},
        {"game preference exeName", 255, text,
         [](const Json& v, RecordNotes& n) {
             return decoded<GamePreferenceModel>(
                 preferenceWith("exeName", v), n,
                 [](const auto& r) { return json::key(r.exeName); });
         }},
        {"game preference exeImgPath", 4096, text,
         [](const Json& v, RecordNotes& n) {
             return decoded<GamePreferenceModel>(
                 preferenceWith("exeImgPath", v), n,
                 [](const auto& r) { return json::key(r.exeImgPath); });
         }},
        {"sub-device nikeName", 20, text,
         [](const Json& v, RecordNotes& n) {
             // The same name field as in the nested case above, this time read through the
             // sub-device's own codec; both must cut at 20.
             const Json record = {{"subdeviceId", "-1-2-3-4-5-6"}, {"nikeName", v}};
             return decoded<SubdeviceConfigFileModel>(
                 record, n, [](const auto& r) { return json::key(r.nikeName); });
         }},
    };
    return table;
}

TEST(RecordLimitsTest,
     AFieldOverItsLimitKeepsItsFirstEntriesWithOneNoteAndAtItTheRecordIsUntouched) {
    for (const Cut& cut : cuts()) {
        SCOPED_TRACE(cut.field);
        // Exactly at the limit nothing may change and no note may appear, which catches a
        // comparison that is off by one.
        const Json atLimit = cut.value(cut.limit);
        RecordNotes none;
        EXPECT_EQ(cut.keep(atLimit, none), atLimit);
        EXPECT_TRUE(none.empty());

        // Far over the limit, for instance 83 colours where 8 are allowed, so that 75 entries are
        // dropped and a note for each of them would be plain to see.
        const std::size_t total = cut.limit * 10 + 3;
        const Json over = cut.value(total);
        RecordNotes notes;
        const Json kept = cut.keep(over, notes);
        // Stops here on a failed read, because the comparison below would then only report a
        // confusing mismatch with null.
        ASSERT_FALSE(kept.is_null()) << "the cut record still reads";
        EXPECT_EQ(kept, firstOf(over, cut.limit));
        // One note covers the whole cut, however many entries were lost. The assertion also guards
        // the access to notes[0].
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_TRUE(notes[0].contains(QString::number(cut.limit)) &&
                    notes[0].contains(QString::number(total)))
            << notes[0].toStdString();
    }
}

TEST(RecordLimitsTest, ABadColourPastTheLimitIsNotLookedAtButOneWithinStillFailsTheRecord) {
    Json list = colours(9);
    // Nine colours against a limit of 8: index 8 is the first one dropped, so its bad value must
    // not be parsed at all.
    list[8] = "not a colour";
    RecordNotes notes;
    EXPECT_TRUE(ConfigRecordCodec<MusicModel>::fromJson(musicWith("colors", list), notes));
    // Index 3 is among the entries kept, so here the bad value fails the whole record; cutting a
    // list does not make the reader lenient about what remains.
    list[3] = "not a colour";
    EXPECT_FALSE(ConfigRecordCodec<MusicModel>::fromJson(musicWith("colors", list), notes));
}

}  // namespace
}  // namespace kelto

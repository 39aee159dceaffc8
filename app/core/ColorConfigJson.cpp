/*
 * Reads and writes saved colour configurations, with their side lists, centre list, sub-devices
 * and per-product colours. Reading has two stages: the required fields decide whether the
 * configuration loads at all, then the lenient parts fill in what they can and can no longer fail
 * it. Writing emits the same keys, and both directions share one table of side lists so that they
 * cannot drift apart.
 */
#include "core/ColorConfigJson.h"

#include "core/ColorJson.h"
#include "core/RecordFields.h"
#include "core/RecordLimits.h"

namespace kelto {

namespace {

// The five side lists in their written order; the centre spot comes apart.
constexpr std::array<std::pair<const char*, LightArea>, 5> kSideLists = {{
    {"rightBottomLightList", LightArea::rightBottom},
    {"rightLightList", LightArea::right},
    {"topLightList", LightArea::top},
    {"leftLightList", LightArea::left},
    {"leftBottomLightList", LightArea::leftBottom},
}};
// Kept out of the side table because a configuration and a product entry treat a bad centre list
// differently.
constexpr const char* kCentreList = "exeCenterBottomLightList";

// Takes the area base, so a whole configuration and a single product entry are read by the same
// code.
void readSides(RecordFields& fields, AreaColorModel& areas) {
    for (const auto& [key, area] : kSideLists) {
        areas.lightList(area) = fields.colors(key, record_limits::kAreaColours);
    }
}

void writeSides(Json& object, const AreaColorModel& areas) {
    for (const auto& [key, area] : kSideLists) {
        object[key] = colorRgbListToJson(areas.lightList(area));
    }
}

// The entries are read with the notes of their configuration.
std::optional<SubdeviceConfigFileModel> subdeviceEntry(const Json& entry, RecordNotes* notes) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    RecordFields fields(entry, "a sub-device's colours", notes);
    SubdeviceConfigFileModel subdevice;
    fields.optionalText("subdeviceId", subdevice.subdeviceId);
    fields.optionalText("nikeName", subdevice.nikeName, record_limits::kNameLength);
    // The colours are required: an entry without them is refused, and leadingEntries then stops
    // there.
    subdevice.colorRgbList = fields.colors("colorRgbList", record_limits::kSubdeviceColours);
    if (!fields.ok()) {
        return std::nullopt;
    }
    return subdevice;
}

std::optional<ColorOneProductModel> productEntry(const Json& entry, RecordNotes* notes) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    RecordFields fields(entry, "a product's colours", notes);
    ColorOneProductModel product;
    product.name = fields.text("name");
    readSides(fields, product);
    // Required here, unlike the configuration's own centre list: a product whose centre list is
    // missing does not read, and it ends the product list.
    product.exeCenterBottomLightList = fields.colors(kCentreList, record_limits::kAreaColours);
    if (!fields.ok()) {
        return std::nullopt;
    }
    return product;
}

// Entries up to the first one that does not read.
template <class Entry, class Read>
std::vector<Entry> leadingEntries(const Json& object, const char* key, RecordNotes* notes,
                                  Read read) {
    std::vector<Entry> entries;
    const Json* list = json::arrayValue(object, key);
    if (list == nullptr) {
        return entries;
    }
    for (const Json& element : *list) {
        std::optional<Entry> entry = read(element, notes);
        // Stops instead of skipping: with a good first entry, a damaged second and a good third,
        // the result holds just the first, and the third is not looked at.
        if (!entry) {
            break;
        }
        entries.push_back(*std::move(entry));
    }
    return entries;
}

}  // namespace

Expected<ColorModeModel> ConfigRecordCodec<ColorModeModel>::fromJson(const Json& object,
                                                                     RecordNotes& notes) {
    RecordFields fields(object, "a colour configuration", &notes);
    ColorModeModel model;
    model.id = fields.integer("id");
    model.name = fields.text("name", record_limits::kNameLength);
    readSides(fields, model);
    // Last point at which the configuration can fail. It has to come before the lenient parts,
    // which report no error of their own.
    if (!fields.ok()) {
        return fields.error();
    }
    if (const Json* centre = json::arrayValue(object, kCentreList)) {
        // A failed read drops its error and leaves the centre list empty. Elements beyond the
        // limit are not parsed, so a bad colour there does no harm.
        if (Expected<ColorRgbList> list =
                colorRgbListFromJson(*centre, record_limits::kAreaColours)) {
            model.exeCenterBottomLightList = std::move(list).value();
            // This list bypasses fields.colors, so the cut is noted by hand. The size passed is
            // that of the stored array, not of the shortened list.
            fields.noteCut(kCentreList, record_limits::kAreaColours, centre->size(), "colours");
        }
    }
    model.subdeviceConfigFileModelList = leadingEntries<SubdeviceConfigFileModel>(
        object, "subdeviceConfigFileModelList", &notes, subdeviceEntry);
    // Each list stops on its own, so a damaged sub-device entry does not shorten the product list.
    model.colorOneProductModelList = leadingEntries<ColorOneProductModel>(
        object, "colorOneProductModelList", &notes, productEntry);
    return model;
}

Json ConfigRecordCodec<ColorModeModel>::toJson(const ColorModeModel& model) {
    Json object = Json::object();
    object["id"] = model.id;
    object["name"] = json::key(model.name);
    writeSides(object, model);

    Json subdevices = Json::array();
    for (const SubdeviceConfigFileModel& subdevice : model.subdeviceConfigFileModelList) {
        Json entry = Json::object();
        entry["subdeviceId"] = json::key(subdevice.subdeviceId);
        entry["nikeName"] = json::key(subdevice.nikeName);
        entry["colorRgbList"] = colorRgbListToJson(subdevice.colorRgbList);
        subdevices.push_back(std::move(entry));
    }
    object["subdeviceConfigFileModelList"] = std::move(subdevices);
    object[kCentreList] = colorRgbListToJson(model.exeCenterBottomLightList);

    Json products = Json::array();
    for (const ColorOneProductModel& product : model.colorOneProductModelList) {
        Json entry = Json::object();
        entry["name"] = json::key(product.name);
        writeSides(entry, product);
        // Written even when empty, as [], because productEntry refuses an entry without this key.
        entry[kCentreList] = colorRgbListToJson(product.exeCenterBottomLightList);
        products.push_back(std::move(entry));
    }
    object["colorOneProductModelList"] = std::move(products);
    return object;
}

}  // namespace kelto

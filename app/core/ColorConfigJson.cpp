#include "core/ColorConfigJson.h"

#include "core/ColorJson.h"
#include "core/RecordFields.h"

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
constexpr const char* kCentreList = "exeCenterBottomLightList";

void readSides(RecordFields& fields, AreaColorModel& areas) {
    for (const auto& [key, area] : kSideLists) {
        areas.lightList(area) = fields.colors(key);
    }
}

void writeSides(Json& object, const AreaColorModel& areas) {
    for (const auto& [key, area] : kSideLists) {
        object[key] = colorRgbListToJson(areas.lightList(area));
    }
}

// An absent key leaves the text as it is; a present one must be a text.
bool readOptionalText(const Json& entry, const char* key, QString& text) {
    if (!entry.contains(key)) {
        return true;
    }
    std::optional<QString> value = json::stringValue(entry, key);
    if (!value) {
        return false;
    }
    text = *std::move(value);
    return true;
}

std::optional<SubdeviceConfigFileModel> subdeviceEntry(const Json& entry) {
    SubdeviceConfigFileModel subdevice;
    if (!entry.is_object() || !readOptionalText(entry, "subdeviceId", subdevice.subdeviceId) ||
        !readOptionalText(entry, "nikeName", subdevice.nikeName)) {
        return std::nullopt;
    }
    const Json* colors = json::arrayValue(entry, "colorRgbList");
    if (colors == nullptr) {
        return std::nullopt;
    }
    Expected<ColorRgbList> list = colorRgbListFromJson(*colors);
    if (!list) {
        return std::nullopt;
    }
    subdevice.colorRgbList = std::move(list).value();
    return subdevice;
}

std::optional<ColorOneProductModel> productEntry(const Json& entry) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    RecordFields fields(entry, "a product's colours");
    ColorOneProductModel product;
    product.name = fields.text("name");
    readSides(fields, product);
    product.exeCenterBottomLightList = fields.colors(kCentreList);
    if (!fields.ok()) {
        return std::nullopt;
    }
    return product;
}

// Entries up to the first one that does not read.
template <class Entry, class Read>
std::vector<Entry> leadingEntries(const Json& object, const char* key, Read read) {
    std::vector<Entry> entries;
    const Json* list = json::arrayValue(object, key);
    if (list == nullptr) {
        return entries;
    }
    for (const Json& element : *list) {
        std::optional<Entry> entry = read(element);
        if (!entry) {
            break;
        }
        entries.push_back(*std::move(entry));
    }
    return entries;
}

}  // namespace

Expected<ColorModeModel> ConfigRecordCodec<ColorModeModel>::fromJson(const Json& object) {
    RecordFields fields(object, "a colour configuration");
    ColorModeModel model;
    model.id = fields.integer("id");
    model.name = fields.text("name");
    readSides(fields, model);
    if (!fields.ok()) {
        return fields.error();
    }
    if (const Json* centre = json::arrayValue(object, kCentreList)) {
        if (Expected<ColorRgbList> list = colorRgbListFromJson(*centre)) {
            model.exeCenterBottomLightList = std::move(list).value();
        }
    }
    model.subdeviceConfigFileModelList = leadingEntries<SubdeviceConfigFileModel>(
        object, "subdeviceConfigFileModelList", subdeviceEntry);
    model.colorOneProductModelList =
        leadingEntries<ColorOneProductModel>(object, "colorOneProductModelList", productEntry);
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
        entry[kCentreList] = colorRgbListToJson(product.exeCenterBottomLightList);
        products.push_back(std::move(entry));
    }
    object["colorOneProductModelList"] = std::move(products);
    return object;
}

}  // namespace kelto

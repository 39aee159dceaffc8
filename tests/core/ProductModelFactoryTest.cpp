/*
 * Holds the factory to tables of expected values: for a type id it must give the right class, LED
 * counts, colour rates and segment layout, and an id without a row of its own must fall back to
 * the plain LED product. The correction tables are compared with a curve computed here, so an
 * error in the production table cannot hide behind its own code. The tree-lamp tests tie the
 * picture lists to the lamp models, whose LED count before any choice must equal that of the
 * none-of-the-above picture.
 */
#include "core/ProductModelFactory.h"

#include "model/ProductWirelessManagerModel.h"
#include "model/SubDeviceModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

namespace kelto {
namespace {

// Compares the exact dynamic type. A dynamic_cast would not do, since a TreeLampModel also casts
// to SubDeviceModel and would be reported as the wrong family.
std::string familyOf(const ProductModel& model) {
    const std::type_info& type = typeid(model);
    if (type == typeid(LedProductModel))
        return "Led";
    if (type == typeid(RgbwProductModel))
        return "Rgbw";
    if (type == typeid(BarSpotProductModel))
        return "BarSpot";
    if (type == typeid(BarSpot2WProductModel))
        return "BarSpot2W";
    if (type == typeid(ProductWirelessManagerModel))
        return "Manager";
    if (type == typeid(SubDeviceModel))
        return "SubDevice";
    if (type == typeid(TreeLampModel))
        return "TreeLamp";
    return "other";
}

// Rows are filled by position, so the field order matters. Where areas are set, all is the sum of
// top, bottoms and sides, 12 + 6 + 6 + 6 + 6 = 36; the centre LED is not counted in it, as
// kBarSpot shows with 36 and a centre of 1. Sub-devices have a total and no areas.
struct TypeDefaults {
    const char* family;
    int all;
    int top, leftBottom, rightBottom, left, right, centre;
    double red, green, blue;
    int spot;
    bool tables;
};

constexpr TypeDefaults kLed{"Led", 36, 12, 6, 6, 6, 6, 0, 0.45, 0.35, 0.25, 0, false};
constexpr TypeDefaults kBarSpot{"BarSpot", 36, 12, 6, 6, 6, 6, 1, 0.45, 0.35, 0.25, 0, false};

TypeDefaults expectedDefaults(int id) {
    switch (id) {
        case 4:
            return {"SubDevice", 5, 0, 0, 0, 0, 0, 0, 1.0, 1.0, 1.0, 1, true};
        case 8:
            return {"SubDevice", 5, 0, 0, 0, 0, 0, 0, 1.0, 1.0, 1.0, 1, false};
        case 10:
            return {"Manager", 36, 12, 6, 6, 6, 6, 1, 0.45, 0.35, 0.25, 0, false};
        case 13:
        case 19:
        case 26:
        case 30:
            return kBarSpot;
        case 14:
            return {"SubDevice", 3, 0, 0, 0, 0, 0, 0, 0.5, 0.25, 0.25, 0, true};
        case 15:
            return {"SubDevice", 4, 0, 0, 0, 0, 0, 0, 0.5, 0.25, 0.25, 0, true};
        case 16:
            return {"SubDevice", 3, 0, 0, 0, 0, 0, 0, 0.5, 0.25, 0.25, 0, true};
        case 17:
            return {"SubDevice", 1, 0, 0, 0, 0, 0, 0, 1.0, 1.0, 1.0, 0, true};
        case 31:
            return {"Rgbw", 36, 12, 6, 6, 6, 6, 0, 0.45, 0.35, 0.25, 0, false};
        case 32:
            return {"TreeLamp", 41, 0, 0, 0, 0, 0, 0, 0.45, 0.30, 0.25, 0, false};
        case 33:
            return {"TreeLamp", 18, 0, 0, 0, 0, 0, 0, 0.45, 0.30, 0.25, 0, false};
        case 34:
            return {"TreeLamp", 30, 0, 0, 0, 0, 0, 0, 0.45, 0.30, 0.25, 0, false};
        case 35:
            return {"BarSpot2W", 36, 12, 6, 6, 6, 6, 1, 0.45, 0.35, 0.25, 0, false};
        default:
            return kLed;
    }
}

TEST(ProductModelFactoryTest, ClassAndDefaultsOfEveryTypeId) {
    std::vector<int> ids;
    for (int id = 0; id <= 38; ++id)
        ids.push_back(id);
    // These ids lie outside the range walked above and must still give a usable plain LED model,
    // not null.
    ids.insert(ids.end(), {99, -1, 39});
    for (int id : ids) {
        SCOPED_TRACE("type id " + std::to_string(id));
        const auto model = createProductModel(id);
        ASSERT_NE(model, nullptr);
        const TypeDefaults want = expectedDefaults(id);
        EXPECT_EQ(familyOf(*model), want.family);
        EXPECT_EQ(model->pid, -1) << "the caller sets the type id";
        EXPECT_EQ(model->allLightNum, want.all);
        EXPECT_EQ(model->topLightNum, want.top);
        EXPECT_EQ(model->leftBottomLightNum, want.leftBottom);
        EXPECT_EQ(model->rightBottomLightNum, want.rightBottom);
        EXPECT_EQ(model->leftLightNum, want.left);
        EXPECT_EQ(model->rightLightNum, want.right);
        EXPECT_EQ(model->exeCenterBottomLightNum, want.centre);
        EXPECT_DOUBLE_EQ(model->redRate, want.red);
        EXPECT_DOUBLE_EQ(model->greenRate, want.green);
        EXPECT_DOUBLE_EQ(model->blueRate, want.blue);
        EXPECT_EQ(model->spotLedCount, want.spot);
        EXPECT_EQ(model->useCorrectionTables, want.tables);
        EXPECT_EQ(model->modeAttribute.modeKey, ModeKey::null);
        EXPECT_TRUE(model->isLightOpen && model->isNewProduct);
        // The copy a worker hands over keeps the class.
        EXPECT_EQ(familyOf(*model->clone()), want.family);
    }
}

TEST(ProductModelFactoryTest, SegmentAndAreaLayoutOfSubDevices) {
    // With one segment the per-segment list stays {0} whatever the LED count, so type 14 has 3
    // LEDs but no 3 here. Type 15 is the one row with two segments, and their 2 + 2 LEDs make up
    // its total of 4.
    const struct {
        int id;
        bool perLed, multiSegment, leftReversed;
        std::vector<int> areas;
        int segments;
        std::vector<int> segmentLeds;
    } cases[] = {
        {4, false, false, false, {255}, 1, {0}}, {8, false, false, false, {255}, 1, {0}},
        {14, true, false, true, {255}, 1, {0}},  {15, true, true, true, {6, 0}, 2, {2, 2}},
        {16, true, false, false, {255}, 1, {0}}, {17, false, false, false, {255}, 1, {0}},
        {32, true, false, true, {255}, 1, {0}},  {33, true, false, true, {255}, 1, {0}},
        {34, true, false, true, {255}, 1, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("type id " + std::to_string(c.id));
        const auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(c.id));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->isPerLedColor, c.perLed);
        EXPECT_EQ(device->isMultiSegment, c.multiSegment);
        EXPECT_EQ(device->isLeftAreaReversed, c.leftReversed);
        EXPECT_EQ(device->areaIndexList, c.areas);
        EXPECT_EQ(device->segmentCount, c.segments);
        EXPECT_EQ(device->segmentLedCounts, c.segmentLeds);
        // The single index starts at 255 even for type 15, whose area list is {6, 0}.
        EXPECT_EQ(device->areaIndex, 255);
        EXPECT_EQ(device->deviceIndex, -1);
        EXPECT_EQ(device->mac, std::vector<int>(6, 0));
    }
    for (int id : {32, 33, 34}) {
        const auto lamp = std::dynamic_pointer_cast<TreeLampModel>(createProductModel(id));
        ASSERT_NE(lamp, nullptr);
        EXPECT_EQ(lamp->selectPicIndex, -1);
        // With nothing selected the lamp uses its full LED count, the same number
        // getTreeLampPictureLedNum gives for index -1.
        EXPECT_EQ(lamp->picLedNum, lamp->allLightNum) << id;
    }
    const auto manager =
        std::dynamic_pointer_cast<ProductWirelessManagerModel>(createProductModel(10));
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->wirelessDeviceList.empty());
    EXPECT_TRUE(manager->findWirelessDeviceList.empty());
    EXPECT_FALSE(manager->isNeedFindNotify);
    EXPECT_EQ(manager->findNotifyNum, 0);
}

// The published curve, independently of the table code: round halves up.
int curve(double peak, int v) {
    // Adding 0.5 before floor rounds to nearest with halves going up. At v = 255 the power is 1,
    // so a peak of 178.5 gives 179; at v = 128 the power is about 0.317, which gives 56.7 and so
    // 57.
    return static_cast<int>(std::floor(peak * std::pow(v / 255.0, 1.665) + 0.5));
}

TEST(ProductModelFactoryTest, CorrectionTablesFollowTheCurveAndItsCalibratedEntries) {
    // Inputs whose table entry is one below (red) or one above (blue) the rounded curve. Input 146
    // is in both lists: the curve gives 71 and 75, the tables hold 70 and 76.
    const std::vector<int> redLower = {28, 38, 41, 83, 90, 141, 146, 187, 232};
    const std::vector<int> blueHigher = {146, 154, 166, 199, 200, 212, 220,
                                         227, 233, 239, 244, 248, 252};
    const auto first = createProductModel(0);
    const auto other = createProductModel(14);
    const CorrectionTable& red = *first->redTable;
    const CorrectionTable& green = *first->greenTable;
    const CorrectionTable& blue = *first->blueTable;
    for (int v = 0; v < 256; ++v) {
        SCOPED_TRACE("v = " + std::to_string(v));
        const bool lower = std::count(redLower.begin(), redLower.end(), v) > 0;
        const bool higher = std::count(blueHigher.begin(), blueHigher.end(), v) > 0;
        EXPECT_EQ(red[static_cast<std::size_t>(v)], curve(178.5, v) - (lower ? 1 : 0));
        EXPECT_EQ(blue[static_cast<std::size_t>(v)], curve(191.0, v) + (higher ? 1 : 0));
        EXPECT_EQ(green[static_cast<std::size_t>(v)], red[static_cast<std::size_t>(v)]);
        // The one-step corrections must not make a table fall as the input rises. Entry 0 has no
        // predecessor, hence the guard.
        if (v > 0) {
            EXPECT_GE(red[static_cast<std::size_t>(v)], red[static_cast<std::size_t>(v - 1)]);
            EXPECT_GE(blue[static_cast<std::size_t>(v)], blue[static_cast<std::size_t>(v - 1)]);
        }
        // Up to 7 the curve stays below one half and rounds to 0; for blue, 7 gives about 0.48 and
        // 8 about 0.60, so 8 is the first lit step.
        if (v < 8) {
            EXPECT_EQ(red[static_cast<std::size_t>(v)], 0);
            EXPECT_EQ(blue[static_cast<std::size_t>(v)], 0);
        }
    }
    // Literal values that do not pass through curve(), so a mistake in that helper would show too.
    // The rows for 28, 38, 146 and 252 fall on corrected entries.
    const struct {
        int v, redGreen, blue;
    } telling[] = {{8, 1, 1},     {15, 2, 2},    {32, 6, 6},      {64, 18, 19},    {96, 35, 38},
                   {128, 57, 61}, {160, 82, 88}, {192, 111, 119}, {224, 144, 154}, {255, 179, 191},
                   {28, 4, 5},    {38, 7, 8},    {146, 70, 76},   {252, 175, 188}};
    for (const auto& row : telling) {
        SCOPED_TRACE("telling row " + std::to_string(row.v));
        EXPECT_EQ(red[static_cast<std::size_t>(row.v)], row.redGreen);
        EXPECT_EQ(blue[static_cast<std::size_t>(row.v)], row.blue);
    }
    // Compares the pointers, not the contents. Types 0 and 14 differ in useCorrectionTables and
    // still hold the same table.
    EXPECT_EQ(first->redTable, other->redTable) << "one table shared by every model";
    EXPECT_EQ(first->blueTable, other->blueTable);
}

TEST(ProductModelFactoryTest, TreeLampPictureLists) {
    const struct {
        int typeId;
        std::vector<int> ledNums;
        int above;
        const char* folder;
    } sizes[] = {
        {33, {15, 15, 15, 15, 11, 18, 13, 17, 17}, 18, "nolva_rosk1_5"},
        {34, {21, 21, 21, 21, 21, 24, 24, 27, 24, 27, 30}, 30, "nolva_rosk1_9"},
        {32, {19, 22, 21, 28, 21, 25, 29, 24, 22, 27, 26}, 41, "nolva_rosk1_12"},
        {0, {19, 22, 21, 28, 21, 25, 29, 24, 22, 27, 26}, 41, "nolva_rosk1_12"},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE("type id " + std::to_string(size.typeId));
        const auto& list = getTreeLampPictureList(size.typeId);
        ASSERT_EQ(list.size(), size.ledNums.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].index, static_cast<int>(i));
            EXPECT_EQ(list[i].ledNum, size.ledNums[i]);
            EXPECT_EQ(getTreeLampPictureLedNum(static_cast<int>(i), size.typeId), size.ledNums[i]);
            const QString folder = QString::fromLatin1(size.folder);
            EXPECT_EQ(list[i].path, folder + u'/' + folder + "_pic_" + QString::number(i) + ".dll");
        }
        EXPECT_EQ(getTreeLampAbovePicture(size.typeId).index, -1);
        EXPECT_EQ(getTreeLampAbovePicture(size.typeId).ledNum, size.above);
        EXPECT_EQ(getTreeLampAbovePicture(size.typeId).path, "above_pic.dll");
        // Any negative index counts as no picture chosen and gives the lamp's own full count. An
        // index past the end gives 41 for every type: type 33 has 9 pictures, so index 9 gives 41
        // and not its 18.
        EXPECT_EQ(getTreeLampPictureLedNum(-1, size.typeId), size.above);
        EXPECT_EQ(getTreeLampPictureLedNum(-7, size.typeId), size.above);
        EXPECT_EQ(getTreeLampPictureLedNum(static_cast<int>(list.size()), size.typeId), 41);
        EXPECT_EQ(getTreeLampPictureLedNum(1000, size.typeId), 41);
    }
    EXPECT_EQ(getTreeLampPictureList(33)[4].path, "nolva_rosk1_5/nolva_rosk1_5_pic_4.dll");
    EXPECT_EQ(getTreeLampPictureLedNum(4, 33), 11);
    EXPECT_EQ(getTreeLampPictureLedNum(11, 32), 41);
    // Equal addresses show that the list is returned by reference and not rebuilt for each call.
    EXPECT_EQ(&getTreeLampPictureList(33), &getTreeLampPictureList(33)) << "made once, shared";
}

}  // namespace
}  // namespace kelto

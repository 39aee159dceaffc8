/*
 * Checks how getWirelessProductColorRgbList turns the colours of the screen areas into one colour
 * per LED of a device. Most cases use numbered colours, where each source colour carries its own
 * number: indicesOf reads the numbers back from the result, so an expected list such as {8, 8, 9,
 * 9} says which source colour each LED got. In these cases the top list counts from 0, rightBottom
 * from 100, left from 140 and leftBottom from 160. The tree lamp tests add the mode of the frame
 * and a picture index supplied by a fake reader.
 */
#include "core/ProductModelFactory.h"
#include "core/TreeLampSelectionReader.h"
#include "core/WirelessProductColors.h"
#include "support/NumberedColors.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <map>

namespace kelto {
namespace {

using test::indexRange;
using test::indicesOf;
using test::numberedAreas;
using test::numberedColors;
using Indices = std::vector<int>;

const ColorRgbModel kBlack(0, 0, 0);
const ColorRgbModel kRed(255, 0, 0);

// Creates a device through the product factory and gives it the type id as its pid too. The
// callers set the remaining fields they depend on.
std::shared_ptr<SubDeviceModel> subDevice(int typeId) {
    auto device = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(typeId));
    EXPECT_NE(device, nullptr) << typeId;
    device->pid = typeId;
    return device;
}

// A per-LED device of type 14 (left area reversed by default: switched off
// here unless a case asks for it).
std::shared_ptr<SubDeviceModel> perLedDevice(int areaIndex, int leds) {
    auto device = subDevice(14);
    device->isLeftAreaReversed = false;
    device->areaIndex = areaIndex;
    device->allLightNum = leds;
    return device;
}

// A single-colour device of type 4.
std::shared_ptr<SubDeviceModel> singleColorDevice(int areaIndex, int leds) {
    auto device = subDevice(4);
    device->areaIndex = areaIndex;
    device->allLightNum = leds;
    return device;
}

// Stands in for the stored picture choice of a tree lamp: a test fills the map by MAC key, and a
// lamp that is not listed has no picture.
class FakeTreeLampReader final : public TreeLampSelectionReader {
public:
    std::optional<int> selectedPictureIndex(const QString& macKey) override {
        const auto it = indices.find(macKey);
        return it == indices.end() ? std::nullopt : std::optional<int>(it->second);
    }
    std::map<QString, int> indices;
};

TEST(WirelessProductColorsTest, SingleColourDeviceTakesTheDominantColourOfItsArea) {
    test::TestContext env;
    AreaColorModel model;
    model.topLightList = ColorRgbList(12, kBlack);
    // The second third is 4..7; its centre (6) is black, so the full red at 7
    // wins (2.2 against 1.5).
    model.topLightList[7] = kRed;
    model.topLightList[3] = ColorRgbModel(0, 255, 0);  // in the first third: not looked at

    // Area index 3 is the middle third of the top list. A single-colour device shows one colour
    // for the area, repeated for each of its 5 LEDs.
    EXPECT_EQ(getWirelessProductColorRgbList(*singleColorDevice(3, 5), model),
              ColorRgbList(5, kRed));
}

TEST(WirelessProductColorsTest, PerLedDeviceTakesItsAreaColoursResampled) {
    test::TestContext env;
    struct Case {
        const char* name;
        int areaIndex;
        int topSize;
        int leds;
        Indices expected;
    };
    // Area indexes 2, 3 and 4 are the thirds of the top list, 0 is rightBottom. With 12 colours
    // for 5 LEDs the step is 2.4, and the positions 0, 2.4, 4.8, 7.2 and 9.6 round to 0, 2, 5, 7
    // and 10. A top list of 2 cannot be cut in three, so the first two thirds take all of it and
    // the last takes nothing.
    const Case cases[] = {
        {"last third of 12 to 8 LEDs: each twice", 4, 12, 8, {8, 8, 9, 9, 10, 10, 11, 11}},
        {"first third of a top list of 2: the whole list", 2, 2, 4, {0, 0, 1, 1}},
        {"middle third of a top list of 2: the whole list", 3, 2, 4, {0, 0, 1, 1}},
        {"last third of a top list of 2: nothing", 4, 2, 4, {}},
        {"rightBottom 12 to 5 at real positions", 0, 12, 5, {100, 102, 105, 107, 110}},
        {"not placed: nothing", kUnplacedAreaIndex, 12, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(indicesOf(getWirelessProductColorRgbList(*perLedDevice(c.areaIndex, c.leds),
                                                           numberedAreas(c.topSize))),
                  c.expected);
    }
}

TEST(WirelessProductColorsTest, UnplacedSingleColourDeviceIsBlack) {
    test::TestContext env;
    // Unlike a per-LED device, which gets an empty list when it is not placed, a single-colour
    // device keeps its LED count and turns black.
    EXPECT_EQ(
        getWirelessProductColorRgbList(*singleColorDevice(kUnplacedAreaIndex, 5), numberedAreas()),
        ColorRgbList(5, kBlack));
    EXPECT_EQ(getWirelessProductColorRgbList(*singleColorDevice(1, 3), AreaColorModel()),
              ColorRgbList(3, kBlack))
        << "an empty area has no colour";
}

TEST(WirelessProductColorsTest, TwoSegmentDeviceJoinsItsSegments) {
    test::TestContext env;
    // Stretching 4 colours over 10 LEDs gives each colour two LEDs, and the two left over go to
    // the first and the last colour.
    const Indices left{140, 140, 140, 141, 141, 142, 142, 143, 143, 143};
    const Indices leftReversed{143, 143, 143, 142, 142, 141, 141, 140, 140, 140};
    // Here 12 colours shrink to 10 LEDs with a step of 1.2: 2.4 rounds to 2 and 3.6 to 4, so 103
    // is skipped, and 109 likewise.
    const Indices rightBottom{100, 101, 102, 104, 105, 106, 107, 108, 110, 111};
    struct Case {
        const char* name;
        bool reversed;
        std::vector<int> areaIndexList;
        int segmentCount;
        std::vector<int> segmentLedCounts;
        std::vector<Indices> expected;
    };
    // The number of segments shown is the smallest of segmentCount, the area list and the LED
    // count list. The last case has counts of 3, 1 and 3 and so shows one segment.
    const Case cases[] = {
        {"left then rightBottom", false, {5, 0}, 2, {10, 10}, {left, rightBottom}},
        {"left reversed", true, {5, 0}, 2, {10, 10}, {leftReversed, rightBottom}},
        {"only the segments below segmentCount", false, {5, 0}, 1, {10, 10}, {left}},
        // Lists from the device may be shorter than the counts that index them.
        {"fewer LED counts than areas", false, {5, 0}, 2, {10}, {left}},
        {"fewer areas than segmentCount", false, {0}, 3, {10, 10, 10}, {rightBottom}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto device = subDevice(15);
        device->isLeftAreaReversed = c.reversed;
        device->areaIndexList = c.areaIndexList;
        device->segmentCount = c.segmentCount;
        device->segmentLedCounts = c.segmentLedCounts;
        Indices expected;
        // The device returns one flat list, so the expected segments are joined in their order.
        for (const Indices& segment : c.expected) {
            expected.insert(expected.end(), segment.begin(), segment.end());
        }
        EXPECT_EQ(indicesOf(getWirelessProductColorRgbList(*device, numberedAreas())), expected);
    }

    SCOPED_TRACE("single-colour segments");
    auto device = subDevice(15);
    device->isPerLedColor = false;
    // Each segment is coloured on its own: two LEDs with the colour of area 7, then three black
    // ones, because 255 yields no area.
    device->areaIndexList = {7, 255};
    device->segmentLedCounts = {2, 3};
    EXPECT_EQ(getWirelessProductColorRgbList(*device, numberedAreas()),
              (ColorRgbList{{180, 0, 0}, {180, 0, 0}, kBlack, kBlack, kBlack}));
}

TEST(WirelessProductColorsTest, TreeLampShowsTheWholeStripInEffectAndColourModes) {
    test::TestContext env;
    auto lamp = subDevice(33);  // 18 LEDs
    // Left without a place on purpose: a result that is not empty can then only come from the
    // whole strip, not from an area.
    lamp->areaIndex = kUnplacedAreaIndex;
    AreaColorModel model = numberedAreas(2);
    const ColorRgbList strip = model.getProductColorRgbList();
    ASSERT_EQ(strip.size(), 23u);

    // 23 colours to 18 LEDs: a stride of 1 from the first.
    const ColorRgbList expected(strip.begin(), strip.begin() + 18);
    const std::pair<ModeKey, bool> wholeStripFrames[] = {
        {ModeKey::color, false},
        {ModeKey::scene, false},
        {ModeKey::music, false},
        {ModeKey::null, true},  // the lights-off frame
    };
    for (const auto& [mode, isTurnOff] : wholeStripFrames) {
        SCOPED_TRACE(isTurnOff ? "TurnOff" : modeKeyName(mode).data());
        // The model is reused, so mode and lights-off flag are both set in each round. The null
        // mode takes the whole strip only together with isTurnOff.
        model.modeKey = mode;
        model.isTurnOff = isTurnOff;
        EXPECT_EQ(getWirelessProductColorRgbList(*lamp, model), expected);
    }

    SCOPED_TRACE("screen frames follow the area index");
    model.modeKey = ModeKey::null;
    model.isTurnOff = false;
    // The same null mode without the lights-off flag goes by the area, and an unplaced lamp has
    // none.
    EXPECT_TRUE(getWirelessProductColorRgbList(*lamp, model).empty());
    lamp->areaIndex = 6;
    // The two leftBottom colours are spread over 18 LEDs, nine each.
    Indices leftBottom(9, 160);
    leftBottom.insert(leftBottom.end(), 9, 161);
    EXPECT_EQ(indicesOf(getWirelessProductColorRgbList(*lamp, model)), leftBottom);
}

TEST(WirelessProductColorsTest, TreeLampLedCountFollowsItsStoredPicture) {
    test::TestContext env;
    auto reader = std::make_unique<FakeTreeLampReader>();
    auto lamp = subDevice(33);
    lamp->mac = {1, 2, 3, 4, 5, 6};
    // Has to be filled before the reader is moved into the context, as the test gives up its
    // pointer there.
    reader->indices[lamp->getMacKey()] = 4;  // 11 LEDs
    env.context().setService<TreeLampSelectionReader>(std::move(reader));

    AreaColorModel model = numberedAreas();
    // Colour mode uses the whole strip, so the size of the result is the LED count of the lamp: 11
    // for the stored picture instead of the 18 in the test above.
    model.modeKey = ModeKey::color;
    EXPECT_EQ(getWirelessProductColorRgbList(*lamp, model).size(), 11u);
    EXPECT_FALSE(isTreeLampProduct(*subDevice(14)));
    EXPECT_TRUE(isTreeLampProduct(*lamp));
}

}  // namespace
}  // namespace kelto

/*
 * Checks how sub-devices are packed into wireless colour frames, how colours are dealt out to them
 * and which bytes result. Grouping splits a device list into frames by size, slicing or area
 * lookup picks the colours for a group in its order, and the frame builder then applies lamp
 * switches and correction while writing. Each stage is tested alone with small hand-made lists, so
 * the expected groups and bytes can be worked out by hand.
 */
#include "core/ErrorLogHandler.h"
#include "core/ProductModelFactory.h"
#include "core/config/DeviceConfigStores.h"
#include "device/WirelessColorFrames.h"
#include "support/FrameHex.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

using namespace kelto;

namespace {

// The type id must be one for which the factory creates a SubDeviceModel. The index also goes into
// the last MAC number and the name, so devices with different indexes stay distinct.
std::shared_ptr<SubDeviceModel> subDevice(int typeId, int deviceIndex, int leds) {
    auto model = std::dynamic_pointer_cast<SubDeviceModel>(createProductModel(typeId));
    EXPECT_NE(model, nullptr);
    model->pid = typeId;
    model->deviceIndex = deviceIndex;
    model->allLightNum = leds;
    model->mac = {1, 2, 3, 4, 5, deviceIndex};
    model->productName = QStringLiteral("Lamp%1").arg(deviceIndex);
    return model;
}

std::vector<std::vector<int>> ledCounts(const SubDeviceGrouping& grouping) {
    std::vector<std::vector<int>> out;
    for (const SubDeviceGroup& group : grouping.groups()) {
        std::vector<int> counts;
        for (const auto& member : group.members) {
            counts.push_back(member->allLightNum);
        }
        out.push_back(counts);
    }
    return out;
}

// A device's index is its position in the counts, so the second count belongs to the one named
// Lamp1.
SubDeviceModelList withCounts(const std::vector<int>& counts) {
    SubDeviceModelList list;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        list.push_back(subDevice(14, static_cast<int>(k), counts[k]));
    }
    return list;
}

// Red equals the position in the list, so a wrong slice or order shows at once: entry 3 is (3,
// 103, 200).
ColorRgbList numbered(int count) {
    ColorRgbList colours;
    for (int k = 0; k < count; ++k) {
        colours.emplace_back(k, 100 + k, 200);
    }
    return colours;
}

}  // namespace

TEST(WirelessColorFramesTest, PacksLargestFirstIntoTheTightestFrame) {
    test::TestContext context;
    struct Case {
        std::vector<int> counts;
        std::vector<std::vector<int>> groups;
        std::vector<int> sizes;
    };
    // A device takes 2 bytes plus 3 per LED, and a frame holds at most 192. In the first case 36
    // LEDs take 110 bytes, and 30 need 92 more, which would make 202, so they open a second frame.
    // 25 LEDs (77 bytes) fit either and go where less room is left, giving 187. The last 16 (50
    // bytes) fit only the second, giving 142.
    const std::vector<Case> cases = {
        {{36, 30, 25, 16}, {{36, 25}, {30, 16}}, {187, 142}},
        // Equal room in both frames: the earlier frame takes the small one.
        {{36, 10, 36}, {{36, 10}, {36}}, {142, 110}},
        {{63, 1}, {{63}, {1}}, {191, 5}},
        {{}, {}, {}},
    };
    // Groups and sizes of one case must not leak into the next; the closing empty case expects
    // nothing left over.
    SubDeviceGrouping grouping;  // reused across cases, as the worker does
    for (const Case& c : cases) {
        groupSubDevices(withCounts(c.counts), grouping);
        EXPECT_EQ(ledCounts(grouping), c.groups);
        std::vector<int> sizes;
        for (const SubDeviceGroup& group : grouping.groups()) {
            sizes.push_back(group.size);
        }
        EXPECT_EQ(sizes, c.sizes);
        EXPECT_TRUE(grouping.tooLarge().empty());
    }
}

TEST(WirelessColorFramesTest, ASubDeviceTooLargeIsLoggedOnceAndLeftOut) {
    test::TestContext context;
    ErrorLogHandler handler;
    handler.init(QStringLiteral("DeviceCommunicateThread"));
    // 64 LEDs need 2 + 192 = 194 bytes, more than even an empty frame takes. The other two need 62
    // + 32 = 94 and share one.
    const SubDeviceModelList list = withCounts({20, 64, 10});
    SubDeviceGrouping grouping;
    OversizeErrorLog log;
    // Grouping finds the oversized device anew in each pass, yet tooLarge() ends with one entry
    // and the log with one line. The log object has to live across the updates to know what it has
    // already reported.
    for (int update = 0; update < 3; ++update) {
        groupSubDevices(list, grouping);
        log.report(grouping);
    }
    EXPECT_EQ(ledCounts(grouping), (std::vector<std::vector<int>>{{20, 10}}));
    ASSERT_EQ(grouping.tooLarge().size(), 1u);
    EXPECT_EQ(grouping.tooLarge()[0].second, 194);
    EXPECT_EQ(context.errorLogEntryCount(), 1);
    EXPECT_TRUE(QString::fromUtf8(context.errorLog())
                    .contains(QStringLiteral("产品 Lamp1 的计算大小 194 超过最大限制 192")));
}

TEST(WirelessColorFramesTest, FrameCarriesIndexCountAndColoursWhileTheyLast) {
    test::TestContext context;
    const SubDeviceModelList group = {subDevice(14, 7, 2), subDevice(14, 9, 3)};
    DeviceLightModel model;
    model.isColorCorrection = false;
    // The length byte 14 (hex) is 20: one byte for the device count, 2 + 6 for device 7 and 2 + 9
    // for device 9. With a single colour it falls to 1 + 2 + 3 + 2 = 8.
    EXPECT_EQ(test::spacedHex(buildWirelessColorFrame(group, numbered(5), model)),
              "AA 55 01 00 14 02 07 02 00 64 C8 01 65 C8 09 03 02 66 C8 03 67 C8 04 68 C8 0D 0A");
    // Colours run out: the count byte stays, the length counts what was written.
    EXPECT_EQ(test::spacedHex(buildWirelessColorFrame(group, numbered(1), model)),
              "AA 55 01 00 08 02 07 02 00 64 C8 09 03 0D 0A");
}

TEST(WirelessColorFramesTest, SlicesFollowTheManagersWholeList) {
    test::TestContext context;
    const SubDeviceModelList all = {subDevice(14, 0, 3), subDevice(14, 1, 2), subDevice(14, 2, 4)};
    const ColorRgbList colours = numbered(9);

    ColorRgbList out;
    // Offsets come from the whole list, not from the group: device 0 owns colours 0 to 2, device 1
    // owns 3 and 4, device 2 owns 5 to 8. The output follows the group, so device 2's colours come
    // first.
    sliceGroupColors({all[2], all[1]}, all, colours, out);
    EXPECT_EQ(out, (ColorRgbList{colours[5], colours[6], colours[7], colours[8], colours[3],
                                 colours[4]}));

    // Too few colours: the first device is served, the next stretched, the last gets none.
    out.clear();
    // Device 0 uses colours 0 to 2. Device 1 finds only colour 3 and repeats it for its second
    // LED. Device 2 would start at 5, past the end.
    sliceGroupColors(all, all, numbered(4), out);
    const ColorRgbList shortList = numbered(4);
    EXPECT_EQ(out,
              (ColorRgbList{shortList[0], shortList[1], shortList[2], shortList[3], shortList[3]}));

    // A sub-device that the manager does not list adds nothing.
    out.clear();
    sliceGroupColors({subDevice(14, 5, 2)}, all, colours, out);
    EXPECT_TRUE(out.empty());
}

TEST(WirelessColorFramesTest, SpotLampLedsFollowTheirSwitches) {
    test::TestContext context;
    auto spot = subDevice(4, 3, 3);
    // LED 0 is the spot, and LEDs 1 and 2 are ambient.
    spot->spotLedCount = 1;
    context.writeUserFile(
        QStringLiteral("subdeviceConfig.json"),
        QByteArray(R"({"subdevice": [{"subdeviceId": ")") + spot->getMacKey().toUtf8() +
            R"(", "nikeName": "", "colorRgbList": [], "isSpotSwitch": false, "isAmbientSwitch": true}]})");
    SubdeviceConfigFileProxy store(context.context());
    // The record has to be loaded before the frame is built, since the builder looks up the
    // switches in the store by the lamp's MAC key.
    store.refreshIfChanged();

    DeviceLightModel model;
    model.isColorCorrection = false;
    const ColorRgbList colours(3, ColorRgbModel(200, 100, 50));
    const QByteArray frame = buildWirelessColorFrame({spot}, colours, model, &store);
    EXPECT_EQ(test::spacedHex(frame), "AA 55 01 00 0C 01 03 03 00 00 00 C8 64 32 C8 64 32 0D 0A");
    EXPECT_FALSE(spot->isSpotSwitch);

    // The page switches the spot on: the next refresh sees the changed file.
    context.writeUserFile(QStringLiteral("subdeviceConfig.json"),
                          QByteArray(R"({"subdevice": [{"subdeviceId": ")") +
                              spot->getMacKey().toUtf8() +
                              R"(", "isSpotSwitch": true, "isAmbientSwitch": false}]})");
    store.refreshIfChanged();
    // The returned frame is not needed: building it is what copies the stored switches onto the
    // model.
    buildWirelessColorFrame({spot}, colours, model, &store);
    EXPECT_TRUE(spot->isSpotSwitch);
    EXPECT_FALSE(spot->isAmbientSwitch);

    // Spot on, ambient off: LED 0 lit but desaturated, the others black.
    spot->isSpotSwitch = true;
    spot->isAmbientSwitch = false;
    // Without a store the model's own flags decide.
    const QByteArray noRecord = buildWirelessColorFrame({spot}, colours, model);
    ColorRgbModel led0 = colours[0];
    // Scaling the saturation of (200, 100, 50) from 0.75 to 0.6 keeps red at 200 and lifts green
    // to about 120, which is why green must no longer be 100.
    withSaturation(led0, colorRgbToHsv(led0).saturation * 0.8);
    // Colour data starts at byte 8, after the header, length, device count, device index and LED
    // count. The cast is needed because a plain char may be signed, and 200 would then compare as
    // negative.
    EXPECT_EQ(static_cast<std::uint8_t>(noRecord[8]), led0.r);
    EXPECT_EQ(static_cast<std::uint8_t>(noRecord[9]), led0.g);
    EXPECT_NE(static_cast<std::uint8_t>(noRecord[9]), 100);
    EXPECT_EQ(test::spacedHex(noRecord.mid(11, 6)), "00 00 00 00 00 00");
}

TEST(WirelessColorFramesTest, CorrectionAppliesToLitLedsUnlessBypassed) {
    test::TestContext context;
    auto spot = subDevice(4, 1, 2);
    spot->spotLedCount = 1;
    spot->isSpotSwitch = false;
    // Halving makes the corrector's effect easy to read: 100 becomes 50, which is 32 in hex.
    const LedColorCorrector halve = [](const ColorRgbModel& c, const DeviceLightModel&,
                                       const ProductModel&) {
        return ColorRgbModel(c.r / 2, c.g / 2, c.b / 2);
    };
    DeviceLightModel model;
    const ColorRgbList colours(2, ColorRgbModel(100, 100, 100));
    EXPECT_EQ(test::spacedHex(buildWirelessColorFrame({spot}, colours, model, nullptr, halve)),
              "AA 55 01 00 09 01 01 02 00 00 00 32 32 32 0D 0A");
    // Bypassing skips the corrector, so the lit LED keeps 100 (64 in hex), but the switched-off
    // spot stays black.
    model.isBypassProcessing = true;
    EXPECT_EQ(test::spacedHex(buildWirelessColorFrame({spot}, colours, model, nullptr, halve)),
              "AA 55 01 00 09 01 01 02 00 00 00 64 64 64 0D 0A");
}

TEST(WirelessColorFramesTest, AreaColoursFollowTheGroupOrder) {
    test::TestContext context;
    AreaColorModel area;
    area.rightLightList = ColorRgbList(3, ColorRgbModel(200, 0, 0));
    area.leftLightList = ColorRgbList(3, ColorRgbModel(0, 200, 0));
    auto left = subDevice(14, 1, 3);
    left->areaIndex = 5;
    auto right = subDevice(14, 2, 2);
    right->areaIndex = 1;
    ColorRgbList out;
    // The right lamp comes first in the group although it has the higher device index. It takes
    // two of the three red entries, as many as it has LEDs, and the left lamp then takes three
    // green ones.
    groupAreaColors(area, {right, left}, out);
    ColorRgbList expected(2, ColorRgbModel(200, 0, 0));
    expected.insert(expected.end(), 3, ColorRgbModel(0, 200, 0));
    EXPECT_EQ(out, expected);
}

/*
 * Checks the readers that turn reply frames into typed records: LED and manager identification,
 * scan results, device lists, MAC replies and result codes. The frames are literal hex, with the
 * payload starting at offset 5 after header, code and length. Readers of single replies return
 * nothing when the payload is too short, while the list readers return the complete records they
 * find.
 */
#include "device/DeviceReplies.h"

#include "support/FrameHex.h"

#include <gtest/gtest.h>

#include <string>

namespace kelto {
namespace {

using test::hexFrame;

// pid 20, direction 7 (leftTop), company 0, LED kind 0 (rgbw), rates 100 90
// 80 %, reversed, LEDs left-bottom 5, right-bottom 4, right 3, top 12, left 2.
const std::string kLedReply = "AA 55 00 00 0D 14 07 00 00 64 5A 50 01 05 04 03 0C 02 0D 0A";

// The five LED counts differ from one another, so two swapped offsets would show. They follow the
// reversal byte at offset 12 in the order left-bottom, right-bottom, right, top, left, with right
// before top.
TEST(DeviceRepliesTest, LedIdentificationFieldsSitAtTheirOffsets) {
    const std::optional<LedIdentification> id = readLedIdentification(hexFrame(kLedReply));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->pid, 20);
    EXPECT_EQ(id->linkageDirectionEnum, LightEffectDirectionEnum::leftTop);
    EXPECT_EQ(id->company, CompanyEnum::common);
    EXPECT_EQ(id->ledKind, RgbwMultiLight::rgbw);
    EXPECT_DOUBLE_EQ(id->redRate, 1.0);
    EXPECT_DOUBLE_EQ(id->greenRate, 0.9);
    EXPECT_DOUBLE_EQ(id->blueRate, 0.8);
    EXPECT_TRUE(id->isReversal);
    EXPECT_EQ(id->leftBottomLightNum, 5);
    EXPECT_EQ(id->rightBottomLightNum, 4);
    EXPECT_EQ(id->rightLightNum, 3);
    EXPECT_EQ(id->topLightNum, 12);
    EXPECT_EQ(id->leftLightNum, 2);
    EXPECT_EQ(readIdentifiedTypeId(hexFrame(kLedReply)), 20);
}

// Rows with known values stand beside unknown ones to mark the borders: direction 33 still has a
// name, while 34 falls back to all. An unknown LED kind becomes rgb although 0 means rgbw, so the
// fallback is not simply the zero value. For the reversal byte, 2 and FF do not count as true.
TEST(DeviceRepliesTest, IdentificationBytesThatNameNoValueFallBack) {
    const struct {
        int offset;
        int value;
        const char* what;
    } cases[] = {
        {6, 40, "direction all"},
        {6, 31, "direction leftOrderRightReversal"},
        {6, 33, "direction bottomReversal"},
        {6, 34, "direction all"},
        {7, 5, "company common"},
        {7, 1, "company quinVeld"},
        {8, 7, "LED kind rgb"},
        {8, 2, "LED kind rgbcw_1"},
        {12, 2, "not reversed"},
        {12, 0xFF, "not reversed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row patches one byte in a fresh copy, so the length still fits and no earlier row
        // has an influence.
        FrameData reply = hexFrame(kLedReply);
        reply[static_cast<std::size_t>(c.offset)] = static_cast<std::uint8_t>(c.value);
        const std::optional<LedIdentification> id = readLedIdentification(reply);
        ASSERT_TRUE(id);
        const std::string text = c.what;
        if (c.offset == 6) {
            EXPECT_EQ("direction " + std::string(valueName(id->linkageDirectionEnum)), text);
        } else if (c.offset == 7) {
            EXPECT_EQ("company " + std::string(valueName(id->company)), text);
        } else if (c.offset == 8) {
            EXPECT_EQ("LED kind " + std::string(valueName(id->ledKind)), text);
        } else {
            EXPECT_FALSE(id->isReversal);
        }
    }
}

TEST(DeviceRepliesTest, FieldsOutsideThePayloadAreNotRead) {
    // Twelve payload bytes: the left count would be the trailer's 0D.
    EXPECT_FALSE(readLedIdentification(
        hexFrame("AA 55 00 00 0C 14 07 00 00 64 5A 50 01 05 04 03 0C 0D 0A")));
    // A length that promises more than the frame holds.
    EXPECT_FALSE(readLedIdentification(hexFrame("AA 55 00 00 0D 14 07 00 00 64 5A 50 01 05")));
    EXPECT_FALSE(readIdentifiedTypeId(hexFrame("AA 55 00 00 00 0D 0A")));
    EXPECT_FALSE(readIdentifiedTypeId(hexFrame("AA 55")));

    // The company sits at offset 6 here, one byte earlier than in the LED reply. With a single
    // payload byte that offset would hold the trailer's 0D, so nothing is returned.
    EXPECT_EQ(readManagerCompany(hexFrame("AA 55 00 00 02 0A 01 0D 0A")), CompanyEnum::quinVeld);
    EXPECT_EQ(readManagerCompany(hexFrame("AA 55 00 00 02 0A 09 0D 0A")), CompanyEnum::common);
    EXPECT_FALSE(readManagerCompany(hexFrame("AA 55 00 00 01 0A 0D 0A")));
}

// The second payload byte is the record count, and each record takes eight bytes: pid, index and
// six for the MAC. Two records therefore need 2 + 2 * 8 = 18 bytes, the 0x12 in the length. A
// payload of one byte has no count and gives an empty list.
TEST(DeviceRepliesTest, ScanResultRecords) {
    const std::vector<ScanRecord> records = readScanResult(
        hexFrame("AA 55 03 00 12 00 02 0E 02 12 34 00 FF 07 09 20 05 01 02 03 04 05 06 0D 0A"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].pid, 14);
    EXPECT_EQ(records[0].deviceIndex, 2);
    EXPECT_EQ(records[0].mac, (MacAddress{0x12, 0x34, 0x00, 0xFF, 0x07, 0x09}));
    EXPECT_EQ(records[1].pid, 32);
    EXPECT_EQ(records[1].deviceIndex, 5);
    EXPECT_EQ(records[1].mac, (MacAddress{1, 2, 3, 4, 5, 6}));

    // Three announced, one and a half present: only the whole one is read.
    EXPECT_EQ(
        readScanResult(hexFrame("AA 55 03 00 0D 00 03 0E 02 12 34 00 FF 07 09 20 05 01 0D 0A"))
            .size(),
        1u);
    EXPECT_TRUE(readScanResult(hexFrame("AA 55 03 00 01 00 0D 0A")).empty());
}

// The count is the first payload byte here, and a record takes six bytes, so two need 1 + 2 * 6 =
// 13, or 0D. The battery level is the fifth byte of a record: 0x29 is 41. An area of FF is passed
// on as 255.
TEST(DeviceRepliesTest, DeviceListRecords) {
    const std::vector<DeviceListRecord> records =
        readDeviceList(hexFrame("AA 55 04 00 0D 02 0E 02 FF 00 29 00 20 05 03 00 50 00 0D 0A"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].pid, 14);
    EXPECT_EQ(records[0].deviceIndex, 2);
    EXPECT_EQ(records[0].areaIndex, 255);
    EXPECT_EQ(records[0].batteryLevel, 41);
    EXPECT_EQ(records[1].pid, 32);
    EXPECT_EQ(records[1].areaIndex, 3);
    EXPECT_EQ(records[1].batteryLevel, 80);

    // Ten payload bytes hold the count, one whole record and three bytes of the next, so the
    // announced two shrink to one.
    EXPECT_EQ(readDeviceList(hexFrame("AA 55 04 00 0A 02 0E 02 FF 00 29 00 20 05 03 0D 0A")).size(),
              1u);
    EXPECT_TRUE(readDeviceList(hexFrame("AA 55 04 00 01 00 0D 0A")).empty());
}

TEST(DeviceRepliesTest, MacReplyAndResultReport) {
    const std::optional<MacReply> mac =
        readMacReply(hexFrame("AA 55 07 00 07 02 12 34 00 FF 07 09 0D 0A"));
    ASSERT_TRUE(mac);
    EXPECT_EQ(mac->deviceIndex, 2);
    EXPECT_EQ(mac->mac, (MacAddress{0x12, 0x34, 0x00, 0xFF, 0x07, 0x09}));
    // With only six payload bytes the last MAC byte would come from the trailer, so the reply is
    // refused.
    EXPECT_FALSE(readMacReply(hexFrame("AA 55 07 00 06 02 12 34 00 FF 07 0D 0A"))) << "13 bytes";

    EXPECT_EQ(readResultCode(hexFrame("AA 55 02 00 01 07 0D 0A")), 7);
    // A missing code stays distinct from code 0, because an empty payload gives no value at all.
    EXPECT_FALSE(readResultCode(hexFrame("AA 55 02 00 00 0D 0A")));
}

}  // namespace
}  // namespace kelto

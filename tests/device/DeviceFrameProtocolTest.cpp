/*
 * Pins the byte format shared with the device: AA 55, a command code, a two-byte length, the
 * payload, then 0D 0A. The builders are compared with literal frames, validateFrame is tried on
 * damaged envelopes, and splitFrames cuts a read chunk into separate frames by their length
 * fields. The remaining tests cover the MAC length check and the quick test for colour frames.
 * Everything works on bytes in memory, without a port.
 */
#include "device/DeviceFrameProtocol.h"

#include "support/FrameHex.h"

#include <gtest/gtest.h>

#include <string>

namespace kelto {
namespace {

using test::hexBytes;
using test::hexFrame;
using test::spacedHex;

// The MAC contains 00 and FF so that neither value can be lost or treated as an end mark.
// Unbinding all drops the given index and MAC: its payload is 01 and six FF bytes, seven in all,
// while unbinding one sends 00, the index and the MAC, eight in all. Arguments are cut to a byte,
// so 256 becomes 00 and 300 becomes 2C.
TEST(DeviceFrameProtocolTest, CommandBuildersGiveTheExactFrames) {
    const MacAddress mac{0x12, 0x34, 0x00, 0xFF, 0x07, 0x09};
    const struct {
        const char* name;
        QByteArray built;
        const char* expected;
    } cases[] = {
        {"identify", buildIdentifyFrame(), "AA 55 00 00 00 0D 0A"},
        {"scan", buildScanFrame(), "AA 55 03 00 00 0D 0A"},
        {"device list", buildQueryDeviceListFrame(), "AA 55 04 00 00 0D 0A"},
        {"change area", buildChangeAreaFrame(2, 7, mac),
         "AA 55 05 00 08 02 07 12 34 00 FF 07 09 0D 0A"},
        {"unbind all", buildUnbindFrame(true, 9, mac), "AA 55 06 00 07 01 FF FF FF FF FF FF 0D 0A"},
        {"unbind one", buildUnbindFrame(false, 3, mac),
         "AA 55 06 00 08 00 03 12 34 00 FF 07 09 0D 0A"},
        {"query mac", buildQueryMacFrame(5), "AA 55 07 00 01 05 0D 0A"},
        {"dynamic lighting on", buildWin11DlFrame(true), "AA 55 0B 00 01 02 0D 0A"},
        {"dynamic lighting off", buildWin11DlFrame(false), "AA 55 0B 00 01 01 0D 0A"},
        {"led number", buildLedNumberFrame(3, 41), "AA 55 0C 00 02 03 29 0D 0A"},
        {"values keep their low byte", buildLedNumberFrame(256, 300), "AA 55 0C 00 02 00 2C 0D 0A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spacedHex(c.built), c.expected);
    }
}

// 300 is 0x012C, so the length bytes must read 01 2C; a value below 256 would not reveal swapped
// bytes. The envelope adds seven bytes, which gives 307. One byte above the limit yields an empty
// array rather than a shortened frame.
TEST(DeviceFrameProtocolTest, FrameLengthIsBigEndianAndOversizePayloadsAreRefused) {
    const std::vector<std::uint8_t> payload(300, 0xAA);
    const QByteArray built = buildFrame(frame::kColour, std::span<const std::uint8_t>(payload));
    ASSERT_EQ(built.size(), 307);
    EXPECT_EQ(spacedHex(built.left(5)), "AA 55 01 01 2C");
    EXPECT_EQ(spacedHex(built.right(2)), "0D 0A");
    EXPECT_EQ(validateFrame(frameView(built)), frame::kColour);

    const std::vector<std::uint8_t> tooLong(frame::kMaxPayloadBytes + 1, 0);
    EXPECT_TRUE(buildFrame(frame::kColour, std::span<const std::uint8_t>(tooLong)).isEmpty());
}

// The result is the command code or -1. Code 0 is a valid answer, so callers must compare with -1
// and not test for zero. The trailer is looked for where the length puts it: with one payload byte
// it starts at offset 6, which is why a 0D in the payload does no harm and an extra byte at the
// end goes unnoticed.
TEST(DeviceFrameProtocolTest, ValidateFrame) {
    const struct {
        const char* bytes;
        int expected;
    } cases[] = {
        {"AA 55 00 00 00 0D 0A", 0},
        {"AA 55 00 00 00 0D 0B", -1},       // wrong trailer
        {"AB 55 00 00 00 0D 0A", -1},       // wrong header
        {"AA 56 00 00 00 0D 0A", -1},       // wrong header
        {"AA 55 00 00 00", -1},             // five bytes
        {"", -1},                           // nothing
        {"AA 55 07 00 01 05 0D 0A 99", 7},  // one byte too many: ignored
        {"AA 55 07 00 02 05 0D 0A", -1},    // length says one byte more than present
        {"AA 55 04 00 01 0D 0D 0A", 4},     // payload bytes may look like a trailer
        {"AA 55 FF 00 00 0D 0A", 255},      // any code passes the envelope check
        {"AA 55 00 FF FF 0D 0A", -1},       // huge length announced
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(validateFrame(hexFrame(c.bytes)), c.expected);
    }
}

// Chunks of four or five bytes come back whole, even without a valid header, so a returned piece
// still has to pass validateFrame. Longer chunks are cut by length: 00 02 means 2 + 7 = 9 bytes,
// and a search for the first 0D 0A would have stopped after seven. A header announcing 0x20
// payload bytes needs 39, so the ten-byte chunk gives nothing.
TEST(DeviceFrameProtocolTest, SplitFrames) {
    const char* identify = "AA 55 00 00 00 0D 0A";
    const char* deviceList = "AA 55 04 00 07 01 0E 02 FF 00 29 00 0D 0A";
    const char* mac = "AA 55 07 00 07 02 12 34 00 FF 07 09 0D 0A";
    const struct {
        const char* name;
        std::string chunk;
        std::vector<std::string> frames;
    } cases[] = {
        {"two identical replies give one", std::string(identify) + identify, {identify}},
        {"order of arrival is kept", std::string(identify) + deviceList, {identify, deviceList}},
        {"repeats dropped anywhere in the chunk",
         std::string(mac) + identify + mac + deviceList,
         {mac, identify, deviceList}},
        {"first header longer than the chunk gives nothing", "AA 55 04 00 20 01 02 03 0D 0A", {}},
        {"an unfinished last frame is dropped",
         std::string(identify) + "AA 55 04 00 07 01",
         {identify}},
        {"fewer than five bytes left are dropped",
         std::string(identify) + "AA 55 00 00",
         {identify}},
        {"a 4-byte chunk gives itself", "AA 55 00 00", {"AA 55 00 00"}},
        {"a 5-byte chunk gives itself", "01 02 03 04 05", {"01 02 03 04 05"}},
        {"frames are cut by length, not by content",
         "AA 55 01 00 02 0D 0A 0D 0A",
         {"AA 55 01 00 02 0D 0A 0D 0A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameData chunk = hexFrame(c.chunk);
        const FrameData before = chunk;
        std::vector<FrameData> expected;
        for (const std::string& f : c.frames) {
            expected.push_back(hexFrame(f));
        }
        EXPECT_EQ(splitFrames(chunk), expected);
        EXPECT_EQ(chunk, before) << "the input is not changed";
    }
}

// A list of the wrong size gives no address at all; it is neither padded nor cut to six.
TEST(DeviceFrameProtocolTest, AMacListNeedsSixValues) {
    const std::vector<int> six{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(macAddressOf(six), (MacAddress{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(macAddressOf(std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(macAddressOf(std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// Only the start of the frame counts: four bytes are enough, and neither length nor trailer is
// needed for a true result. It therefore does not replace validateFrame.
TEST(DeviceFrameProtocolTest, ColourFrameNeedsFourBytesAndCodeOne) {
    EXPECT_TRUE(isColourFrame(hexBytes("AA 55 01 00 03 01 02 03 0D 0A")));
    EXPECT_TRUE(isColourFrame(hexBytes("AA 55 01 00")));
    EXPECT_FALSE(isColourFrame(hexBytes("AA 55 01"))) << "three bytes are no colour frame";
    EXPECT_FALSE(isColourFrame(buildIdentifyFrame()));
    EXPECT_FALSE(isColourFrame(hexBytes("AA 54 01 00 00 0D 0A")));
}

}  // namespace
}  // namespace kelto

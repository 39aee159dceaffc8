#include "device/FrameAssembler.h"

#include "support/FrameHex.h"

#include <gtest/gtest.h>

#include <string>

namespace kelto {
namespace {

using test::hexFrame;

const std::string kIdentifyReply = "AA 55 00 00 0D 14 00 00 01 64 5A 50 00 06 06 06 0C 06 0D 0A";
const std::string kDeviceList = "AA 55 04 00 07 01 0E 02 FF 00 29 00 0D 0A";

// The port is read at most 255 bytes per poll, so a reply can be cut at a
// chunk boundary anywhere; every cut must give the reply once, whole.
TEST(FrameAssemblerTest, AReplyCutAnywhereIsJoinedWithTheNextChunk) {
    const FrameData whole = hexFrame("AA 55 00 00 00 0D 0A " + kIdentifyReply);
    for (std::size_t cut = 1; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        FrameAssembler assembler;
        const FrameData first(whole.begin(), whole.begin() + static_cast<long>(cut));
        const FrameData second(whole.begin() + static_cast<long>(cut), whole.end());
        std::vector<FrameData> frames = assembler.takeFrames(first);
        const std::vector<FrameData> rest = assembler.takeFrames(second);
        frames.insert(frames.end(), rest.begin(), rest.end());
        EXPECT_EQ(frames, (std::vector<FrameData>{hexFrame("AA 55 00 00 00 0D 0A"),
                                                  hexFrame(kIdentifyReply)}));
        EXPECT_TRUE(assembler.pendingTail().empty());
    }
}

// A scan result of 80 records (647 bytes) arrives as full reads of 255
// bytes until its end.
TEST(FrameAssemblerTest, AReplyLongerThanTwoChunksWaitsForAllOfThem) {
    std::string list = "AA 55 03 02 82 00 50";  // 642 payload bytes
    for (int i = 0; i < 640; ++i) {
        list += " 07";
    }
    list += " 0D 0A";
    const FrameData whole = hexFrame(list);
    const FrameView bytes(whole);
    FrameAssembler assembler;
    EXPECT_TRUE(assembler.takeFrames(bytes.first(100)).empty());
    EXPECT_TRUE(assembler.takeFrames(bytes.subspan(100, 255)).empty());
    EXPECT_TRUE(assembler.takeFrames(bytes.subspan(355, 255)).empty());
    EXPECT_EQ(assembler.takeFrames(bytes.subspan(610)), std::vector<FrameData>{whole});
}

// One corrupted length field, then one device list per poll: the next
// poll's list is read, whether the length announces more than any reply
// the host reads or a length a reply could have.
TEST(FrameAssemblerTest, ACorruptedLengthCostsOnlyThePollThatBroughtIt) {
    const struct {
        const char* badChunk;
        const char* what;
    } cases[] = {
        {"AA 55 04 F0 0D 01 02", "61,460 bytes announced"},
        {"AA 55 04 F0", "cut before its length"},
        {"AA 55 04 01 00 01 02", "263 bytes announced"},
        {"AA 55 03 07 FA 00 FF", "the longest scan result announced"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameAssembler assembler;
        EXPECT_TRUE(assembler.takeFrames(hexFrame(c.badChunk)).empty());
        EXPECT_LT(assembler.pendingTail().size(),
                  static_cast<std::size_t>(frame::kLongestReplyBytes));
        for (int poll = 1; poll <= 3; ++poll) {
            EXPECT_EQ(assembler.takeFrames(hexFrame(kDeviceList)),
                      std::vector<FrameData>{hexFrame(kDeviceList)})
                << "poll " << poll;
        }
    }
}

// A tail is never longer than the longest reply the host reads, even while
// full reads keep coming.
TEST(FrameAssemblerTest, ATailIsBoundByTheLongestReply) {
    FrameAssembler assembler;
    EXPECT_TRUE(assembler.takeFrames(hexFrame("AA 55 03 07 FB 00")).empty());
    EXPECT_TRUE(assembler.pendingTail().empty()) << "one byte more than 255 scan records";

    EXPECT_TRUE(assembler.takeFrames(hexFrame("AA 55 03 07 FA 00")).empty());
    const FrameData full(static_cast<std::size_t>(frame::kMaxChunkBytes), 0x07);
    for (int poll = 1; poll <= 8; ++poll) {
        EXPECT_TRUE(assembler.takeFrames(full).empty());
        EXPECT_EQ(assembler.pendingTail().size(), 6u + 255u * static_cast<std::size_t>(poll))
            << "full reads continue it";
    }
    EXPECT_TRUE(assembler.takeFrames(full).empty());
    EXPECT_TRUE(assembler.pendingTail().empty()) << "its whole length came without a trailer";
}

TEST(FrameAssemblerTest, ATailThatTheNextChunkDoesNotContinueIsDropped) {
    FrameAssembler assembler;
    EXPECT_TRUE(assembler.takeFrames(hexFrame("AA 55 04 00 07 01 0E")).empty());
    EXPECT_EQ(assembler.pendingTail(), hexFrame("AA 55 04 00 07 01 0E"));
    // The joined bytes would end the frame without its trailer: the next
    // chunk stands on its own.
    EXPECT_EQ(assembler.takeFrames(hexFrame(kDeviceList)),
              std::vector<FrameData>{hexFrame(kDeviceList)});
    EXPECT_TRUE(assembler.pendingTail().empty());
}

TEST(FrameAssemblerTest, CompleteFramesStillComeOutWhenTheyFailValidation) {
    FrameAssembler assembler;
    // A whole frame with a broken trailer is a frame: validation then fails.
    EXPECT_EQ(assembler.takeFrames(hexFrame("AA 55 00 00 00 0D 0B")),
              std::vector<FrameData>{hexFrame("AA 55 00 00 00 0D 0B")});
    // A short chunk that cannot start a frame is its own (failing) frame.
    EXPECT_EQ(assembler.takeFrames(hexFrame("01 02 03")),
              std::vector<FrameData>{hexFrame("01 02 03")});
    EXPECT_TRUE(assembler.pendingTail().empty());
}

TEST(FrameAssemblerTest, BytesThatCannotStartAFrameAreNotKept) {
    FrameAssembler assembler;
    EXPECT_EQ(assembler.takeFrames(hexFrame(kDeviceList + " 12 34 56")),
              std::vector<FrameData>{hexFrame(kDeviceList)});
    EXPECT_TRUE(assembler.pendingTail().empty());
    EXPECT_TRUE(assembler.takeFrames({}).empty()) << "an empty chunk gives no frame";
}

// What a chunk brought that is no frame is handed out, so it can be counted;
// frames, kept tails and frames that will fail validation are not.
TEST(FrameAssemblerTest, TheBytesThrownAwayAreToldAsTheyCame) {
    const struct {
        const char* what;
        std::vector<std::string> chunks;  // the last one's drop is checked
        std::string dropped;
    } cases[] = {
        {"a reply", {kDeviceList}, ""},
        {"bytes after a reply", {kDeviceList + " 12 34 56"}, "12 34 56"},
        {"noise", {"12 34 56 78 9A BC DE F0 11 22"}, "12 34 56 78 9A BC DE F0 11 22"},
        {"a start announcing more than any reply",
         {"AA 55 04 F0 0D 01 02"},
         "AA 55 04 F0 0D 01 02"},
        {"a kept tail", {"AA 55 04 00 07 01 0E"}, ""},
        {"a kept tail the next chunk does not continue",
         {"AA 55 04 00 07 01 0E", kDeviceList},
         "AA 55 04 00 07 01 0E"},
        {"a short chunk that fails validation", {"01 02 03"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FrameAssembler assembler;
        for (const std::string& chunk : c.chunks) {
            assembler.takeFrames(hexFrame(chunk));
        }
        EXPECT_EQ(assembler.droppedBytes(), c.dropped.empty() ? FrameData{} : hexFrame(c.dropped));
    }
}

}  // namespace
}  // namespace kelto

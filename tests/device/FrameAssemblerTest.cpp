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

TEST(FrameAssemblerTest, AFrameLongerThanTwoChunksWaitsForAllOfThem) {
    std::string list = "AA 55 04 01 2D";  // 301 payload bytes
    for (int i = 0; i < 301; ++i) {
        list += " 07";
    }
    list += " 0D 0A";
    const FrameData whole = hexFrame(list);
    FrameAssembler assembler;
    EXPECT_TRUE(assembler.takeFrames(FrameView(whole).first(255)).empty());
    EXPECT_TRUE(assembler.takeFrames(FrameView(whole).subspan(255, 50)).empty());
    EXPECT_EQ(assembler.takeFrames(FrameView(whole).subspan(305)), std::vector<FrameData>{whole});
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

}  // namespace
}  // namespace kelto

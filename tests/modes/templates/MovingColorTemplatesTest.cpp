#include "modes/templates/MovingColorTemplates.h"
#include "support/EffectProducts.h"
#include "support/NumberedColors.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kelto {
namespace {

using test::indicesOf;
using test::numberedColors;

template <class Template>
std::unique_ptr<Template> made(const QString& product, ColorRgbList colors) {
    auto tmpl = std::make_unique<Template>(product);
    tmpl->orignRgbs = std::move(colors);
    tmpl->clear();
    tmpl->reset();
    return tmpl;
}

// The first and last lit segment of a frame, or {-1, -1} when it is dark.
std::pair<int, int> litSpan(const ColorRgbList& frame) {
    int first = -1;
    int last = -1;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (frame[i] != ColorRgbModel{}) {
            first = first < 0 ? static_cast<int>(i) : first;
            last = static_cast<int>(i);
        }
    }
    return {first, last};
}

std::size_t litCount(const ColorRgbList& frame) {
    return static_cast<std::size_t>(std::count_if(
        frame.begin(), frame.end(), [](const auto& c) { return c != ColorRgbModel{}; }));
}

ColorRgbList rotatedTowardEnd(ColorRgbList list) {
    std::rotate(list.begin(), list.end() - 1, list.end());
    return list;
}

TEST(MovingColorTemplatesTest, DynamicFlowStreamsANewColourInAtEachWrap) {
    test::TestContext context;
    auto tmpl =
        made<AllOneDynamicColorFlowTemplate>(test::registerSegmentTotal(4), numberedColors(3, 1));
    const std::vector<int> expected[] = {
        {2, 1, 1, 1}, {2, 2, 1, 1}, {2, 2, 2, 1}, {2, 2, 2, 2}, {3, 2, 2, 2}, {3, 3, 2, 2},
    };
    for (const auto& frame : expected) {
        ASSERT_NE(tmpl->nextFrame(), nullptr);
        EXPECT_EQ(indicesOf(tmpl->currentRgbs), frame);
    }
    // Music: the step is int(20 x percent) + 1.
    tmpl->count = 0;
    tmpl->frame(0.1);
    EXPECT_EQ(tmpl->count, 3);
    tmpl->orignRgbs.clear();
    EXPECT_EQ(tmpl->nextFrame(), nullptr);
}

TEST(MovingColorTemplatesTest, StaticFlowBuildsBlocksWithBlendsAndDriftsTowardTheEnd) {
    test::TestContext context;
    const ColorRgbModel a{240, 0, 0};
    const ColorRgbModel b{0, 240, 0};
    const ColorRgbModel c{0, 0, 240};
    auto tmpl = made<AllOneStaticColorFlowTemplate>(test::registerSegmentTotal(36), {a, b, c});
    ColorRgbList pattern;
    for (const auto& [color, blend] : {std::pair{a, lerp(a, b, 0.5)}, std::pair{b, lerp(b, c, 0.5)},
                                       std::pair{c, lerp(c, a, 0.5)}}) {
        pattern.insert(pattern.end(), 12, color);
        pattern.push_back(blend);
    }
    // Scene frames advance by 20 of 36: the pattern moves every second frame.
    ASSERT_NE(tmpl->nextFrame(), nullptr);
    EXPECT_EQ(tmpl->currentRgbs, pattern);
    tmpl->nextFrame();
    EXPECT_EQ(tmpl->currentRgbs, rotatedTowardEnd(pattern));
    tmpl->nextFrame();
    EXPECT_EQ(tmpl->currentRgbs, rotatedTowardEnd(pattern));

    // Fewer segments than colours: each colour and its blend, two entries per
    // segment.
    ColorRgbList tens;
    for (int i = 1; i <= 6; ++i) {
        tens.emplace_back(10 * i, 0, 0);
    }
    auto narrow = made<AllOneStaticColorFlowTemplate>(test::registerSegmentTotal(4), tens);
    narrow->nextFrame();  // 20 of 4: wraps at once, so this frame is already moved
    EXPECT_EQ(indicesOf(narrow->currentRgbs), (std::vector<int>{45, 10, 15, 20, 25, 30, 35, 40}));
}

TEST(MovingColorTemplatesTest, BlockAndFloatPatternsRotateEveryFrameAtSilence) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(36);
    auto flow = made<AllOneStaticColorFlowTemplate>(product, numberedColors(3, 1));
    auto drift = made<RollingFloatColorTemplate>(product, numberedColors(2, 1));
    for (BaseColorTemplate* tmpl :
         std::initializer_list<BaseColorTemplate*>{flow.get(), drift.get()}) {
        SCOPED_TRACE(std::string(tmpl->templateName()));
        ASSERT_NE(tmpl->frame(0.0), nullptr);
        const ColorRgbList start = tmpl->currentRgbs;
        tmpl->frame(0.0);
        EXPECT_NE(tmpl->currentRgbs, start);
        // Rotations keep every entry: a full turn gives the list back.
        for (std::size_t k = 1; k < start.size(); ++k) {
            tmpl->frame(0.1);
        }
        EXPECT_EQ(tmpl->currentRgbs, start);
        // Standing elsewhere than 0 the pattern holds still.
        tmpl->count = 5;
        tmpl->frame(0.0);
        EXPECT_EQ(tmpl->currentRgbs, start);
        EXPECT_EQ(tmpl->count, 5);
    }
    // The music step: 0 up to about 0.14, 4 at 0.3, 24 at 0.5 (the block flow
    // moves by twice the step).
    flow->count = 0;
    flow->frame(0.3);
    EXPECT_EQ(flow->count, 8);
    drift->count = 0;
    drift->frame(0.5);
    EXPECT_EQ(drift->count, 24);
}

TEST(MovingColorTemplatesTest, FloatSpreadsEachColourWithTwoDarkSegments) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(36);
    auto tmpl = made<RollingFloatColorTemplate>(product, numberedColors(2, 1));
    std::vector<int> pattern;
    for (int k = 0; k < 6; ++k) {
        pattern.insert(pattern.end(), {1, 0, 0, 2, 0, 0});
    }
    // Scene frames advance by 10 of 36: one segment toward the start every 4
    // frames.
    for (int frame = 1; frame <= 3; ++frame) {
        ASSERT_NE(tmpl->nextFrame(), nullptr);
        EXPECT_EQ(indicesOf(tmpl->currentRgbs), pattern) << frame;
    }
    tmpl->nextFrame();
    std::rotate(pattern.begin(), pattern.begin() + 1, pattern.end());
    EXPECT_EQ(indicesOf(tmpl->currentRgbs), pattern);

    // A restart continues the pattern; an identity with no segments keeps it.
    tmpl->reset();
    tmpl->nextFrame();
    EXPECT_EQ(indicesOf(tmpl->currentRgbs), pattern);
    tmpl->bindProductId = QStringLiteral("0-/dev/none-Kelto 3");
    ASSERT_NE(tmpl->nextFrame(), nullptr);
    EXPECT_EQ(indicesOf(tmpl->currentRgbs), pattern);

    auto few = made<RollingFloatColorTemplate>(test::registerSegmentTotal(4), numberedColors(2, 1));
    few->nextFrame();
    EXPECT_EQ(indicesOf(few->currentRgbs), (std::vector<int>{0, 0, 2, 1}));  // 1 0 0 2, rotated
    few->orignRgbs.clear();
    few->clear();
    EXPECT_EQ(few->nextFrame(), nullptr);
}

TEST(MovingColorTemplatesTest, RollingBallEntersEveryWrapStartingWithTheThirdColour) {
    test::TestContext context;
    auto tmpl = made<RollingBallColorTemplate>(test::registerSegmentTotal(8), numberedColors(4, 1));
    const std::vector<int> expected[] = {
        {3, 3, 3, 0, 0, 0, 0, 0}, {0, 3, 3, 3, 0, 0, 0, 0}, {0, 0, 3, 3, 3, 0, 0, 0},
        {0, 0, 0, 3, 3, 3, 0, 0}, {0, 0, 0, 0, 3, 3, 3, 0}, {0, 0, 0, 0, 0, 3, 3, 3},
        {0, 0, 0, 0, 0, 0, 3, 3}, {0, 0, 0, 0, 0, 0, 0, 3}, {4, 4, 4, 0, 0, 0, 0, 0},
    };
    for (const auto& frame : expected) {
        ASSERT_NE(tmpl->nextFrame(), nullptr);
        EXPECT_EQ(indicesOf(tmpl->currentRgbs), frame);
    }
    for (int frame = 0; frame < 8; ++frame) {
        tmpl->nextFrame();
    }
    // After colour 3 the index wraps to colour 0.
    EXPECT_EQ(indicesOf(tmpl->currentRgbs), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0}));
    // Music: int(5 x percent) + 1.
    tmpl->count = 1;
    tmpl->frame(0.5);
    EXPECT_EQ(tmpl->count, 4);
    tmpl->orignRgbs.clear();
    EXPECT_EQ(tmpl->nextFrame(), nullptr);
}

TEST(MovingColorTemplatesTest, ReboundSweepsBackThenForwardOneColourEach) {
    test::TestContext context;
    auto tmpl = made<ReboundColorTemplate>(test::registerSegmentTotal(36), numberedColors(2, 1));
    // Back first: the head runs 30 .. 7 over 24 frames, then forward 6 .. 35
    // over 30.
    for (int frame = 1; frame <= 55; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_NE(tmpl->nextFrame(), nullptr);
        ASSERT_EQ(tmpl->currentRgbs.size(), 36u);
        const int head = frame <= 24 ? 31 - frame : (frame <= 54 ? frame - 19 : 30);
        EXPECT_EQ(tmpl->startIndex, head);
        EXPECT_EQ(litSpan(tmpl->currentRgbs), std::make_pair(head - 6, head));
        EXPECT_EQ(tmpl->currentRgbs[static_cast<std::size_t>(head)].r,
                  frame <= 24 || frame > 54 ? 1 : 2);
        EXPECT_EQ(tmpl->forward, frame > 24 && frame <= 54);
    }
    // Music bars are 4 long: 5 lit segments.
    auto music = made<ReboundColorTemplate>(test::registerSegmentTotal(36), numberedColors(2, 1));
    ASSERT_NE(music->frame(0.3), nullptr);
    EXPECT_EQ(litCount(music->currentRgbs), 5u);
    music->orignRgbs.clear();
    EXPECT_EQ(music->frame(0.3), nullptr);
}

std::vector<int> segmentsOf(const ColorRgbList& frame, int colorIndex) {
    std::vector<int> out;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (frame[i].r == colorIndex) {
            out.push_back(static_cast<int>(i));
        }
    }
    return out;
}

TEST(MovingColorTemplatesTest, ShuttleRunsTwoBarsInOppositeDirections) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(36);
    // Three colours; the forward bar is drawn second and covers the other.
    auto tmpl = made<ShuttleColorTemplate>(product, numberedColors(3, 1));
    ASSERT_NE(tmpl->nextFrame(), nullptr);
    EXPECT_EQ(tmpl->maxCount, 30);
    EXPECT_EQ(tmpl->backwardPosition, 0);
    EXPECT_EQ(segmentsOf(tmpl->currentRgbs, 1), test::indexRange(1, 5));
    EXPECT_EQ(litCount(tmpl->currentRgbs), 5u);
    tmpl->nextFrame();
    EXPECT_EQ(tmpl->backwardPosition, 35);
    EXPECT_EQ(tmpl->forwardPosition, 8);
    EXPECT_EQ(litCount(tmpl->currentRgbs), 10u);
    EXPECT_EQ(segmentsOf(tmpl->currentRgbs, 1),
              (std::vector<int>{3, 4, 5, 6, 7, 30, 31, 32, 33, 34}));

    // The forward bar changes colour at the end of each of its two runs (the
    // frames of counts 14 and 29), the backward bar at the end of the cycle;
    // the change shows from the next frame on.
    for (int count = 2; count < 30; ++count) {
        SCOPED_TRACE(count);
        tmpl->nextFrame();
        EXPECT_EQ(tmpl->forwardColorIndex, count < 14 ? 0 : (count < 29 ? 1 : 2));
        EXPECT_EQ(tmpl->backwardColorIndex, count < 29 ? 0 : 1);
        const int forwardShown = count <= 14 ? 1 : 2;
        EXPECT_EQ(tmpl->currentRgbs[static_cast<std::size_t>(tmpl->forwardPosition - 1)].r,
                  forwardShown);
    }
    EXPECT_EQ(tmpl->count, 0);
    tmpl->nextFrame();
    tmpl->nextFrame();  // count 1: the backward bar is back in the frame
    EXPECT_EQ(tmpl->currentRgbs[static_cast<std::size_t>(tmpl->forwardPosition - 1)].r, 3);
    EXPECT_EQ(tmpl->currentRgbs[static_cast<std::size_t>(tmpl->backwardPosition - 1)].r, 2);

    // Not reset since creation: the backward index 1 with one colour starts
    // over at the first colour.
    ShuttleColorTemplate fresh(product);
    fresh.orignRgbs = numberedColors(1, 1);
    ASSERT_NE(fresh.nextFrame(), nullptr);
    EXPECT_EQ(fresh.backwardColorIndex, 0);
    fresh.orignRgbs.clear();
    EXPECT_EQ(fresh.nextFrame(), nullptr);
}

TEST(MovingColorTemplatesTest, OpenCloseGrowsFromBothEndsAndMovesOnEveryFortyFrames) {
    test::TestContext context;
    // R = L = 6, T = 12, no bottom corners: N = 24.
    const QString product = test::registerSegments(0, 6, 12, 6, 0);
    auto tmpl = made<OpenCloseColorTemplate>(product, numberedColors(3, 1));
    ASSERT_NE(tmpl->nextFrame(), nullptr);
    std::vector<int> first(24, 0);
    first[0] = 1;
    first[1] = 1;
    first[23] = 2;
    EXPECT_EQ(indicesOf(tmpl->currentRgbs), first);
    // Counts 2 .. 20 (x from 0.2 to 0.55): fully open by the tenth frame.
    for (int frame = 2; frame <= 10; ++frame) {
        tmpl->nextFrame();
    }
    EXPECT_EQ(litCount(tmpl->currentRgbs), 24u);
    for (int frame = 11; frame <= 40; ++frame) {
        tmpl->nextFrame();
    }
    EXPECT_EQ(tmpl->count, 0);
    EXPECT_EQ(tmpl->colorIndex, 1);
    tmpl->nextFrame();
    EXPECT_EQ(tmpl->currentRgbs.front().r, 2);
    EXPECT_EQ(tmpl->currentRgbs.back().r, 3);

    // An odd frame has one entry more; no colours give an empty frame.
    auto odd = made<OpenCloseColorTemplate>(test::registerSegmentTotal(25), numberedColors(2, 1));
    EXPECT_EQ(odd->nextFrame()->size(), 26u);
    odd->orignRgbs.clear();
    ASSERT_NE(odd->nextFrame(), nullptr);
    EXPECT_TRUE(odd->currentRgbs.empty());
}

TEST(MovingColorTemplatesTest, OpenCloseCenterOpensFromTheMiddle) {
    test::TestContext context;
    const QString product = test::registerSegments(0, 6, 12, 6, 0);
    auto tmpl = made<OpenCloseCenterColorTemplate>(product, numberedColors(2, 1));
    tmpl->nextFrame();  // count 1: 1 - x = 0.85, a = b = 10
    EXPECT_EQ(litSpan(tmpl->currentRgbs), std::make_pair(10, 13));
    EXPECT_EQ(litCount(tmpl->currentRgbs), 4u);
    tmpl->count = 18;
    tmpl->nextFrame();  // count 19: open
    EXPECT_EQ(litCount(tmpl->currentRgbs), 24u);
    tmpl->count = 78;
    tmpl->nextFrame();  // count 79: x = -0.05, so 1 - x = 1.05: dark
    EXPECT_EQ(litCount(tmpl->currentRgbs), 0u);
    EXPECT_EQ(tmpl->currentRgbs.size(), 24u);
}

}  // namespace
}  // namespace kelto

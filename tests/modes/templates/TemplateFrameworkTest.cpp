/*
 * Checks the frame path that the effect templates share: a factory makes a colour and a light
 * template by name, drawTemplateFrame runs the colour template and hands its strip to the light
 * template, and splitEffectFrame cuts a strip into the light areas of a product. Strip lengths
 * come from the product's segment counts, or from the linked group's counts while linkage is on,
 * and that selection state is shared through the test context. Numbered colours make the order
 * visible, so a reversed, shifted or blackened entry shows up as a changed index.
 */
#include "core/RunTimeProductVariable.h"
#include "modes/TemplateNameCatalog.h"
#include "modes/templates/EffectSegmentCounts.h"
#include "modes/templates/EmptyLightEffectTemplates.h"
#include "modes/templates/LayoutColorTemplates.h"
#include "modes/templates/TemplateFactory.h"
#include "modes/templates/TemplateFrame.h"
#include "support/EffectProducts.h"
#include "support/NumberedColors.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kelto {
namespace {

using test::indicesOf;
using test::numberedColors;

// The length is passed on because a string_view need not end in a null character.
QString qs(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Reaching the limit counts as wrapping, and what lies beyond it is lost: 10 + 15 of 20 gives 0,
// not 5. A sum just below the limit stays, as 3 + 36 of 40 gives 39.
TEST(TemplateFrameworkTest, CounterWrapsToZeroAndDropsTheOvershoot) {
    struct Case {
        int count;
        int maxCount;
        int n;
        int expected;
    };
    const Case cases[] = {
        {0, 20, 0, 0},   {7, 20, 0, 7},   {0, 20, 25, 0},  {19, 20, 1, 0},
        {18, 20, 1, 19}, {10, 20, 15, 0}, {3, 40, 36, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " + " << c.n << " of " << c.maxCount);
        SymmetryColorTemplate tmpl(QStringLiteral("---"));
        tmpl.count = c.count;
        tmpl.maxCount = c.maxCount;
        tmpl.advance(c.n);
        EXPECT_EQ(tmpl.count, c.expected);
    }
    SymmetryColorTemplate tmpl(QStringLiteral("---"));
    // step is an advance by one, so with a limit of 2 the count alternates between 1 and 0.
    tmpl.maxCount = 2;
    tmpl.step();
    EXPECT_EQ(tmpl.count, 1);
    tmpl.step();
    EXPECT_EQ(tmpl.count, 0);
}

// The first-frame flag decides whether the next frame is blended, and neither call raises it
// again. Code that needs an unblended start can't get it from reset or clear.
TEST(TemplateFrameworkTest, ResetAndClearLeaveTheFirstFrameFlag) {
    AllOneDynamicColorTemplate tmpl(QStringLiteral("---"));
    tmpl.count = 12;
    tmpl.maxCount = 40;
    tmpl.colorIndex = 2;
    tmpl.isFirstFrame = false;
    tmpl.currentRgbs = numberedColors(3);
    tmpl.reset();
    EXPECT_EQ(tmpl.count, 0);
    EXPECT_EQ(tmpl.maxCount, EffectSegmentCounts::frameCount);
    EXPECT_EQ(tmpl.colorIndex, 0);
    EXPECT_FALSE(tmpl.isFirstFrame);
    // reset keeps the last strip and rewinds only the counters; clear, below, also empties the
    // strip.
    EXPECT_EQ(tmpl.currentRgbs.size(), 3u);
    tmpl.count = 5;
    tmpl.clear();
    EXPECT_EQ(tmpl.count, 0);
    EXPECT_TRUE(tmpl.currentRgbs.empty());
    EXPECT_FALSE(tmpl.isFirstFrame);
}

TEST(TemplateFrameworkTest, SegmentCountsAreTheLedCountsCapped) {
    test::TestContext context;
    // The LED counts go in as top, left bottom, right bottom, left, right and centre, while the
    // segment counts come out as right bottom, right, top, left, left bottom.
    const QString wide = test::registerEffectProduct({40, 0, 10, 3, 8, 1});
    const QString topOnly = test::registerEffectProduct({40, 0, 0, 0, 0, 0});
    const EffectSegmentCounts segments;

    // The top is capped at 12 segments and the right and right bottom at 6: 40 LEDs become 12, and
    // 10 and 8 become 6. Counts under the cap stay, so 3 LEDs on the left remain 3.
    EXPECT_EQ(segments.counts(wide), (SegmentCounts{6, 6, 12, 3, 0}));
    EXPECT_EQ(segments.areaNum(wide), 27);
    EXPECT_EQ(segments.segmentCount(LightArea::top, wide), 12);
    EXPECT_EQ(segments.segmentCount(LightArea::left, wide), 3);
    // The centre has an LED here but no segment of its own, so it adds nothing to the total of 27.
    // Its colour is added when the strip is split.
    EXPECT_EQ(segments.segmentCount(LightArea::exeCenterBottom, wide), 0);
    EXPECT_EQ(segments.areaNum(topOnly), 12);
    // An identity that was not registered gives 0 segments, not an error.
    EXPECT_EQ(segments.areaNum(QStringLiteral("0-/dev/none-Kelto 3")), 0);

    // Linkage on: the group's counts for every identity, or none before a group exists.
    RunTimeSelectionState& selection = runTimeSelectionState(context.context());
    selection.isLinkage = true;
    EXPECT_EQ(segments.areaNum(wide), 0);
    runTimeProductVariable(context.context())
        .enterLinkage(runTimeProductVariable(context.context()).sharedAllProductModelList());
    // The group reports full counts even for a product that has LEDs only at the top, and for an
    // identity it doesn't know: 6 + 6 + 12 + 6 + 6 = 36.
    EXPECT_EQ(segments.counts(topOnly), (SegmentCounts{6, 6, 12, 6, 6}));
    EXPECT_EQ(segments.areaNum(QStringLiteral("unknown")), 36);
}

// The strip length is looked up again at each draw, so a template survives a switch between one
// product and the linked group without being rebuilt. Caching the length in the template would
// break this.
TEST(TemplateFrameworkTest, TheFrameFollowsTheProductFromOneFrameToTheNext) {
    test::TestContext context;
    const QString product = test::registerSegments(2, 2, 4, 2, 2);
    SymmetryColorTemplate tmpl(product);
    tmpl.orignRgbs = numberedColors(2);
    EXPECT_EQ(tmpl.nextFrame()->size(), 12u);
    runTimeProductVariable(context.context())
        .enterLinkage(runTimeProductVariable(context.context()).sharedAllProductModelList());
    EXPECT_EQ(tmpl.nextFrame()->size(), 36u);
    // enterLinkage turned the flag on by itself. Clearing it is enough to bring back the product's
    // own 2 + 2 + 4 + 2 + 2 = 12 segments.
    runTimeSelectionState(context.context()).isLinkage = false;
    EXPECT_EQ(tmpl.nextFrame()->size(), 12u);
}

// The editors' lists and the factory agree: each offered name makes the
// template of that name, for the product given.
TEST(TemplateFrameworkTest, FactoriesMakeTheNamedTemplateWithItsBaseValues) {
    const QString product = QStringLiteral("0-/dev/ttyT0-Kelto 3");
    std::vector<std::string_view> colorNames(TemplateNameCatalog::colorTemplateNames.begin(),
                                             TemplateNameCatalog::colorTemplateNames.end());
    // The factory knows this name although the catalogue doesn't offer it, so it has to be added
    // by hand. The search after the loop guards that difference.
    colorNames.push_back("BreatheColorTemplate");
    for (const std::string_view name : colorNames) {
        SCOPED_TRACE(std::string(name));
        const auto tmpl = createColorTemplate(product, qs(name));
        ASSERT_NE(tmpl, nullptr);
        EXPECT_EQ(tmpl->templateName(), name);
        EXPECT_EQ(tmpl->bindProductId, product);
        EXPECT_EQ(tmpl->count, 0);
        EXPECT_EQ(tmpl->maxCount, 20);
        EXPECT_TRUE(tmpl->isFirstFrame);
        EXPECT_TRUE(tmpl->currentRgbs.empty());
        // Templates carry counters and strips, so two users must not share one. The first pointer
        // is still held here, which means the second object can't have been given the same
        // address.
        EXPECT_NE(tmpl, createColorTemplate(product, qs(name)));
    }
    EXPECT_EQ(std::find(TemplateNameCatalog::colorTemplateNames.begin(),
                        TemplateNameCatalog::colorTemplateNames.end(), "BreatheColorTemplate"),
              TemplateNameCatalog::colorTemplateNames.end());

    // The light factories have one signature, so a plain function pointer lets a single loop check
    // the three families.
    struct LightCase {
        std::shared_ptr<BaseLightEffectTemplate> (*create)(const QString&, const QString&);
        std::string_view name;
    };
    std::vector<LightCase> lightCases;
    for (const std::string_view name : TemplateNameCatalog::musicTemplateNames) {
        lightCases.push_back({createMusicTemplate, name});
    }
    for (const std::string_view name : TemplateNameCatalog::sceneTemplateNames) {
        lightCases.push_back({createSceneTemplate, name});
    }
    for (const std::string_view name : TemplateNameCatalog::gameKeyTemplateNames) {
        lightCases.push_back({createGameKeyTemplate, name});
    }
    for (const LightCase& c : lightCases) {
        SCOPED_TRACE(std::string(c.name));
        const auto tmpl = c.create(product, qs(c.name));
        EXPECT_EQ(tmpl->templateName(), c.name);
        EXPECT_EQ(tmpl->bindProductId, product);
        EXPECT_EQ(tmpl->effectTime, 800);
        EXPECT_EQ(tmpl->waveScale, 1000.0);
        EXPECT_EQ(tmpl->maxCount, 20);
        EXPECT_EQ(tmpl->count, 0);
        EXPECT_NE(tmpl, c.create(product, qs(c.name)));
    }
}

// A name counts only within its own family: a scene name given to the game-key factory falls back
// just like a misspelt one. The result is a usable default template, not null.
TEST(TemplateFrameworkTest, UnknownNamesGiveTheFamilyDefault) {
    const QString product = QStringLiteral("---");
    struct Case {
        std::string_view family;
        QString name;
        std::string_view expected;
    };
    // The name is copied into a string while the temporary template still exists, so the result
    // doesn't depend on how long the view stays valid.
    const auto make = [&](std::string_view family, const QString& name) {
        if (family == "color") {
            return std::string(createColorTemplate(product, name)->templateName());
        }
        if (family == "music") {
            return std::string(createMusicTemplate(product, name)->templateName());
        }
        if (family == "scene") {
            return std::string(createSceneTemplate(product, name)->templateName());
        }
        // A family other than the three above ends up here, which is how the "game" cases reach
        // the game-key factory.
        return std::string(createGameKeyTemplate(product, name)->templateName());
    };
    const Case cases[] = {
        {"color", QStringLiteral("DefaultTemplateName"), "SymmetryColorTemplate"},
        {"color", QString(), "SymmetryColorTemplate"},
        // Exact, case-sensitive names.
        {"color", QStringLiteral("flashColorTemplate"), "SymmetryColorTemplate"},
        {"color", QStringLiteral("FlashColorTemplate "), "SymmetryColorTemplate"},
        {"music", QStringLiteral("DefaultTemplateName"), "EmptyMusicTemplate"},
        {"scene", QStringLiteral("SymmetryColorTemplate"), "EmptySceneTemplate"},
        {"game", QStringLiteral("TwoSidesUpTemplate"), "EmptyGameTemplate"},
        {"game", QStringLiteral("EmptySceneTemplate"), "EmptyGameTemplate"},
        {"music", QStringLiteral("BreatheLightSceneTemplate"), "EmptyMusicTemplate"},
        {"scene", QStringLiteral("TwoSidesUpAudioTemplate"), "EmptySceneTemplate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(make(c.family, c.name), c.expected);
    }
}

TEST(TemplateFrameworkTest, EmptyLightTemplatesPassACopyThrough) {
    EmptySceneTemplate tmpl(QStringLiteral("---"));
    const ColorRgbList colors = numberedColors(5, 1);
    const ColorRgbList* composed = tmpl.compose(colors, -1.0, 120);
    ASSERT_NE(composed, nullptr);
    // The result lives at another address than the input, so the caller's strip isn't handed back
    // to be changed later.
    EXPECT_NE(composed, &colors);
    EXPECT_EQ(*composed, colors);
    // An empty strip gives an empty strip and not null, since null is how a template reports that
    // it has no frame.
    EXPECT_TRUE(tmpl.compose({}, -1.0, 0)->empty());
    const FrameTransitionRate received{true, 0.3};
    EXPECT_EQ(tmpl.transitionRate(received), received);
}

// Test templates that record what the frame protocol hands them.
class RecordingColorTemplate final : public BaseColorTemplate {
public:
    explicit RecordingColorTemplate(double rate) : BaseColorTemplate(QStringLiteral("---"), rate) {}
    std::string_view templateName() const override { return "RecordingColorTemplate"; }
    // Records which of the two drawing calls was used. Scene and game-key frames come through
    // here, music frames through frame.
    const ColorRgbList* nextFrame() override {
        calls.push_back("nextFrame");
        return build();
    }
    const ColorRgbList* frame(double percent) override {
        calls.push_back("frame " + std::to_string(percent));
        return build();
    }
    std::vector<std::string> calls;

private:
    // Returns null without colours, which makes drawTemplateFrame fail. Otherwise it returns the
    // member strip, so the pointer stays usable after the call.
    const ColorRgbList* build() {
        if (orignRgbs.empty()) {
            return nullptr;
        }
        // Reversing the colours tells this template's output from its input: 1, 2, 3 becomes 3, 2,
        // 1.
        currentRgbs.assign(orignRgbs.rbegin(), orignRgbs.rend());
        return &currentRgbs;
    }
};

// Stores what compose receives and blackens the first segment, which leaves a mark of the light
// step on the strip. Its rate depends on that mark, so a rate asked for before compose would come
// out differently.
class DimmingLightTemplate final : public BaseLightEffectTemplate {
public:
    DimmingLightTemplate() : BaseLightEffectTemplate(QStringLiteral("---")) {}
    std::string_view templateName() const override { return "DimmingLightTemplate"; }
    const ColorRgbList* compose(const ColorRgbList& colors, double value, int elapsedMs) override {
        receivedValue = value;
        receivedElapsedMs = elapsedMs;
        ColorRgbList& out = composeFrom(colors);
        // Needs at least one colour, because front() on an empty list is undefined. The test that
        // uses this class passes three.
        out.front() = ColorRgbModel{};
        composedFront = out.front();
        return &out;
    }
    // A rate that reads the frame just composed.
    FrameTransitionRate transitionRate(FrameTransitionRate rate) const override {
        // While ownRate is off the received rate passes through, which lets the test see the
        // colour template's rate first and the override afterwards.
        if (ownRate) {
            rate = {true, composedFront == ColorRgbModel{} ? 0.2 : 0.9};
        }
        return rate;
    }
    bool ownRate = false;
    double receivedValue = 0.0;
    int receivedElapsedMs = -1;
    // Starts out as something other than black, so a rate read before the first compose would be
    // 0.9 and not 0.2.
    ColorRgbModel composedFront{1, 1, 1};
};

TEST(TemplateFrameworkTest, AFrameRunsColourThenLightTemplateAndTheFirstIsUnblended) {
    test::TestContext context;
    const QString product = test::registerSegments(1, 1, 2, 1, 1);
    RecordingColorTemplate colorTemplate(0.75);
    DimmingLightTemplate lightTemplate;
    const ColorRgbList colors = numberedColors(3, 1);

    // Both templates are built for the product "---" and have no colours yet. The draw itself
    // binds them to the product and sets their colours, as the next checks show.
    auto first = drawTemplateFrame(colorTemplate, lightTemplate, product, colors,
                                   EffectFrameKind::scene, -1.0, 40);
    ASSERT_TRUE(first);
    EXPECT_EQ(colorTemplate.bindProductId, product);
    EXPECT_EQ(lightTemplate.bindProductId, product);
    EXPECT_EQ(colorTemplate.orignRgbs, colors);
    EXPECT_EQ(lightTemplate.orignRgbs, colors);
    // The colour template turns 1, 2, 3 into 3, 2, 1, and the light template then blackens the
    // front, giving 0, 2, 1.
    EXPECT_EQ(indicesOf(*first->strip), (std::vector<int>{0, 2, 1}));
    // The colour template's own strip still begins with 3, so the light template worked on a copy.
    // Drawing into the original would spoil templates that carry their strip on to the next frame.
    EXPECT_EQ(indicesOf(colorTemplate.currentRgbs), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(lightTemplate.receivedValue, -1.0);
    EXPECT_EQ(lightTemplate.receivedElapsedMs, 40);
    // The rate is 0 although the colour template was given 0.75, because a first frame has nothing
    // before it to blend with.
    EXPECT_EQ(first->rate, (FrameTransitionRate{true, 0.0}));
    EXPECT_FALSE(colorTemplate.isFirstFrame);

    // Later frames: the colour template's rate, overridden by the light template's.
    auto second = drawTemplateFrame(colorTemplate, lightTemplate, product, colors,
                                    EffectFrameKind::gameKey, 796.0, 80);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->rate, (FrameTransitionRate{true, 0.75}));
    EXPECT_EQ(lightTemplate.receivedValue, 796.0);
    lightTemplate.ownRate = true;
    auto third = drawTemplateFrame(colorTemplate, lightTemplate, product, colors,
                                   EffectFrameKind::music, 0.5, 0);
    ASSERT_TRUE(third);
    // 0.2 shows that the rate was asked for after compose had blackened the front; the other order
    // would still give 0.2 here only because earlier frames blackened it too.
    EXPECT_EQ(third->rate, (FrameTransitionRate{true, 0.2}));
    // The music frame passes its value of 0.5 to the colour template as the percentage. The scene
    // and game-key frames call nextFrame, which takes no value.
    EXPECT_EQ(colorTemplate.calls,
              (std::vector<std::string>{"nextFrame", "nextFrame", "frame 0.500000"}));
}

// A dropped frame must not use up the first-frame flag. Otherwise the first strip really shown
// would be blended with a frame that was never drawn.
TEST(TemplateFrameworkTest, NoColoursDropTheFrameAndKeepTheFirstFrameForLater) {
    test::TestContext context;
    RecordingColorTemplate colorTemplate(0.75);
    EmptySceneTemplate lightTemplate(QStringLiteral("---"));
    const auto dropped = drawTemplateFrame(colorTemplate, lightTemplate, QStringLiteral("---"), {},
                                           EffectFrameKind::scene, -1.0, 0);
    ASSERT_FALSE(dropped);
    // The message names the template that gave no strip, here the colour template, so a failure
    // can be traced to one of the two steps.
    EXPECT_TRUE(dropped.error().message.contains(QStringLiteral("RecordingColorTemplate")));
    EXPECT_TRUE(colorTemplate.isFirstFrame);
    const auto shown = drawTemplateFrame(colorTemplate, lightTemplate, QStringLiteral("---"),
                                         numberedColors(1), EffectFrameKind::scene, -1.0, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->rate, (FrameTransitionRate{true, 0.0}));
}

// The areas are cut one after another in frame order, and the centre takes the single entry after
// them. Ten colours fill 1 + 6 + 2 + 1 segments, so the copy of colour 10 added at the end goes to
// the centre.
TEST(TemplateFrameworkTest, SplitAppendsTheCentreColourAndCutsBySegments) {
    test::TestContext context;
    // 8 right LEDs give 6 segments.
    const QString withCentre = test::registerEffectProduct({2, 0, 1, 1, 8, 1});
    const QString withoutCentre = test::registerEffectProduct({2, 0, 1, 1, 8, 0});
    // One working list serves the calls below, so entries left from an earlier strip must not show
    // up in a later result.
    ColorRgbList scratch;
    // Frame order: rightBottom 1, right 6, top 2, left 1.
    const ColorRgbList strip = numberedColors(10, 1);

    const OutPutColorAreaModel areas = splitEffectFrame(withCentre, strip, scratch);
    EXPECT_EQ(areas.bindProductId, withCentre);
    EXPECT_EQ(indicesOf(areas.rightBottomLightList), (std::vector<int>{1}));
    EXPECT_EQ(indicesOf(areas.rightLightList), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(indicesOf(areas.topLightList), (std::vector<int>{8, 9}));
    EXPECT_EQ(indicesOf(areas.leftLightList), (std::vector<int>{10}));
    EXPECT_TRUE(areas.leftBottomLightList.empty());
    EXPECT_EQ(indicesOf(areas.exeCenterBottomLightList), (std::vector<int>{10}));
    // The strip carries neither a blending rate nor a mode, so the result holds these values until
    // the caller sets others.
    EXPECT_EQ(areas.colorTransitionRate, 0.65);
    EXPECT_EQ(areas.modeKey, ModeKey::null);

    EXPECT_TRUE(splitEffectFrame(withoutCentre, strip, scratch).exeCenterBottomLightList.empty());
    // A frame longer than its segments: the centre takes the entry after the
    // segments, not the appended last colour.
    const OutPutColorAreaModel longer =
        splitEffectFrame(withCentre, numberedColors(12, 1), scratch);
    // Entry 11 follows the 10 segments directly. The copy of colour 12 sits two places further on
    // and isn't reached.
    EXPECT_EQ(indicesOf(longer.exeCenterBottomLightList), (std::vector<int>{11}));
    EXPECT_TRUE(splitEffectFrame(withCentre, {}, scratch).rightLightList.empty());

    const OutPutColorAreaModel unknown =
        splitEffectFrame(QStringLiteral("0-/dev/none-Kelto 3"), strip, scratch);
    // Without registered segments nothing is cut, so the strip is ignored even though it holds ten
    // colours.
    EXPECT_EQ(unknown.getProductColorRgbList().size(), 0u);
}

// The registered product has one segment per area, yet the split uses the group's 36. The centre
// again repeats the last colour.
TEST(TemplateFrameworkTest, TheLinkedGroupGetsOneCentreColour) {
    test::TestContext context;
    test::registerSegments(1, 1, 1, 1, 1);
    runTimeProductVariable(context.context())
        .enterLinkage(runTimeProductVariable(context.context()).sharedAllProductModelList());
    ColorRgbList scratch;
    const OutPutColorAreaModel areas =
        splitEffectFrame(QStringLiteral("999999-linkName"), numberedColors(36, 1), scratch);
    // The areas follow each other without gaps: 1 to 6, 7 to 12, 13 to 24, 25 to 30 and 31 to 36.
    EXPECT_EQ(indicesOf(areas.rightBottomLightList), test::indexRange(1, 6));
    EXPECT_EQ(indicesOf(areas.topLightList), test::indexRange(13, 12));
    EXPECT_EQ(indicesOf(areas.leftBottomLightList), test::indexRange(31, 6));
    EXPECT_EQ(indicesOf(areas.exeCenterBottomLightList), (std::vector<int>{36}));
}

// Every pair of templates with no colours and with one: no crash, no read
// past a list (the sanitizers watch), and the failures the families define.
// With one colour every frame is sent and shows only that colour, at some
// brightness, or black.
TEST(TemplateFrameworkTest, EveryTemplateCopesWithNoColourAndOneColour) {
    test::TestContext context;
    // The lengths are a full strip, a short odd one with no bottom areas, and a single segment,
    // where halving or quartering the length comes down to 0.
    const QString products[] = {test::registerSegmentTotal(36),
                                test::registerSegments(0, 2, 3, 2, 0),
                                test::registerSegmentTotal(1)};
    const ColorRgbModel red{255, 0, 0};
    struct Family {
        std::shared_ptr<BaseLightEffectTemplate> (*create)(const QString&, const QString&);
        std::vector<std::string_view> names;
        EffectFrameKind kind;
        double value;
    };
    const Family families[] = {
        {createMusicTemplate,
         {TemplateNameCatalog::musicTemplateNames.begin(),
          TemplateNameCatalog::musicTemplateNames.end()},
         EffectFrameKind::music,
         0.0},
        {createSceneTemplate,
         {TemplateNameCatalog::sceneTemplateNames.begin(),
          TemplateNameCatalog::sceneTemplateNames.end()},
         EffectFrameKind::scene,
         -1.0},
        {createGameKeyTemplate,
         {TemplateNameCatalog::gameKeyTemplateNames.begin(),
          TemplateNameCatalog::gameKeyTemplateNames.end()},
         EffectFrameKind::gameKey,
         796.0},
    };
    std::vector<std::string_view> colorNames(TemplateNameCatalog::colorTemplateNames.begin(),
                                             TemplateNameCatalog::colorTemplateNames.end());
    colorNames.push_back("BreatheColorTemplate");
    for (const QString& product : products) {
        for (const Family& family : families) {
            for (const std::string_view lightName : family.names) {
                for (const std::string_view colorName : colorNames) {
                    SCOPED_TRACE(std::string(colorName) + " + " + std::string(lightName) + " for " +
                                 product.toStdString());
                    // New templates for each combination keep counters and held strips from
                    // leaking from one pair into the next.
                    const auto colorTemplate = createColorTemplate(product, qs(colorName));
                    const auto lightTemplate = family.create(product, qs(lightName));
                    colorTemplate->clear();
                    lightTemplate->reset();
                    // 45 ticks go past a whole swing of 40, so counters that climb to 20 and back
                    // also pass their turning points and start again.
                    for (int tick = 0; tick < 45; ++tick) {
                        // Music: silence, then loud; key: the run's progress.
                        const double value = family.kind == EffectFrameKind::music
                                                 ? (tick % 2 == 0 ? 0.0 : 0.95)
                                                 : family.value;
                        // An empty strip passes too, since all_of is true for no elements. The
                        // limits on red catch a brightness scaled below 0 or above 255.
                        const auto onlyRed = [](const ColorRgbList& strip) {
                            return std::all_of(strip.begin(), strip.end(), [](const auto& c) {
                                return c.g == 0 && c.b == 0 && c.r >= 0 && c.r <= 255;
                            });
                        };
                        // No colours: no frame, an empty one, or (a template that
                        // holds its pattern between draws) the last one-colour frame.
                        const auto none = drawTemplateFrame(*colorTemplate, *lightTemplate, product,
                                                            {}, family.kind, value, tick * 20);
                        if (none) {
                            ASSERT_TRUE(onlyRed(*none->strip));
                        }
                        // Drawn straight after the attempt without colours on the same templates,
                        // so it also shows that a dropped frame leaves them able to draw the next
                        // one.
                        const auto one = drawTemplateFrame(*colorTemplate, *lightTemplate, product,
                                                           {red}, family.kind, value, tick * 20);
                        // The error text is read only when the assertion fails, because the
                        // streamed part isn't evaluated on success. A frame that was drawn has no
                        // error to read.
                        ASSERT_TRUE(one) << one.error().message.toStdString();
                        ASSERT_TRUE(onlyRed(*one->strip));
                    }
                }
            }
        }
    }
}

// A light template with no effect colours of its own still shapes a frame;
// only the first-colour fallback at silence has nothing to show.
TEST(TemplateFrameworkTest, LightTemplatesWithoutEffectColours) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(24);
    const ColorRgbList frame(24, ColorRgbModel{10, 200, 30});
    // Calls compose directly, without drawTemplateFrame, so the template's own colours stay empty
    // while the strip it shapes has 24 entries.
    const auto check = [&](auto create, std::string_view name, double value) {
        SCOPED_TRACE(std::string(name));
        const auto tmpl = create(product, qs(name));
        tmpl->reset();
        const ColorRgbList* shaped = tmpl->compose(frame, value, 100);
        // At value 0.0 this template wants its first effect colour and has none, so it returns
        // null.
        if (name == "SilentFirstColorMusicTemplate") {
            EXPECT_EQ(shaped, nullptr);
        } else {
            ASSERT_NE(shaped, nullptr);
            EXPECT_EQ(shaped->size(), 24u);
        }
        // An empty strip is answered with an empty strip before the missing effect colour matters:
        // the template that returned null above must give a list here too.
        EXPECT_TRUE(tmpl->compose({}, value, 100)->empty());
    };
    for (const std::string_view name : TemplateNameCatalog::musicTemplateNames) {
        check(createMusicTemplate, name, 0.0);
    }
    for (const std::string_view name : TemplateNameCatalog::sceneTemplateNames) {
        check(createSceneTemplate, name, -1.0);
    }
    for (const std::string_view name : TemplateNameCatalog::gameKeyTemplateNames) {
        check(createGameKeyTemplate, name, 796.0);
    }
}

// The failure comes from the second step this time: the colour template delivers a strip, but its
// length no longer fits the product and the light template returns null.
TEST(TemplateFrameworkTest, ALightTemplateThatCannotShapeTheFrameDropsIt) {
    test::TestContext context;
    const QString product = test::registerSegmentTotal(12);
    AllOneDynamicColorTemplate colorTemplate(product);
    const auto lightTemplate = createMusicTemplate(product, qs("SilentLightOffMusicTemplate"));
    // The colour frame is 12 long; after linkage the product has 36 segments.
    ASSERT_TRUE(drawTemplateFrame(colorTemplate, *lightTemplate, product, numberedColors(2, 1),
                                  EffectFrameKind::music, 0.5, 0));
    // The gradient holds its strip from one draw to the next. Drawing once before linkage leaves
    // it with 12 entries, which it then offers for 36 segments.
    GradientTransitionColorTemplate gradient(product);
    gradient.clear();
    ASSERT_TRUE(drawTemplateFrame(gradient, *lightTemplate, product, numberedColors(2, 1),
                                  EffectFrameKind::music, 0.5, 0));
    runTimeProductVariable(context.context())
        .enterLinkage(runTimeProductVariable(context.context()).sharedAllProductModelList());
    const auto dropped = drawTemplateFrame(gradient, *lightTemplate, product, numberedColors(2, 1),
                                           EffectFrameKind::music, 0.5, 0);
    ASSERT_FALSE(dropped);
    // The message names the light template, unlike the case without colours, where the colour
    // template is named.
    EXPECT_TRUE(dropped.error().message.contains(QStringLiteral("SilentLightOffMusicTemplate")));
}

}  // namespace
}  // namespace kelto

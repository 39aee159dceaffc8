/*
 * Checks the colour controls from their arithmetic up to simulated input. Percentage labels, the
 * drag filter, the slider track, chip buttons and colour conversion are tested directly with small
 * tables. The slider, chip row, card tile and text input are then built on the test context and
 * driven by mouse and keys, with callbacks collecting what they report. The drag filter runs on
 * the context's scheduler, so time moves only when a test advances it, and the order of advances
 * and events decides which drags get through.
 */
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/ColorChipRow.h"
#include "ui/widgets/MySlider.h"
#include "ui/widgets/TextInput.h"

#include "support/TestContext.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace kelto {
namespace {

class ColorControlsTest : public ::testing::Test {
protected:
    ColorControlsTest() {
        // Set before any control exists, so scaled sizes are worked out from the same screen in
        // every test.
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    }
    test::TestContext env;
};

TEST_F(ColorControlsTest, PercentageLabelClampsTheFractionAndRoundsHalvesUp) {
    struct Case {
        double value, min, max, minShown;
        const char* text;
    };
    // The fraction is (value - min) / (max - min), held between minShown and 1: 0.7 in 0.4..1
    // gives 0.3 / 0.6, or 50%. A minShown of 0.01 keeps the lowest label at 1%, where 0 lets it
    // reach 0%.
    const Case cases[] = {
        {10, 10, 100, 0.01, "1%"},  // the sync page's brightness at its minimum
        {100, 10, 100, 0.01, "100%"},
        {150, 10, 100, 0.01, "100%"},  // above max
        {0, 10, 100, 0.0, "0%"},       // below min without a lower bound
        {0.4, 0.4, 1, 0.01, "1%"},
        {0.7, 0.4, 1, 0.01, "50%"},
        {0.125, 0, 1, 0, "13%"},  // a half rounds away from zero
        {0.135, 0, 1, 0, "14%"},
        {2700, 2700, 6500, 0, "0%"},
        {50.5, 1, 100, 0.01, "50%"},
        {5, 5, 5, 0.01, "1%"},  // an empty range shows the lower bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.min << ".." << c.max);
        EXPECT_EQ(percentageLabel(c.value, c.min, c.max, c.minShown), QLatin1String(c.text));
    }
}

TEST_F(ColorControlsTest, DragEventsWithinTwoMillisecondsAreDroppedButTheEndAlwaysPasses) {
    SliderValue slider(0.5, env.scheduler(), true);
    struct Step {
        int afterMs;
        double value;
        bool passes;
    };
    // Each gap counts from the previous event, dropped or not; the first
    // from the state's creation.
    const Step steps[] = {
        {2, 0.1, false},  {3, 0.2, true},  {1, 0.3, false}, {2, 0.4, false},
        {2, 0.45, false}, {10, 0.6, true}, {3, 0.7, true},
    };
    double shown = 0.5;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        env.scheduler().advance(s.afterMs);
        // A dropped drag returns an empty optional and leaves the value at the last accepted one.
        const std::optional<double> reported = slider.drag(s.value);
        EXPECT_EQ(reported.has_value(), s.passes);
        if (s.passes) {
            shown = s.value;
        }
        EXPECT_EQ(slider.value(), shown);
    }
    // The end skips the filter, so the final position is kept even when it follows directly on
    // another event.
    EXPECT_EQ(slider.end(0.9), 0.9);  // no time has passed
    EXPECT_EQ(slider.value(), 0.9);

    // With false as the last argument there is no filter: two drags at the same instant both pass.
    SliderValue hue(180, env.scheduler(), false);
    EXPECT_EQ(hue.drag(10), 10.0);
    EXPECT_EQ(hue.drag(20), 20.0);
}

TEST_F(ColorControlsTest, TheTrackMapsThePointerAndTheValueWithinTheEnds) {
    // The track is 10 high, centred in the 20 high area, and inset by 15 at each side, so it runs
    // from x = 115 to 385.
    const SliderTrack track(QRectF(100, 0, 300, 20), 10, 15);
    EXPECT_EQ(track.trackRect(), QRectF(115, 5, 270, 10));
    struct Case {
        double x;
        double value;
    };
    // Halfway along, (250 - 115) / 270 = 0.5 gives 10 + 0.5 * 90 = 55. Positions beyond either end
    // take that end's value.
    const Case pointer[] = {{0, 10}, {115, 10}, {250, 55}, {385, 100}, {999, 100}};
    for (const Case& c : pointer) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(track.valueAt(c.x, 10, 100), c.value);
    }
    // The same mapping in reverse, where x is the expected result. Values outside 10..100 keep the
    // thumb on the track.
    const Case thumb[] = {{115, -5}, {115, 10}, {385, 100}, {385, 400}};
    for (const Case& c : thumb) {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(track.thumbX(c.value, 10, 100), c.x);
    }
    // Two insets of 15 leave no length in a width of 20; the answer is then the minimum, whatever
    // the pointer's position.
    EXPECT_DOUBLE_EQ(SliderTrack(QRectF(0, 0, 20, 20), 10, 15).valueAt(50, 1, 2), 1.0);
}

TEST_F(ColorControlsTest, MySliderReportsDragsThroughTheFilterAndTheEndOfTheDrag) {
    std::vector<double> changes;
    std::vector<double> ends;
    MySliderOptions o;
    o.width = 300;
    o.height = 20;
    o.min = 0;
    o.max = 1;
    o.value = 0.5;
    o.minShownFraction = 0.01;
    MySlider slider(
        UiContext(env.context()), o, [&](double v) { changes.push_back(v); },
        [&](double v) { ends.push_back(v); });
    const int y = slider.height() / 2;
    // The track begins after the icon and its gap, both scaled, so pointer positions are counted
    // from there.
    const int left =
        static_cast<int>(scaleWidth(style::kSliderIconSize) + scaleWidth(style::kSliderIconGap));
    // The filter counts from the slider's creation, so without this wait the press itself would be
    // dropped and only one change recorded.
    env.scheduler().advance(5);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(left + 150, y));
    QTest::mouseMove(&slider, QPoint(left + 200, y));  // at once: dropped
    env.scheduler().advance(3);
    QTest::mouseMove(&slider, QPoint(left - 40, y));  // past the left end
    EXPECT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes.back(), 0.0);
    // The value is 0 here, but the label stops at the minimum shown fraction.
    EXPECT_EQ(slider.shownLabel(), QStringLiteral("1%"));
    // The release comes with no time passed since the last move and far past the right end: it is
    // still reported, held to the maximum.
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(left + 999, y));
    EXPECT_EQ(ends, std::vector<double>{1.0});
    EXPECT_EQ(slider.value(), 1.0);

    slider.setFocus();
    // An arrow key moves by a hundredth of the 0..1 range and reports through the end callback, as
    // a finished drag does.
    QTest::keyClick(&slider, Qt::Key_Left);
    EXPECT_NEAR(ends.back(), 0.99, 1e-9);
}

TEST_F(ColorControlsTest, TheChipRowOffersAddBelowEightAndRemoveAboveItsMinimum) {
    struct Case {
        int count, max;
        bool add, remove;
    };
    // Add depends on the count alone, being offered below 8. Remove needs a count greater than
    // max: 4 with max 4 has none, 5 with max 4 does.
    const Case cases[] = {
        {1, 1, true, false}, {2, 1, true, true}, {7, 1, true, true},  {8, 1, false, true},
        {4, 4, true, false}, {5, 4, true, true}, {8, 4, false, true}, {0, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " colours, max " << c.max);
        const ChipRowButtons b = chipRowButtons(c.count, c.max);
        EXPECT_EQ(b.add, c.add);
        EXPECT_EQ(b.remove, c.remove);
    }

    std::vector<QString> taps;
    // Three colours with index 1 selected and a last argument of 4: 3 is below 8, so there is an
    // add button, and not above 4, so no remove button is created at all.
    ColorChipRow row(
        UiContext(env.context()), QStringLiteral("color"), {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, 1,
        [&](int i) { taps.push_back(QString::number(i)); },
        [&] { taps.push_back(QStringLiteral("add")); },
        [&] { taps.push_back(QStringLiteral("remove")); }, 4);
    ASSERT_NE(row.findChild<QWidget*>(QStringLiteral("colorChipAdd")), nullptr);
    EXPECT_EQ(row.findChild<QWidget*>(QStringLiteral("colorChipRemove")), nullptr);
    auto* chip = row.findChild<ColorChip*>(QStringLiteral("colorChip_2"));
    ASSERT_NE(chip, nullptr);
    EXPECT_FALSE(chip->isSelected());
    EXPECT_TRUE(row.findChild<ColorChip*>(QStringLiteral("colorChip_1"))->isSelected());
    // A tap reports the chip's zero-based index, also for a chip that is not selected.
    QTest::mouseClick(chip, Qt::LeftButton);
    QTest::mouseClick(row.findChild<QWidget*>(QStringLiteral("colorChipAdd")), Qt::LeftButton);
    EXPECT_EQ(taps, (std::vector<QString>{QStringLiteral("2"), QStringLiteral("add")}));
}

TEST_F(ColorControlsTest, ColoursOfTheModelAreOpaqueWithChannelsModulo256) {
    const ColorRgbList colours{{255, 0, 0}, {256, 257, -1}, {18, 52, 86}};
    // 256 wraps to 0, 257 to 1 and -1 to 255, giving 0001FF. Alpha is always FF.
    EXPECT_EQ(rgbListToColors(colours), (QVector<QRgb>{0xFFFF0000, 0xFF0001FF, 0xFF123456}));
    // A single colour is doubled so that the gradient has two ends; an empty list stays empty.
    EXPECT_EQ(gradientTileColors({{1, 2, 3}}), (QVector<QRgb>{0xFF010203, 0xFF010203}));
    EXPECT_TRUE(gradientTileColors({}).isEmpty());
}

TEST_F(ColorControlsTest, CardNamesComeFromTheTableOnlyForBuiltInCards) {
    ColorCardModel builtIn;
    builtIn.id = 23;
    builtIn.classify = QStringLiteral("scene_scene");
    builtIn.name = QStringLiteral("no_such_text_key");
    // A key missing from the text table is shown as it stands.
    EXPECT_EQ(colorCardDisplayName(builtIn), QStringLiteral("no_such_text_key"));
    EXPECT_EQ(colorCardPicture(builtIn), QStringLiteral("assets/images/scene_23.png"));
    EXPECT_FALSE(isUserColorCard(builtIn));

    ColorCardModel own;
    own.name = QStringLiteral("color");  // a user's name that happens to be a key
    EXPECT_TRUE(isUserColorCard(own));
    EXPECT_EQ(colorCardDisplayName(own), QStringLiteral("color"));

    int taps = 0;
    // Both tiles share one counter, so the total of 1 shows that only the tappable tile called
    // back. Their size is the same 80, which leaves the name as the reason for the height
    // difference.
    ColorCardTile still(UiContext(env.context()), own,
                        {.size = 80, .isSelected = false, .isTappable = false, .showName = true},
                        [&] { ++taps; });
    QTest::mouseClick(&still, Qt::LeftButton);
    ColorCardTile tappable(UiContext(env.context()), own,
                           {.size = 80, .isSelected = true, .isTappable = true, .showName = false},
                           [&] { ++taps; });
    QTest::mouseClick(&tappable, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    EXPECT_GT(still.height(), tappable.height());  // the name below
}

TEST_F(ColorControlsTest, TheTextInputTakesTwentyCharacters) {
    TextInput input(UiContext(env.context()), QStringLiteral("sceneName"));
    QLineEdit* field = input.lineEdit();
    // Of the 26 letters typed, those after the twentieth are refused and the first twenty stay
    // unchanged.
    QTest::keyClicks(field, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(field->text(), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_FALSE(field->placeholderText().isEmpty());
}

}  // namespace
}  // namespace kelto

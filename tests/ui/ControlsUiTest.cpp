/*
 * Compares single pixels and cell counts of the gallery's control sheets with the style colours,
 * so a control painted in the wrong state fails. A sheet is looked up by entry name and drawn to
 * an image; each widget with a "galleryCell" property gives the origin to which the tests add
 * their pixel offsets. Those offsets go through the layout scaling where the control's size does,
 * so they depend on the metrics set up in the fixture's constructor. The last test needs no sheet:
 * it opens a dropdown, moves the mouse over its list and saves the picture.
 */
#include "Gallery.h"

#include "core/AppConfig.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/DropdownField.h"

#include "support/TestContext.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kelto {
namespace {

// The controls' gallery sheets (written with every other entry by the
// gallery's ui test) checked where their pixels tell the state apart.
class ControlsUiTest : public ::testing::Test {
protected:
    // The env member is built before this body runs, so the test context already exists when the
    // gallery is prepared.
    ControlsUiTest() { gallery::prepareGalleryContext(); }

    // The sheet and the offset of each of its cells' controls.
    struct Sheet {
        QImage image;
        std::vector<QPoint> cells;
        // The offset p counts from the top left corner of the cell's control. The index isn't
        // checked here, so tests assert the number of cells before they read pixels.
        QRgb at(int cell, QPoint p) const {
            return image.pixel(cells[static_cast<std::size_t>(cell)] + p);
        }
    };

    // Goes through the entries by name and draws the matching one. An unknown name leaves the
    // image null and the cells empty, and is reported at the end.
    Sheet render(const QString& name) {
        Sheet sheet;
        const gallery::Gallery all = gallery::allEntries();
        for (const auto& entry : all.entries()) {
            if (entry.name != name) {
                continue;
            }
            // The first callback runs the scheduler's due tasks; the second gets the root widget,
            // while its children can still be asked for their places.
            sheet.image = gallery::renderEntry(
                entry, [this] { env.scheduler().runDue(); },
                [&](const QWidget& root) {
                    for (const QWidget* w : root.findChildren<QWidget*>()) {
                        const QVariant cell = w->property("galleryCell");
                        if (cell.isValid()) {
                            const auto i = static_cast<std::size_t>(cell.toInt());
                            // Widgets come in tree order, not cell order, so the vector grows to
                            // the highest index met: cell 5 first makes it 6 long, and cell 2
                            // later leaves it so. An index no widget carries still counts and
                            // keeps the origin (0, 0).
                            sheet.cells.resize(std::max(sheet.cells.size(), i + 1));
                            sheet.cells[i] = w->mapTo(&root, QPoint(0, 0));
                        }
                    }
                });
        }
        // An EXPECT, since gtest's ASSERT macros return without a value and can't stand in a
        // function that returns one.
        EXPECT_FALSE(sheet.image.isNull()) << "no gallery entry " << name.toStdString();
        return sheet;
    }

    test::TestContext env;
};

TEST_F(ControlsUiTest, KeyCapsShowTheirState) {
    const Sheet caps = render(QStringLiteral("controls-keycap"));
    ASSERT_EQ(caps.cells.size(), 8u);
    const QPoint inside(8, 12);
    EXPECT_EQ(caps.at(2, inside), style::kAccent);
    EXPECT_EQ(caps.at(1, inside), style::kInactive);
    EXPECT_NE(caps.at(0, inside), style::kInactive);
    EXPECT_EQ(caps.at(7, QPoint(14, 16)), style::kAccent) << "the selected title tab";
}

TEST_F(ControlsUiTest, SwitchAndSegmentShowTheirSides) {
    const Sheet s = render(QStringLiteral("controls-switch-segment"));
    ASSERT_EQ(s.cells.size(), 6u);
    // The switch measures 70 by 36 before scaling. Half its height is the distance from either end
    // to the centre of the knob resting there, so h / 2 and w - h / 2 probe the two sides.
    const int h = qRound(scaleHeight(36));
    const int w = qRound(scaleWidth(70));
    EXPECT_EQ(s.at(1, QPoint(h / 2, h / 2)), style::kAccent) << "on: the track left of the knob";
    EXPECT_EQ(s.at(0, QPoint(w - h / 2, h / 2)), style::kInactive) << "off: right of the knob";
    EXPECT_EQ(s.at(0, QPoint(h / 2, h / 2)), style::kWhite) << "off: the knob on the left";
    // Cell 4 is probed 8 pixels in from each end at half its height: the left side is selected,
    // the right one shows the panel.
    EXPECT_EQ(s.at(4, QPoint(8, qRound(scaleHeight(60)) / 2)), style::kAccent);
    EXPECT_EQ(s.at(4, QPoint(qRound(scaleWidth(500)) - 8, qRound(scaleHeight(60)) / 2)),
              style::kPanel);
}

TEST_F(ControlsUiTest, SlidersFillTheirTrackUpToTheThumb) {
    const Sheet s = render(QStringLiteral("controls-sliders"));
    ASSERT_EQ(s.cells.size(), 10u);
    // The track begins after the icon and its gap.
    const int left = qRound(scaleWidth(style::kSliderIconSize) + scaleWidth(style::kSliderIconGap));
    // The row is as high as the tallest of the icon, 20 scaled units and the thumb's diameter plus
    // 8, rounded up to whole pixels. The halving is an integer division, so a height of 35 gives y
    // = 17.
    const int y =
        static_cast<int>(std::ceil(std::max({scaleHeight(style::kSliderIconSize), scaleHeight(20.0),
                                             2 * scaleHeight(style::kSliderThumbRadius) + 8}))) /
        2;
    const int trackEnd = left + qRound(scaleWidth(320));
    // Staying 30 pixels inside both ends of the track keeps the probes off its very edges.
    EXPECT_EQ(s.at(1, QPoint(left + 30, y)), style::kAccent);
    EXPECT_EQ(s.at(1, QPoint(trackEnd - 30, y)), style::kInactive);
    EXPECT_EQ(s.at(0, QPoint(trackEnd - 30, y)), style::kInactive) << "at the minimum";
}

TEST_F(ControlsUiTest, EveryControlSheetHasItsCells) {
    struct Case {
        const char* name;
        std::size_t cells;
    };
    const Case cases[] = {{"controls-dropdown", 4},
                          {"controls-category-tabs", 2},
                          {"controls-chips-input", 6},
                          {"controls-card-tiles", 8},
                          {"controls-animated-list", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sheet s = render(QString::fromLatin1(c.name));
        EXPECT_EQ(s.cells.size(), c.cells);
        EXPECT_EQ(s.image.pixel(3, 3), style::kPanel);
    }
}

// The open list is a popup window of its own, so it is written here.
TEST_F(ControlsUiTest, TheOpenDropdownListIsWrittenWithAHighlightedRow) {
    const QStringList languages{QStringLiteral("English"), QStringLiteral("Français"),
                                QStringLiteral("简体中文")};
    // The second language is the current choice, so a highlight on the third row can only come
    // from the mouse.
    DropdownField field(UiContext(env.context()), languages[1], languages, {}, scaleWidth(380),
                        scaleHeight(50));
    field.show();
    field.openMenu();
    QWidget* menu = field.menu();
    ASSERT_NE(menu, nullptr);
    // Row 2 lies between 2 and 3 item heights below the padding, so 2.5 heights hit its middle.
    const QPoint third(menu->width() / 2,
                       qRound(style::kMenuPadding + scaleHeight(style::kMenuItemHeight) * 2.5));
    QMouseEvent move(QEvent::MouseMove, third, menu->mapToGlobal(third), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move before it returns, so the highlight can be checked without
    // running an event loop.
    QApplication::sendEvent(menu, &move);
    EXPECT_EQ(field.choice().highlighted(), 2);
    const QImage shot = menu->grab().toImage();
    EXPECT_EQ(shot.pixel(12, third.y()), style::kMenuHover);
    const QString dir = AppConfig::executableDirectory() + QStringLiteral("/../gallery");
    // Saving doesn't create directories; mkpath does, and also succeeds when the directory is
    // already there.
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QStringLiteral("/controls-dropdown-menu.png")));
}

}  // namespace
}  // namespace kelto

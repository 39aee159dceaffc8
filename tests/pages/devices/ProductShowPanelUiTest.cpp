/*
 * Renders two gallery entries that hold the product panel and checks the rows, their colours and
 * the scroll bar. The gallery calls back with the live host widget, and there the tests read
 * geometry and state; colours are then taken from the finished image at the positions noted in the
 * callback. Expected sizes go through the same scaling and rounding helpers, so the pixel
 * positions follow the layout scale.
 */
#include "Gallery.h"

#include "pages/devices/ProductShowPanel.h"
#include "support/TestContext.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"

#include <QImage>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace kelto {
namespace {

// Blends top over an opaque bottom by top's alpha. For 0x32000000 over 0xFF192231 the alpha is
// 50/255, about 0.196, so red 25 becomes 20, green 34 becomes 27 and blue 49 becomes 39.
QColor over(QRgb top, QRgb bottom) {
    const QColor a = style::color(top);
    const QColor b = style::color(bottom);
    const double t = a.alphaF();
    return QColor(qRound(a.red() * t + b.red() * (1 - t)),
                  qRound(a.green() * t + b.green() * (1 - t)),
                  qRound(a.blue() * t + b.blue() * (1 - t)));
}

// Allows 2 steps per channel for rounding differences between this blend and the painter's.
void expectNear(const QColor& seen, const QColor& wanted, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(seen.red(), wanted.red(), 2);
    EXPECT_NEAR(seen.green(), wanted.green(), 2);
    EXPECT_NEAR(seen.blue(), wanted.blue(), 2);
}

// The gallery's panel: three products, the second current, the third
// hovered, and the linkage row.
TEST(ProductShowPanelUiTest, RowsShowSelectionHoverAndPicturesAtTheirSizes) {
    test::TestContext env;
    gallery::prepareGalleryContext();
    const gallery::Gallery all = gallery::allEntries();
    const auto entry = std::find_if(all.entries().begin(), all.entries().end(), [](const auto& e) {
        return e.name == QStringLiteral("devices-product-panel");
    });
    ASSERT_NE(entry, all.entries().end());

    // Filled with plain values in the callback, so nothing after it needs the widgets.
    std::vector<QRect> rowBoxes;
    std::vector<ProductRowLook> looks;
    std::vector<bool> pictures;
    const QImage shot = gallery::renderEntry(
        *entry, [&] { env.scheduler().runDue(); },
        [&](const QWidget& host) {
            const auto* panel = host.findChild<ProductShowPanel*>();
            // A failed ASSERT leaves just the lambda, not the test. The lists then stay empty and
            // the size check after rendering stops the test.
            ASSERT_NE(panel, nullptr);
            for (ProductShowRow* row : panel->rows()) {
                // Mapped to the host, because the pixel positions in the shot are counted from the
                // host's corner.
                rowBoxes.emplace_back(row->mapTo(&host, QPoint(0, 0)), row->size());
                looks.push_back(row->look());
                const auto* picture = row->findChild<QWidget*>();
                pictures.push_back(picture && picture->width() == qRound(scaleHeight(75)));
            }
        });
    ASSERT_EQ(rowBoxes.size(), 4u);
    EXPECT_EQ(looks, (std::vector<ProductRowLook>{ProductRowLook::plain, ProductRowLook::selected,
                                                  ProductRowLook::hovered, ProductRowLook::plain}));
    EXPECT_EQ(pictures, std::vector<bool>(4, true));
    EXPECT_EQ(rowBoxes[0].height(), qRound(scaleHeight(75)));

    expectNear(shot.pixelColor(3, 3), style::color(style::kPanel), "the panel");
    // At scale 1 the bar is 10 wide: x = 5 lies in its middle and x = 14 just inside the band
    // beside it.
    const int bar = qRound(scaleWidth(10));
    const auto at = [&](std::size_t row, int x) {
        return shot.pixelColor(x, rowBoxes[row].center().y());
    };
    expectNear(at(1, bar / 2), style::color(style::kAccent), "the selected row's bar");
    expectNear(at(1, bar + 4), over(0x32000000, style::kPanel), "its band");
    expectNear(at(2, bar / 2), style::color(style::kInactive), "the hovered row's bar");
    expectNear(at(2, bar + 4), style::color(style::kInactive), "its band");
    expectNear(at(0, bar / 2), style::color(style::kPanel), "a plain row");
    // At scale 1 this is 10 + 290 = 300. Column 302 must be panel again, and so must column 298
    // one pixel below the row's top, where a square corner would still show the hover colour.
    const int bandEnd = bar + qRound(scaleWidth(290));
    expectNear(at(2, bandEnd + 2), style::color(style::kPanel), "the band ends at 300");
    expectNear(shot.pixelColor(bandEnd - 2, rowBoxes[2].top() + 1), style::color(style::kPanel),
               "its right end is round");
}

// Nine products and the linkage row do not fit: the list's scroll bar shows
// inside the column, so the rows below are not lost from sight.
TEST(ProductShowPanelUiTest, RowsBelowTheListShowAsItsScrollBarInTheColumn) {
    test::TestContext env;
    gallery::prepareGalleryContext();
    const gallery::Gallery all = gallery::allEntries();
    const auto entry = std::find_if(all.entries().begin(), all.entries().end(), [](const auto& e) {
        return e.name == QStringLiteral("devices-product-panel-nine");
    });
    ASSERT_NE(entry, all.entries().end());
    // Set at the end of the callback, so the test also fails if the callback never ran or left
    // early.
    bool inspected = false;
    gallery::renderEntry(
        *entry, [&] { env.scheduler().runDue(); },
        [&](const QWidget& host) {
            const auto* panel = host.findChild<ProductShowPanel*>();
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->rows().size(), 10u);
            const QScrollBar* bar = panel->listView()->verticalScrollBar();
            ASSERT_TRUE(bar->isVisible()) << "the rows fit";
            // A maximum of 0 would mean there is nothing to scroll to.
            EXPECT_GT(bar->maximum(), 0);
            // Mapped into the panel's coordinates, so the right edges of bar and column can be
            // compared directly.
            const QRect barBox(bar->mapTo(panel, QPoint(0, 0)), bar->size());
            EXPECT_LE(barBox.right(), panel->rect().right()) << "the bar is cut by the column";
            inspected = true;
        });
    EXPECT_TRUE(inspected);
}

}  // namespace
}  // namespace kelto

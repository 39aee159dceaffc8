// A product chosen with the pointer: the mode bar replaces the product list
// under a pointer that stands still, and the item that lands under it loses
// its hover band once the pointer leaves.
#include "support/KeltoSession.h"
#include "support/X11Windows.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelto {
namespace {

constexpr QRgb kHoverBand = 0x414858;

// Pixels of the item's left half in the hover band's colour.
int bandPixels(const QImage& window, const QRect& item) {
    int count = 0;
    for (int y = item.top(); y <= item.bottom(); ++y) {
        for (int x = item.left(); x < item.left() + item.width() / 2; ++x) {
            const QRgb p = window.pixel(x, y);
            count += std::abs(qRed(p) - qRed(kHoverBand)) <= 4 &&
                             std::abs(qGreen(p) - qGreen(kHoverBand)) <= 4 &&
                             std::abs(qBlue(p) - qBlue(kHoverBand)) <= 4
                         ? 1
                         : 0;
        }
    }
    return count;
}

TEST(ModeBarHoverX11Test, TheItemThatLandsUnderThePointerLosesItsHoverWhenThePointerLeaves) {
    test::KeltoSession session(QStringLiteral("ModeBarHoverX11Test"));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    ASSERT_TRUE(session.chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("modeNavigationBar")));
    session.waitForStillWindow();
    const QStringList items = {"syncMode",  "movieMode", "gameMode", "whiteMode",
                               "colorMode", "sceneMode", "musicMode"};

    // The pointer leaves the bar for the page's empty middle, in steps.
    const QRect window = session.windowGeometry();
    for (int step = 1; step <= 4; ++step) {
        test::xdotool({QStringLiteral("mousemove"),
                       QString::number(window.left() + window.width() * step / 8),
                       QString::number(window.top() + window.height() * 7 / 8)},
                      session.display());
    }
    session.waitForStillWindow();
    session.screenshot(QStringLiteral("01-pointer-gone"));
    const QImage shot = session.grabWindow();
    for (const QString& name : items) {
        const auto item = session.widgetRect(name);
        if (!item) {
            continue;
        }
        EXPECT_LT(bandPixels(shot, *item), 50) << name.toStdString() << " keeps its hover band";
    }
}

}  // namespace
}  // namespace kelto

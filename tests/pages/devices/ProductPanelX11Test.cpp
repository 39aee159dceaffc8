// The product panel end to end: the demo's light bar and wireless manager
// listed with their pictures and names, one chosen and then both linked, and
// the colour frames of the chosen mode reaching the products.
#include "core/ProductCatalogue.h"
#include "support/KeltoSession.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

// Compared for equality with QImage::pixel, so the alpha byte has to be FF as in an opaque shot.
constexpr QRgb kPanel = 0xFF192231;
constexpr QRgb kAccent = 0xFF475DD5;
const QString kLinked = QStringLiteral("999999-linkName");

// Pixels of the shot inside box that are not the panel's colour.
int drawnPixels(const QImage& shot, const QRect& box) {
    // QRect's bottom() and right() are the last pixels inside, hence <= in both loops. The box has
    // to lie within the shot, as QImage::pixel gives no real colour outside it and the result
    // would count as drawn.
    int drawn = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            drawn += shot.pixel(x, y) != kPanel ? 1 : 0;
        }
    }
    return drawn;
}

// The row's picture (the left part) and its name in white (the rest) are drawn.
bool showsPictureAndName(const QImage& shot, const QRect& row) {
    const int picture = row.height();  // square, as high as the row
    // Scales with the row and multiplies first to keep the integer division exact enough. In a row
    // of 325 by 75 the picture starts at 20 and is 75 wide, more than 150 of its pixels must be
    // drawn, and the label covers 190 pixels from 99 on.
    const int left = row.left() + row.width() * 20 / 325;
    if (drawnPixels(shot, QRect(left, row.top(), picture, row.height())) <= picture * 2) {
        return false;
    }
    const QRect label(left + picture + 4, row.top(), row.width() * 190 / 325, row.height());
    int white = 0;
    for (int y = label.top(); y <= label.bottom(); ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            const QColor c = QColor::fromRgb(shot.pixel(x, y));
            // All three channels must be bright. The accent colour has a blue of 213 but low red
            // and green, so it does not pass for text.
            white += c.red() > 200 && c.green() > 200 && c.blue() > 200 ? 1 : 0;
        }
    }
    return white > 20;
}

// Does not wait for the panel when the click itself failed.
bool backToThePanel(test::KeltoSession& session) {
    return session.click(QStringLiteral("SelectProductHelper")) &&
           session.waitForWidget(QStringLiteral("productShowNavigationBar"));
}

TEST(ProductPanelX11Test, AClickChoosesAProductAndTheLinkageRowLinksBoth) {
    test::KeltoSession session(QStringLiteral("ProductPanelX11Test"));
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();

    QString bar;
    QString manager;
    ASSERT_TRUE(session.waitFor(
        [&] {
            // The predicate fills both names for the rest of the test. They are matched as
            // prefixes, so "0-" does not pick up the widget that starts with "10-".
            bar = session.widgetStartingWith(QStringLiteral("0-"));
            manager = session.widgetStartingWith(QStringLiteral("10-"));
            return !bar.isEmpty() && !manager.isEmpty() && session.widgetRect(kLinked).has_value();
        },
        20000))
        << session.screenshot(QStringLiteral("00-failed")).toStdString() << " "
        << session.widgetNames().join(u' ').toStdString();
    EXPECT_TRUE(bar.endsWith(getProductName(0))) << bar.toStdString();
    EXPECT_TRUE(manager.endsWith(getProductName(10))) << manager.toStdString();
    // Once the list's entry animation is over (the rows have slid into
    // place), every row shows its picture and name.
    QRect barRow, managerRow, linkRow;
    QImage listed;
    // Each call refreshes the three boxes and the shot together, and the checks after a wait use
    // what the last call left. A missing widget gives a null QRect with left() 0, which could
    // equal the panel's edge, so barRow is tested for null as well.
    const auto rowsSettled = [&] {
        barRow = session.widgetRect(bar).value_or(QRect());
        managerRow = session.widgetRect(manager).value_or(QRect());
        linkRow = session.widgetRect(kLinked).value_or(QRect());
        const int panelLeft =
            session.widgetRect(QStringLiteral("productShowNavigationBar")).value_or(QRect()).left();
        listed = session.grabWindow();
        return !listed.isNull() && !barRow.isNull() && barRow.left() == panelLeft &&
               managerRow.left() == panelLeft && linkRow.left() == panelLeft;
    };
    EXPECT_TRUE(session.waitFor(
        [&] {
            // rowsSettled() has to come first, since the picture checks read the shot and boxes it
            // has just taken.
            return rowsSettled() && showsPictureAndName(listed, barRow) &&
                   showsPictureAndName(listed, managerRow) && showsPictureAndName(listed, linkRow);
        },
        5000));
    EXPECT_FALSE(session.screenshot(QStringLiteral("01-panel")).isEmpty());
    // The pixel checks below need a real image, while the failed wait above lets the test go on to
    // save its screenshot.
    ASSERT_FALSE(listed.isNull());
    EXPECT_LT(barRow.top(), managerRow.top());
    EXPECT_LT(managerRow.top(), linkRow.top()) << "the linkage row is last";
    // Two pixels in from the left at half height is where a chosen row shows its accent bar.
    EXPECT_EQ(listed.pixel(barRow.left() + 2, barRow.center().y()), kPanel) << "none chosen yet";

    SCOPED_TRACE("the light bar chosen, in GAME: its frames, none for the manager");
    ASSERT_TRUE(session.click(bar));
    ASSERT_TRUE(session.click(QStringLiteral("gameMode")));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("GamePageNavigation")));
    // Cleared once the page is open, so that just the frames of this mode and selection are
    // counted.
    session.lightBar().clearFrames();
    session.wirelessManager().clearFrames();
    EXPECT_TRUE(session.waitFor(
        [&] { return session.lightBar().framesWithCommand(0x01).size() >= 5; }, 8000));
    // Checked after five frames have reached the bar, which gives a wrongly driven manager time to
    // receive some too.
    EXPECT_TRUE(session.wirelessManager().colourFrames().empty())
        << "only the chosen product is driven";
    session.screenshot(QStringLiteral("02-bar-in-game"));

    ASSERT_TRUE(backToThePanel(session));
    EXPECT_TRUE(session.waitFor(
        [&] {
            return rowsSettled() && listed.pixel(barRow.left() + 2, barRow.center().y()) == kAccent;
        },
        5000))
        << "the chosen row's bar";
    // Reads the same shot in which the light bar's row was found chosen, so both results hold at
    // one moment.
    EXPECT_EQ(listed.pixel(linkRow.left() + 2, linkRow.center().y()), kPanel);
    session.screenshot(QStringLiteral("03-bar-selected"));

    SCOPED_TRACE("the linkage row: both products get the mode's frames");
    ASSERT_TRUE(session.click(kLinked));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("GamePageNavigation")))
        << "the linked group opens the stored tab";
    // The bar has frames from its own turn, which would satisfy the wait without the link working.
    session.lightBar().clearFrames();
    session.wirelessManager().clearFrames();
    EXPECT_TRUE(session.waitFor(
        [&] {
            // The blocks 0 and 1 are checked separately, so colours for just one of them do not
            // pass.
            return session.lightBar().framesWithCommand(0x01).size() >= 5 &&
                   !session.wirelessManager().colourBlocksOf(0).empty() &&
                   !session.wirelessManager().colourBlocksOf(1).empty();
        },
        8000))
        << "bar " << session.lightBar().framesWithCommand(0x01).size() << ", manager "
        << session.wirelessManager().colourFrames().size();
    session.screenshot(QStringLiteral("04-linked-in-game"));

    ASSERT_TRUE(backToThePanel(session));
    EXPECT_TRUE(session.waitFor(
        [&] {
            return rowsSettled() &&
                   listed.pixel(linkRow.left() + 2, linkRow.center().y()) == kAccent;
        },
        5000));
    // The accent has to leave the light bar's row, not merely appear on the linkage row as well.
    EXPECT_EQ(listed.pixel(barRow.left() + 2, barRow.center().y()), kPanel);
    session.screenshot(QStringLiteral("05-linkage-selected"));
}

}  // namespace
}  // namespace kelto

/*
 * Checks the shared widgets by their sizes, their callbacks and the pixels they paint: picture
 * view, dialog button, colour card tile, key strip, kept-alive pages, download view and level
 * ring. The fixture fixes the screen metrics and points the install directory at the test
 * program's folder, so sizes are repeatable and installed pictures can be found. Timed behaviour
 * runs on the test context's scheduler, which moves only when a test advances it. One test makes a
 * second context to show that a widget stays with the one it was built with.
 */
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/DownloadProgressView.h"
#include "ui/widgets/KeyComboStrip.h"
#include "ui/widgets/MyKeepAlivePageView.h"
#include "ui/widgets/QvImageView.h"

#include "core/AppConfig.h"
#include "core/ErrorLogHandler.h"
#include "support/TestContext.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kelto {
namespace {

class SharedWidgetsTest : public ::testing::Test {
protected:
    SharedWidgetsTest() {
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
        AppPaths paths = appConfig().paths();
        paths.installDirectory = AppConfig::executableDirectory();  // the real pictures
        appConfig().setPaths(paths);
    }

    test::TestContext env;
};

// The picture is 10 wide and 20 high, a shape unlike the boxes it is shown in, so that containing
// it and filling with it give different pixels.
QByteArray squareSvg(const char* colour) {
    return QByteArray(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"20\" "
               "viewBox=\"0 0 10 20\"><rect width=\"10\" height=\"20\" fill=\"") +
           colour + "\"/></svg>";
}

TEST_F(SharedWidgetsTest, AMissingFileKeepsItsBoxUntilTheFileAppears) {
    const QString path = env.root() + QStringLiteral("/later/product.dll");
    QvImageView sized(UiContext(env.context()), ImageSourceType::file, path, QSizeF(120, 80));
    EXPECT_FALSE(sized.hasPicture());
    EXPECT_EQ(sized.size(), QSize(120, 80)) << "an empty box exactly width by height";
    QvImageView unsized(UiContext(env.context()), ImageSourceType::file, path);
    // Without a given size the box follows the picture, so it is empty now and becomes 10 by 20
    // after the refresh below.
    EXPECT_EQ(unsized.size(), QSize(0, 0)) << "no size given: a box of no size";
    EXPECT_EQ(env.errorLogEntryCount(), 0) << "a missing file is no error";

    test::writeFile(path, squareSvg("#FF0000"));  // content decides, not the .dll name
    sized.refresh();
    unsized.refresh();
    EXPECT_TRUE(sized.hasPicture());
    EXPECT_EQ(sized.size(), QSize(120, 80));
    EXPECT_EQ(unsized.size(), QSize(10, 20)) << "the picture's own size";

    // Contain scales by the smaller ratio: min(120 / 10, 80 / 20) = 4 gives a picture of 40 by 80,
    // covering x 40 to 80. So x 60 is red and x 5 stays transparent, until fill stretches the
    // picture over the whole box.
    const QImage shot = sized.grab().toImage();
    EXPECT_EQ(shot.pixelColor(60, 40), QColor(Qt::red)) << "contain: centred";
    EXPECT_EQ(shot.pixelColor(5, 40).alpha(), 0) << "contain leaves the sides empty";
    sized.setFit(ImageFit::fill);
    EXPECT_EQ(sized.grab().toImage().pixelColor(5, 40), QColor(Qt::red));
}

TEST_F(SharedWidgetsTest, AnUnreadablePictureIsLoggedAndLeavesTheBoxEmpty) {
    const QString path = env.root() + QStringLiteral("/broken.png");
    test::writeFile(path, "not a picture");
    // Installed before the views are made, because they load their pictures while being built and
    // the failures must reach the log.
    ErrorLogHandler().init();
    QvImageView view(UiContext(env.context()), ImageSourceType::file, path, QSizeF(30, 30));
    EXPECT_FALSE(view.hasPicture());
    EXPECT_EQ(view.size(), QSize(30, 30));
    QvImageView asset(UiContext(env.context()), ImageSourceType::asset,
                      QStringLiteral("assets/images/no_such.png"), QSizeF(30, 30));
    EXPECT_FALSE(asset.hasPicture());
    // One entry is for the undecodable file and one for the missing asset. A missing asset counts
    // as an error, unlike a missing path of type file.
    EXPECT_EQ(env.errorLogEntryCount(), 2);
    QvImageView back(UiContext(env.context()), ImageSourceType::asset,
                     QStringLiteral("assets/images/back.png"), QSizeF(25, 25));
    EXPECT_TRUE(back.hasPicture()) << "an installed asset";
}

// A widget keeps the context it was built with: its fonts, its layout and its
// pictures come from there, whichever thread context is current when it is
// made, laid out or drawn.
TEST_F(SharedWidgetsTest, AWidgetDrawsWithTheContextItWasBuiltWith) {
    test::TestContext other;  // current until the scope below
    // Twice the width and height of the fixture's screen, so that the two contexts give different
    // text sizes.
    layoutScaling(other.context()).setScreenMetrics({3840, 2160, 1.0});
    layoutScaling(other.context()).computeWindowSize();
    // From here env's context is current while built still refers to the other one, so a widget
    // that asked for the current context would get the wrong sizes.
    const ScopedThreadContext calling(env.context());
    const UiContext built(other.context());
    const int builtSize = appFont(textSizes(other.context()).size21()).pixelSize();
    // If both contexts gave the same size, the comparisons below would prove nothing.
    ASSERT_NE(builtSize, appFont(textSizes(env.context()).size21()).pixelSize());

    std::unique_ptr<DialogButton> button(dialogButton(built, QStringLiteral("OK"), 0, {}));
    EXPECT_EQ(button->font().pixelSize(), builtSize) << "its label at its own size";

    ColorCardModel card;
    card.name = QStringLiteral("own");
    const ColorCardTileLook look{
        .size = 80, .isSelected = false, .isTappable = false, .showName = true};
    // Both tiles get the same model and the same look of size 80, so only the context can make
    // their heights differ.
    const ColorCardTile big(built, card, look, {});
    const ColorCardTile usual(UiContext(env.context()), card, look, {});
    EXPECT_GT(big.sizeHint().height(), usual.sizeHint().height()) << "its name at its own size";

    const QString path = env.root() + QStringLiteral("/picture.svg");
    test::writeFile(path, squareSvg("#00FF00"));
    const QvImageView picture(built, ImageSourceType::file, path, QSizeF(20, 20));
    EXPECT_TRUE(picture.hasPicture());
    // Each context has its own picture cache, and the load must land in the one the view was built
    // with.
    EXPECT_EQ(pictureCache(other.context()).size(), 1u);
    EXPECT_EQ(pictureCache(env.context()).size(), 0u);
}

TEST_F(SharedWidgetsTest, TheDialogButtonIsAPillThatCallsItsTap) {
    int taps = 0;
    std::unique_ptr<DialogButton> button(dialogButton(
        UiContext(env.context()), QStringLiteral("Confirm"), style::kAccent, [&] { ++taps; }));
    EXPECT_EQ(button->height(), qRound(scaleHeight(style::kDialogButtonHeight)));
    // The width is at least twice the scaled 50, however short the label is.
    EXPECT_GE(button->width(), qRound(2 * scaleWidth(50)));
    QTest::mouseClick(button.get(), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    const QImage shot = button->grab().toImage();
    EXPECT_EQ(shot.pixelColor(button->width() / 2, 2), style::color(style::kAccent));
    EXPECT_EQ(shot.pixelColor(0, 0).alpha(), 0) << "rounded ends";
}

TEST_F(SharedWidgetsTest, AStripTapOrSpaceSelectsItAndReportsItsValue) {
    std::vector<double> taps;
    auto* row = new QLabel(QStringLiteral("Ctrl + A"));
    KeyComboStrip strip(row, {}, [&](double v) { taps.push_back(v); });
    // No layout manages the strip here, so it is given its preferred size by hand before its
    // geometry is read.
    strip.resize(strip.sizeHint());
    EXPECT_EQ(strip.height() - strip.pillRect().height(), 10) << "10 px below the pill";
    EXPECT_EQ(strip.grab().toImage().pixelColor(strip.width() / 2, strip.pillRect().height() / 2),
              style::color(style::kInactive));
    // Two pixels above the lower edge lies inside the 10 px gap, which belongs to the widget but
    // not to the pill.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(strip.width() / 2, strip.height() - 2));
    EXPECT_TRUE(taps.empty()) << "below the pill";
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.pillRect().center());
    EXPECT_TRUE(strip.isSelected());
    EXPECT_EQ(taps, std::vector<double>{0.0});
    EXPECT_EQ(row->geometry().center(), strip.pillRect().center()) << "content centred";
    EXPECT_EQ(strip.focusPolicy(), Qt::StrongFocus) << "Tab reaches it";
    QTest::keyClick(&strip, Qt::Key_Space);
    // The strip is already selected at this point, and a repeated tap still reports its value.
    EXPECT_EQ(taps, (std::vector<double>{0.0, 0.0})) << "Space taps it";
}

TEST_F(SharedWidgetsTest, KeptAlivePagesKeepTheirStateAndReportTheChange) {
    PageController controller;
    std::vector<int> changes;
    auto* first = new QLabel(QStringLiteral("typed text"));
    MyKeepAlivePageView view(&controller, {first, new QLabel},
                             [&](int i) { changes.push_back(i); });
    controller.jumpToPage(1);
    // With two pages, only 0 and 1 are valid. The jump to 7 must neither move the view nor reach
    // the callback, so the list below holds just 1 and 0.
    controller.jumpToPage(7);  // no such page
    controller.jumpToPage(0);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
    EXPECT_EQ(view.currentIndex(), 0);
    EXPECT_EQ(view.page(0), first);
    EXPECT_EQ(first->text(), QStringLiteral("typed text"));
}

TEST_F(SharedWidgetsTest, TheDownloadViewPollsUntilItIsGone) {
    double progress = 0.5;
    int reads = 0;
    // The lambda reads progress by reference, so a changed value is seen at the next poll, and
    // reads counts the polls.
    auto source = [&] {
        ++reads;
        return progress;
    };
    auto view = std::make_unique<DownloadProgressView>(UiContext(env.context()), source);
    EXPECT_EQ(view->percentText(), QStringLiteral("50%")) << "starts from the current progress";
    progress = 1.0;
    env.scheduler().advance(100);
    EXPECT_EQ(view->percentText(), QStringLiteral("100%"));
    // The value falls from 1.0 to show that the view follows the source downwards too; 99.4
    // percent is shown as 99.
    progress = 0.994;
    env.scheduler().advance(100);
    EXPECT_EQ(view->percentText(), QStringLiteral("99%"));
    view.reset();
    // Taken after the view is destroyed, so any later read would have to come from a poll that
    // outlived it.
    const int readsWhenGone = reads;
    env.scheduler().advance(1000);
    EXPECT_EQ(reads, readsWhenGone) << "a disposed view stops polling";
}

TEST_F(SharedWidgetsTest, TheLevelRingArcRunsClockwiseFromTheTop) {
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    // Each call starts from a black image, so no arc is left over from an earlier level, and the
    // painter ends with the call, before the pixels are read.
    const auto ringAt = [&](double level) {
        image.fill(Qt::black);
        QPainter painter(&image);
        paintLevelRing(painter, QRectF(20, 20, 160, 160), level);
    };
    const QColor accent = style::color(style::kAccent);
    const auto isAccent = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        // The margin of 12 per channel allows for the blending of smoothed edges.
        return std::abs(c.red() - accent.red()) < 12 && std::abs(c.blue() - accent.blue()) < 12;
    };
    ringAt(0);
    EXPECT_FALSE(isAccent(100, 20));
    EXPECT_GT(image.pixelColor(100, 20).red(), 30) << "the faint full circle";
    ringAt(0.25);
    // The ring has its centre at (100, 100) and a radius of 80. A quarter arc covers 0 to 90
    // degrees from the top, and its middle at 45 degrees lies at 100 + 56.6 and 100 - 56.6, which
    // is about (156, 43).
    EXPECT_TRUE(isAccent(156, 43)) << "between the top and the right";
    EXPECT_FALSE(isAccent(43, 43)) << "not on the left";
    EXPECT_FALSE(isAccent(100, 180)) << "not at the bottom";
    ringAt(1);
    EXPECT_TRUE(isAccent(100, 180));
    EXPECT_TRUE(isAccent(20, 100));
}

}  // namespace
}  // namespace kelto

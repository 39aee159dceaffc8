/*
 * Renders gallery entries to images and checks them by size and by single pixels. One test writes
 * every entry to disk and loads each picture back; the others draw one entry by name and probe
 * just inside and just outside the edges where a card should end, worked out from its scaled
 * design size. Drawing is given a callback that runs the scheduler's due work.
 */
#include "Gallery.h"

#include "core/AppConfig.h"
#include "support/TestContext.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace kelto {
namespace {

// Writes every picture of the gallery into the build folder (build/gallery)
// for a person to look at, and checks what can be told from the pixels.
class ShellGalleryUiTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so `env` already exists when the gallery is
    // prepared.
    ShellGalleryUiTest() { gallery::prepareGalleryContext(); }

    QImage render(const QString& name) {
        const gallery::Gallery all = gallery::allEntries();
        for (const auto& entry : all.entries()) {
            if (entry.name == name) {
                return gallery::renderEntry(entry, [this] { env.scheduler().runDue(); });
            }
        }
        // Fails the test without stopping it; the caller goes on with a null image.
        ADD_FAILURE() << "no gallery entry " << name.toStdString();
        return {};
    }

    test::TestContext env;
};

TEST_F(ShellGalleryUiTest, WritesEveryEntryAsAPicture) {
    const QString dir = AppConfig::executableDirectory() + QStringLiteral("/../gallery");
    const auto entries = gallery::allEntries();
    const auto written = gallery::writeEntries(entries, dir, [this] { env.scheduler().runDue(); });
    // The loop below walks only the written names, so a skipped entry would show up nowhere but in
    // this count.
    EXPECT_EQ(written.size(), entries.entries().size());
    for (const QString& name : written) {
        SCOPED_TRACE(name.toStdString());
        const QImage image(dir + u'/' + name + QStringLiteral(".png"));
        EXPECT_FALSE(image.isNull());
        EXPECT_GT(image.width(), 50);
    }
}

TEST_F(ShellGalleryUiTest, ThePowerOffOverlayDimsThePageAroundAWhiteCard) {
    const QImage page = render(QStringLiteral("page-power-off"));
    ASSERT_EQ(page.size(), gallery::windowSize());
    // The corner: the panel under 0xC8 black.
    const QColor panel = style::color(style::kPanel);
    const QColor corner = page.pixelColor(3, page.height() - 3);
    // 0xC8 is 200, so about 0.216 of each channel remains: 255 would come out near 55. The
    // tolerance of 2 absorbs rounding.
    const double keep = 1 - 0xC8 / 255.0;
    EXPECT_NEAR(corner.red(), panel.red() * keep, 2);
    EXPECT_NEAR(corner.blue(), panel.blue() * keep, 2);
    // The card: 450 x 410 design, centred, white.
    const QPoint centre = page.rect().center();
    // If 450 scaled to itself, half would be 225, and the probes would lie 221 (card) and 229
    // (dimmed page) left of the centre.
    const int halfWidth = qRound(scaleWidth(450) / 2);
    EXPECT_EQ(page.pixelColor(centre.x() - halfWidth + 4, centre.y()), QColor(Qt::white));
    EXPECT_NE(page.pixelColor(centre.x() - halfWidth - 4, centre.y()), QColor(Qt::white));
    const int halfHeight = qRound(scaleHeight(410) / 2);
    EXPECT_EQ(page.pixelColor(centre.x(), centre.y() - halfHeight + 3), QColor(Qt::white));
    EXPECT_NE(page.pixelColor(centre.x(), centre.y() - halfHeight - 3), QColor(Qt::white));

    const QImage lit = render(QStringLiteral("page-lit"));
    // The same corner undimmed, which ties the darker colour above to the power-off state.
    EXPECT_EQ(lit.pixelColor(3, lit.height() - 3), panel) << "a lit product: no overlay";
}

TEST_F(ShellGalleryUiTest, TheTextDialogIsAWhiteCardOnItsBarrier) {
    const QImage shot = render(QStringLiteral("dialog-text"));
    const QPoint centre = shot.rect().center();
    const int halfHeight = qRound(scaleHeight(250) / 2);
    EXPECT_EQ(shot.pixelColor(centre.x() - qRound(scaleWidth(600) / 2) + 5, centre.y()),
              QColor(Qt::white));
    EXPECT_NE(shot.pixelColor(centre.x(), centre.y() + halfHeight + 4), QColor(Qt::white));
    // The buttons sit in the lower part of the card, in their two colours.
    bool accentSeen = false;
    // Scans one row near the card's bottom edge and stops at the first exact accent pixel, so the
    // button's horizontal position need not be known.
    for (int x = centre.x() - 250; x < centre.x() + 250 && !accentSeen; ++x) {
        accentSeen = shot.pixelColor(x, centre.y() + halfHeight - qRound(scaleHeight(60))) ==
                     style::color(style::kAccent);
    }
    EXPECT_TRUE(accentSeen) << "the confirm button";
}

}  // namespace
}  // namespace kelto

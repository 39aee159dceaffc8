#include "Gallery.h"

#include "support/TestContext.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace kelto {
namespace {

// The white label pixels in the outer columns of a tile, below its picture
// and above its round corners (where the white card shows): a label wider
// than its tile is cut there. The tile's fill over the card is light grey.
int labelPixelsAtTheEdges(const QImage& tile) {
    int found = 0;
    const int edge = std::max(2, tile.width() / 40);
    for (int y = tile.height() * 3 / 4; y < tile.height() * 15 / 16; ++y) {
        for (int x = 0; x < tile.width(); ++x) {
            if (x >= edge && x < tile.width() - edge) {
                continue;
            }
            const QColor pixel = tile.pixelColor(x, y);
            found += pixel.alpha() > 128 && pixel.lightness() > 245 ? 1 : 0;
        }
    }
    return found;
}

// French names the lamps with the longest words: both tiles' labels stay
// inside their tiles.
TEST(LampSwitchCardUiTest, TheTileLabelsFitTheirTilesInFrench) {
    test::TestContext env;
    gallery::prepareGalleryContext();
    const gallery::Gallery all = gallery::allEntries();
    const auto entry = std::find_if(all.entries().begin(), all.entries().end(), [](const auto& e) {
        return e.name == QStringLiteral("devices-settings-lamp-switch-fr");
    });
    ASSERT_NE(entry, all.entries().end());
    int tiles = 0;
    gallery::renderEntry(
        *entry, [&] { env.scheduler().runDue(); },
        [&](const QWidget& host) {
            for (const char* name : {"spotLampTile", "ambientLampTile"}) {
                SCOPED_TRACE(name);
                auto* tile = host.findChild<QWidget*>(QString::fromLatin1(name));
                ASSERT_NE(tile, nullptr);
                EXPECT_EQ(labelPixelsAtTheEdges(tile->grab().toImage()), 0);
                ++tiles;
            }
        });
    EXPECT_EQ(tiles, 2);
}

}  // namespace
}  // namespace kelto

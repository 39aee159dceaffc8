/*
 * Opens the real movie and white pages on a bench, finds their widgets by object name, clicks them
 * and checks pictures, visibility, the product's layout and the light models sent. The fixture
 * sets the screen metrics and the install directory before a page is built, because sizes and
 * picture paths are derived from them. Opening and clicking both end in settle(), so that
 * expectations see the page after it has reacted.
 */
#include "core/AppConfig.h"
#include "pages/modes/MoviePage.h"
#include "pages/modes/ScreenSyncPageOps.h"
#include "pages/modes/WhitePage.h"
#include "support/ScreenPageBench.h"
#include "support/StartedPageState.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/PictureCache.h"
#include "ui/widgets/QvImageView.h"

#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

// The pages' widgets as a user meets them: found by their keys, clicked.
class MovieWhitePagesTest : public ::testing::Test {
protected:
    MovieWhitePagesTest() {
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        AppPaths paths = appConfig().paths();
        // Works on a copy of the current paths and changes one entry, so the other directories
        // stay as they were.
        paths.installDirectory = AppConfig::executableDirectory();  // the real pictures
        appConfig().setPaths(paths);
        bar = bench.addProduct(0);
        rgbw = bench.addProduct(WhitePageState::kRgbwProductType);
        bench.select(bar);
    }

    template <class Page>
    std::unique_ptr<Page> open() {
        // The pointer owns the page. As a local of the test it is destroyed before the fixture's
        // bench and products, which the page uses while it lives.
        std::unique_ptr<Page> page(BasePage::create<Page>());
        page->resize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080)));
        // Without this the visibility checks would fail, since isVisible() is false for a child of
        // a hidden window.
        page->show();
        settle();
        return page;
    }
    // Qt events go first, so that work they put on the scheduler without a delay still runs in the
    // same call. Delayed work needs advance() on the scheduler.
    void settle() {
        QCoreApplication::processEvents();
        bench.env.scheduler().runDue();
    }
    void click(QWidget& page, const QString& key) {
        auto* widget = page.findChild<QWidget*>(key);
        ASSERT_NE(widget, nullptr) << key.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton);
        settle();
    }

    test::ScreenPageBench bench;
    std::shared_ptr<ProductModel> bar;
    std::shared_ptr<ProductModel> rgbw;
};

TEST_F(MovieWhitePagesTest, TheTappedLetterBoxButtonIsTheOneShownSelected) {
    auto page = open<MoviePage>();
    EXPECT_EQ(page->objectName(), QStringLiteral("MoviePage"));
    click(*page, QStringLiteral("movieScreen_2"));
    for (int i = 0; i < MoviePageState::kScreenCount; ++i) {
        auto* button = page->findChild<QvImageView*>(QStringLiteral("movieScreen_%1").arg(i));
        // Compares all the buttons, so a previous selection that kept its selected picture fails
        // too.
        EXPECT_EQ(button->path(), MoviePageState::screenPicture(i, i == 2)) << i;
        EXPECT_TRUE(button->hasPicture()) << "our drawing is installed: " << i;
    }
    EXPECT_EQ(bar->modeAttribute.movieAttribute.screenCaptureColorModeEmun,
              ScreenCaptureColorModeEmun::movie_4_3);
}

TEST_F(MovieWhitePagesTest, ThePresetsOrTheTemperatureSliderFollowTheTarget) {
    auto page = open<WhitePage>();
    EXPECT_EQ(page->objectName(), QStringLiteral("WhitePage"));
    auto* presets = page->findChild<QWidget*>(QStringLiteral("whitePreset_0"));
    auto* slider = page->findChild<QWidget*>(QStringLiteral("whiteTemperatureSlider"));
    EXPECT_TRUE(presets->isVisible());
    EXPECT_FALSE(slider->isVisible());

    // Lets the frame that the page sends after being shown go out before counting, or it could be
    // mistaken for one of the two models that the click must add.
    bench.env.scheduler().advance(WhitePageState::kShowFrameDelayMs);
    const std::size_t before = bench.sender.lightModels.size();
    click(*page, QStringLiteral("whitePreset_0"));
    EXPECT_EQ(bench.sender.lightModels.size(), before + 2);
    EXPECT_EQ(page->state().coolWarmIndex(), 0);

    bench.select(rgbw);
    // Presets and slider both exist from the start, and a refresh only switches which is visible,
    // so the pointers found above stay valid after the product changes.
    page->refresh();
    settle();
    EXPECT_FALSE(presets->isVisible());
    EXPECT_TRUE(slider->isVisible());
}

TEST_F(MovieWhitePagesTest, EveryPictureThePagesNameIsInstalled) {
    std::vector<ProductImageSource> named;
    // Collects both looks of each movie button, the preset pictures, two single icons and the
    // bench's list, so one loop can check them all and report each missing file by its path.
    for (int i = 0; i < MoviePageState::kScreenCount; ++i) {
        named.push_back({MoviePageState::screenPicture(i, true), ImageSourceType::asset});
        named.push_back({MoviePageState::screenPicture(i, false), ImageSourceType::asset});
    }
    for (const WhitePreset& preset : WhitePageState::kPresets) {
        named.push_back({QString::fromLatin1(preset.picture), ImageSourceType::asset});
    }
    named.push_back({QStringLiteral("assets/images/sat_2.png"), ImageSourceType::asset});
    named.push_back({QStringLiteral("assets/images/brightness.png"), ImageSourceType::asset});
    // Every row of the white page's picture table, and the mixed picture.
    for (const ProductImageSource& picture : bench.everyChosenPicture(ProductPicturePage::white)) {
        named.push_back(picture);
    }
    for (const ProductImageSource& picture : named) {
        // Asset names are relative and have to be resolved against the install directory set in
        // the fixture; other sources already carry a usable path.
        const QString path =
            picture.type == ImageSourceType::asset ? assetFilePath(picture.path) : picture.path;
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
}

}  // namespace
}  // namespace kelto

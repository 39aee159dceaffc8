#include "core/AppConfig.h"
#include "core/i18n/AppLocalizations.h"
#include "pages/modes/ProductPictureView.h"
#include "pages/modes/SyncPage.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/SwitchButton.h"
#include "support/ScreenPageBench.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

// The page as the home page's mode area shows it, with the installed pictures.
class SyncPageUiTest : public ::testing::Test {
protected:
    SyncPageUiTest() {
        layoutScaling().setScreenMetrics({1920, 1080, 1.0});
        layoutScaling().computeWindowSize();
        AppPaths paths = appConfig().paths();
        paths.installDirectory = AppConfig::executableDirectory();
        appConfig().setPaths(paths);
        AppLocalizationsDelegate::install(bench.env.context(),
                                          AppLocale{QStringLiteral("en"), {}, {}});
        bench.env.writeUserFile(QStringLiteral("config.json"), "{}");
    }

    SyncPage& open() {
        page.reset(BasePage::create<SyncPage>());
        page->resize(page->sizeHint());
        page->show();
        settle();
        return *page;
    }
    void settle() {
        QCoreApplication::processEvents();
        bench.env.scheduler().runDue();
        QCoreApplication::processEvents();
    }
    template <class T = QWidget>
    T* find(const char* name) {
        T* found = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    test::ScreenPageBench bench;
    std::unique_ptr<SyncPage> page;
};

TEST_F(SyncPageUiTest, ShowsTheProductPictureAndForwardsTapsToTheState) {
    auto product = bench.addProduct(9);
    bench.select(product);
    SyncPage& shown = open();

    auto* picture = find<ProductPictureView>("syncProductPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pictures().overlays.size(), 1u) << "the light bars over the computer";
    EXPECT_EQ(picture->foundPictureCount(), 4) << "both pairs are installed";
    EXPECT_EQ(picture->size(), shown.size());

    QWidget* panel = find("syncSpeedPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->geometry().right() + 1, shown.width() - scaleWidth(155), 1.0);
    EXPECT_NEAR(panel->y(), scaleHeight(200), 1.0);
    EXPECT_NEAR(panel->height(), scaleHeight(520), 1.0);

    QWidget* strong = find("syncSpeed_2");
    ASSERT_NE(strong, nullptr);
    QTest::mouseClick(strong, Qt::LeftButton, {}, strong->rect().center());
    EXPECT_DOUBLE_EQ(shown.state().speed(), 0.1);
    EXPECT_DOUBLE_EQ(product->modeAttribute.syncAttribute.speed, 0.1);

    auto* music = find<SwitchButton>("syncMusicSwitch");
    ASSERT_NE(music, nullptr);
    QTest::mouseClick(music, Qt::LeftButton, {}, music->rect().center());
    settle();
    EXPECT_TRUE(product->modeAttribute.syncAttribute.isMusicSyn);
    EXPECT_TRUE(picture->showsDark()) << "the dark picture lies beneath while blinking";
    EXPECT_DOUBLE_EQ(picture->targetOpacity(), 0.0);
    QDir().mkpath(QStringLiteral("screenshots"));
    shown.grab().save(QStringLiteral("screenshots/sync-page-blinking.png"));
    bench.env.scheduler().advance(2000);
    settle();
    EXPECT_FALSE(picture->showsDark());
    EXPECT_DOUBLE_EQ(picture->targetOpacity(), 1.0);
}

TEST_F(SyncPageUiTest, AMixedManagerMovesTheSliderLeftAndDropsTheOverlays) {
    bench.select(bench.addManager({4, 8}));
    SyncPage& shown = open();
    auto* picture = find<ProductPictureView>("syncProductPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->pictures().overlays.empty());
    EXPECT_TRUE(picture->pictures().base.normal.path.endsWith(QStringLiteral("sync_computer_link.dll")));
    QWidget* slider = find("syncBrightnessSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_NEAR(slider->x(), scaleWidth(465), 1.0);

    bench.select(bench.addProduct(0));
    shown.onPageShow();
    settle();
    EXPECT_NEAR(slider->x(), scaleWidth(580), 1.0);
    EXPECT_TRUE(picture->pictures().base.normal.path.endsWith(QStringLiteral("sync_computer.dll")));
}

}  // namespace
}  // namespace kelto

/*
 * Builds the real SyncPage widget at a fixed screen size and checks where its parts lie and that
 * mouse and keyboard reach the state and the product's record. The fixture prepares metrics,
 * picture folder, language and an empty config.json before a page exists. Each test then selects a
 * product and calls open(), which builds, sizes, shows and settles the page. Positions are
 * compared through scaleWidth() and scaleHeight() with one pixel of tolerance for rounding.
 */
#include "core/AppConfig.h"
#include "core/i18n/AppLocalizations.h"
#include "pages/modes/ProductPictureView.h"
#include "pages/modes/SyncPage.h"
#include "support/ScreenPageBench.h"
#include "ui/KeyboardFocus.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ControlPainting.h"
#include "ui/widgets/SwitchButton.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

// The page as the home page's mode area shows it, with the installed pictures.
class SyncPageUiTest : public ::testing::Test {
protected:
    SyncPageUiTest() {
        // Fixed metrics come first, since the window size, and with it each scaled position, is
        // computed from them.
        layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
        layoutScaling(ThreadContext::current()).computeWindowSize();
        AppPaths paths = appConfig().paths();
        // The pictures are looked up beside the test's executable; only this one path is changed,
        // the others are kept.
        paths.installDirectory = AppConfig::executableDirectory();
        appConfig().setPaths(paths);
        AppLocalizationsDelegate::install(bench.env.context(),
                                          AppLocale{QStringLiteral("en"), {}, {}});
        bench.env.writeUserFile(QStringLiteral("config.json"), "{}");
    }

    // Can be called again within a test: the old page is deleted, so pointers found in it must be
    // looked up anew.
    SyncPage& open() {
        page.reset(BasePage::create<SyncPage>());
        page->resize(page->sizeHint());
        page->show();
        settle();
        return *page;
    }
    // Events can queue scheduler work and that work can post new events, hence a second round of
    // events after runDue().
    void settle() {
        QCoreApplication::processEvents();
        bench.env.scheduler().runDue();
        QCoreApplication::processEvents();
    }
    // A missing widget is reported but does not stop the test, so callers check for null before
    // they use the result.
    template <class T = QWidget>
    T* find(const char* name) {
        T* found = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    test::ScreenPageBench bench;
    // Declared after the bench, so the page is destroyed while the bench still exists.
    std::unique_ptr<SyncPage> page;
};

TEST_F(SyncPageUiTest, ShowsTheProductPictureAndForwardsTapsToTheState) {
    auto product = bench.addProduct(9);
    bench.select(product);
    SyncPage& shown = open();

    auto* picture = find<ProductPictureView>("syncProductPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pictures().overlays.size(), 1u) << "the light bars over the computer";
    // Four files: the base and its one overlay, each in a normal and a dark version.
    EXPECT_EQ(picture->foundPictureCount(), 4) << "both pairs are installed";
    EXPECT_EQ(picture->size(), shown.size());

    QWidget* panel = find("syncSpeedPanel");
    ASSERT_NE(panel, nullptr);
    // QRect::right() is left + width - 1, so 1 is added to get the true edge.
    EXPECT_NEAR(panel->geometry().right() + 1, shown.width() - scaleWidth(155), 1.0);
    EXPECT_NEAR(panel->y(), scaleHeight(200), 1.0);
    EXPECT_NEAR(panel->height(), scaleHeight(520), 1.0);

    QWidget* strong = find("syncSpeed_2");
    ASSERT_NE(strong, nullptr);
    // A real click on the tile has to change both the state and the product's record.
    QTest::mouseClick(strong, Qt::LeftButton, {}, strong->rect().center());
    EXPECT_DOUBLE_EQ(shown.state().speed(), 0.1);
    EXPECT_DOUBLE_EQ(product->modeAttribute.syncAttribute.speed, 0.1);

    auto* music = find<SwitchButton>("syncMusicSwitch");
    ASSERT_NE(music, nullptr);
    QTest::mouseClick(music, Qt::LeftButton, {}, music->rect().center());
    settle();
    EXPECT_TRUE(product->modeAttribute.syncAttribute.isMusicSyn);
    EXPECT_TRUE(picture->showsDark()) << "the dark picture lies beneath while blinking";
    // At the default rate of 100 percent the blink starts by fading the picture out, so the target
    // is 0 right after the click.
    EXPECT_DOUBLE_EQ(picture->targetOpacity(), 0.0);
    // The folder must exist for save() to succeed. The picture is for people to look at; nothing
    // is checked on it.
    QDir().mkpath(QStringLiteral("screenshots"));
    shown.grab().save(QStringLiteral("screenshots/sync-page-blinking.png"));
    // The whole length of the blink, after which the normal picture is back at full opacity.
    bench.env.scheduler().advance(2000);
    settle();
    EXPECT_FALSE(picture->showsDark());
    EXPECT_DOUBLE_EQ(picture->targetOpacity(), 1.0);
}

// Without a mouse: the speed tiles come first in the page's Tab order, the
// arrows walk them (with the focus ring) and Enter chooses one.
TEST_F(SyncPageUiTest, TheKeyboardWalksTheSpeedTilesAndEnterChoosesOne) {
    auto product = bench.addProduct(9);
    bench.select(product);
    SyncPage& shown = open();
    // Focus goes to a widget only in the active window; without this focusWidget() could be null
    // below.
    QApplication::setActiveWindow(&shown);
    QStringList order;
    for (const QWidget* control : keyboardFocusOrder(&shown)) {
        order.push_back(control->objectName());
    }
    // At least the three tiles, the brightness slider and the music switch.
    ASSERT_GE(order.size(), 5);
    EXPECT_EQ(order.mid(0, 3), (QStringList{"syncSpeed_0", "syncSpeed_1", "syncSpeed_2"}));
    EXPECT_TRUE(order.contains(QStringLiteral("syncBrightnessSlider")));
    EXPECT_TRUE(order.contains(QStringLiteral("syncMusicSwitch")));

    auto* first = find<ControlWidget>("syncSpeed_0");
    ASSERT_NE(first, nullptr);
    // The Tab reason makes this count as keyboard focus, as the focus ring checked below requires.
    first->setFocus(Qt::TabFocusReason);
    // Sends the key to whichever widget has the focus now and returns the name of the one that has
    // it afterwards, so each call continues from the last.
    const auto press = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        return QApplication::focusWidget()->objectName();
    };
    EXPECT_EQ(press(Qt::Key_Down), QStringLiteral("syncSpeed_1"));
    EXPECT_EQ(press(Qt::Key_Down), QStringLiteral("syncSpeed_2"));
    EXPECT_EQ(press(Qt::Key_Down), QStringLiteral("syncSpeed_2")) << "the last tile has none below";
    EXPECT_TRUE(find<ControlWidget>("syncSpeed_2")->showsFocusRing());
    // Arrows move only the focus; the speed stays unchosen until Return is pressed.
    EXPECT_FALSE(shown.state().isSpeedSelected(2));
    press(Qt::Key_Return);
    EXPECT_TRUE(shown.state().isSpeedSelected(2));
    EXPECT_DOUBLE_EQ(product->modeAttribute.syncAttribute.speed, 0.1);
    // Up goes back one tile, and Space chooses just as Return does.
    EXPECT_EQ(press(Qt::Key_Up), QStringLiteral("syncSpeed_1"));
    press(Qt::Key_Space);
    EXPECT_TRUE(shown.state().isSpeedSelected(1));
}

// "Synchroniser avec la musique" ran over the desk's right edge: a title
// longer than the room beside the desk wraps there, one that fits stays one
// line.
TEST_F(SyncPageUiTest, ALongSoundSyncTitleWrapsBesideTheDesk) {
    bench.select(bench.addProduct(9));
    for (const char* language : {"fr", "en"}) {
        SCOPED_TRACE(language);
        // The language is installed before open(), so each round builds a new page with its own
        // texts.
        AppLocalizationsDelegate::install(bench.env.context(),
                                          AppLocale{QString::fromLatin1(language), {}, {}});
        SyncPage& shown = open();
        auto* title = find<QLabel>("syncMusicTitle");
        ASSERT_NE(title, nullptr);
        const int oneLine = title->fontMetrics().lineSpacing();
        // Mapped to the page, because the title's own position is relative to its parent.
        const QRect inPage(title->mapTo(&shown, QPoint(0, 0)), title->size());
        EXPECT_LE(inPage.width(), qRound(scaleWidth(185)));
        // The room is 185 wide and ends 155 before the right edge, so it begins 155 + 185 = 340
        // from that edge; one pixel is allowed for rounding.
        EXPECT_GE(inPage.left(), shown.width() - qRound(scaleWidth(155 + 185)) - 1)
            << "left of the column's room: over the desk";
        const bool french = language == std::string("fr");
        // French needs two lines or more and English must stay below two. Wrapping is on for both,
        // so the English title is on one line because it fits.
        EXPECT_EQ(title->height() >= 2 * oneLine, french) << title->height() << " / " << oneLine;
        EXPECT_TRUE(title->wordWrap());
    }
}

TEST_F(SyncPageUiTest, AMixedManagerMovesTheSliderLeftAndDropsTheOverlays) {
    // Two different kinds under one manager give the mixed picture, which has its own base file
    // and no overlays.
    bench.select(bench.addManager({4, 8}));
    SyncPage& shown = open();
    auto* picture = find<ProductPictureView>("syncProductPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->pictures().overlays.empty());
    EXPECT_TRUE(
        picture->pictures().base.normal.path.endsWith(QStringLiteral("sync_computer_link.dll")));
    QWidget* slider = find("syncBrightnessSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_NEAR(slider->x(), scaleWidth(465), 1.0);

    bench.select(bench.addProduct(0));
    // The same page is shown again, not rebuilt, so the slider and picture found above stay valid
    // and must move back by themselves, from 465 to 580.
    shown.onPageShow();
    settle();
    EXPECT_NEAR(slider->x(), scaleWidth(580), 1.0);
    EXPECT_TRUE(picture->pictures().base.normal.path.endsWith(QStringLiteral("sync_computer.dll")));
}

}  // namespace
}  // namespace kelto

/*
 * Clicks through the music tab's widgets in an offscreen window: the page, the editor it opens and
 * the template pickers. The tab's host owns a route stack that is empty until its first
 * onPageShow; editing or adding pushes the editor as the second route, and a successful save or
 * back returns to the first. Failing writes are switched on in the store that the page and editor
 * save through, to check that neither loses the user's music. The last test works on the installed
 * files instead of the bench.
 */
#include "core/AppConfig.h"
#include "core/config/EffectConfigStores.h"
#include "modes/TemplateNameCatalog.h"
#include "pages/modes/EffectDiyPage.h"
#include "pages/modes/EffectEditorControls.h"
#include "pages/modes/EffectTabNavigation.h"
#include "pages/modes/MusicPage.h"
#include "support/FailedWrites.h"
#include "support/MusicBench.h"
#include "support/OffscreenPageWindow.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/RouteStack.h"
#include "ui/widgets/PictureCache.h"
#include "ui/widgets/QvImageView.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::benchMusic;
using test::MusicBench;
using test::notSavedText;
using test::toastMessages;

// The music tab as the home page holds it, on two installed musics and two
// of the user's.
class MusicPagesUiTest : public ::testing::Test {
protected:
    // Positions 0 and 1 are built-in, 2 and 3 the user's, so musicTile_3 is the last music before
    // the add tile.
    MusicPagesUiTest() : bench(2, 2) {
        host = BasePage::create<MusicPageNavigation>(&window);
        host->setGeometry(window.rect());
        window.show();
        settle();
    }

    RouteStack& navigator() const { return *host->navigator(); }
    void settle() { ui.settle(); }
    void advance(int ms) { ui.advance(ms); }
    template <class T = QWidget>
    T* shown(const QString& name) const {
        // The tests read nullptr as "not on screen", which is how they check that a button or
        // picker is hidden.
        return ui.shown<T>(name);
    }
    void click(const QString& name) { ui.click(name); }
    // The tab shown with its user music at position 3 selected.
    MusicPage* openOnUserMusic() {
        host->onPageShow();
        // Longer than the 100 ms after which the page applies its stored music, so that this apply
        // is over before the click selects another one.
        advance(150);
        // Null when no music page is on top. The tile is then not clicked, and callers must assert
        // the result before they use it.
        auto* page = dynamic_cast<MusicPage*>(navigator().currentPage());
        if (page) {
            click("musicTile_3");
        }
        return page;
    }
    // The raw bytes, so that a failed write can be shown to have left the file exactly as it was.
    QByteArray userFile() const {
        return bench.screen.env.readUserFile(QStringLiteral("musicConfig.json"));
    }
    // Taken from the bench's context, so that failures switched on here reach the saves made
    // through the widgets.
    UserMusicConfigFileProxy& store() {
        return bench.screen.env.context().service<UserMusicConfigFileProxy>();
    }

    // The order of these members matters: ui is built from the bench's env and window refers into
    // ui. Members are destroyed in reverse order, so the bench outlives both.
    MusicBench bench;
    test::OffscreenPageWindow ui{bench.screen.env};
    QWidget& window = ui.window;
    MusicPageNavigation* host = nullptr;
};

// Follows the number of routes through a whole edit: 0 before the first show, 1 with the music
// page, 2 with the editor on top, and 1 again after the save.
TEST_F(MusicPagesUiTest, TheTabMakesItsMusicPageAtItsFirstShowAndEditsAUserMusicThroughTheEditor) {
    EXPECT_EQ(host->objectName(), QStringLiteral("MusicPageNavigation"));
    EXPECT_EQ(navigator().routeCount(), 0);
    host->onPageShow();
    advance(150);
    ASSERT_EQ(navigator().routeCount(), 1);
    auto* page = dynamic_cast<MusicPage*>(navigator().currentPage());
    ASSERT_NE(page, nullptr);
    for (const char* tile : {"musicTile_0", "musicTile_3", "musicAddTile"}) {
        EXPECT_NE(shown(QString::fromLatin1(tile)), nullptr) << tile;
    }
    // The row itself is there for a built-in music too; only its buttons depend on the selection.
    EXPECT_NE(shown("musicEditRow"), nullptr);
    EXPECT_EQ(shown("musicEditButton"), nullptr) << "a built-in music is selected";

    click("musicTile_3");
    EXPECT_EQ(page->state().currentIndex(), 3);
    EXPECT_NE(shown("musicDeleteButton"), nullptr);
    click("musicEditButton");
    ASSERT_EQ(navigator().routeCount(), 2);
    auto* editor = dynamic_cast<MusicDiyPage*>(navigator().currentPage());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(navigator().currentRouteName(), QStringLiteral("/musicDiyPage"));
    // Lets the work due at once after the opening run, so that the name field is filled before it
    // is read.
    advance(0);
    auto* name = editor->findChild<QLineEdit*>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("music 3"));
    // Typing then replaces "music 3" instead of adding to it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Mine"));
    settle();
    EXPECT_EQ(editor->state().model().name, QStringLiteral("Mine"));
    click("saveButton");
    advance(10);
    ASSERT_EQ(navigator().routeCount(), 1);
    EXPECT_EQ(page->state().musicTiles()[3].name, QStringLiteral("Mine"));
    EXPECT_EQ(page->state().currentIndex(), 3);
    // Only the name was edited, so the saved music runs with its old colours.
    EXPECT_EQ(bench.runningColours(), benchMusic(3).colors);

    // The host passes its close and show to the music page below.
    host->onPageClose();
    EXPECT_TRUE(page->state().applyOnShow());
}

TEST_F(MusicPagesUiTest, ASaveThatIsNotWrittenKeepsTheEditorOpenWithTheUsersMusicAndWarns) {
    ASSERT_NE(openOnUserMusic(), nullptr);
    click("musicEditButton");
    auto* editor = dynamic_cast<MusicDiyPage*>(navigator().currentPage());
    ASSERT_NE(editor, nullptr);
    advance(0);
    auto* name = editor->findChild<QLineEdit*>();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Mine"));
    // A second colour next to the new name, so that the check below covers more than the text
    // field.
    click("colorChipAdd");
    // Model and file are recorded before writes start to fail: the first must survive the failed
    // save, the second must not change.
    const MusicModel typed = editor->state().model();
    const QByteArray before = userFile();
    test::failWrites(store());

    click("saveButton");
    advance(10);
    EXPECT_EQ(toastMessages(window), QStringList{notSavedText(QStringLiteral("musicConfig.json"))});
    ASSERT_EQ(navigator().routeCount(), 2) << "the editor stays open";
    // The same editor object as before, not a new one opened on the stored music.
    EXPECT_EQ(navigator().currentPage(), editor);
    EXPECT_FALSE(editor->state().popWithResult());
    EXPECT_EQ(editor->state().model(), typed);
    EXPECT_EQ(typed.name, QStringLiteral("Mine"));
    EXPECT_EQ(typed.colors.size(), 2u);
    EXPECT_EQ(name->text(), QStringLiteral("Mine"));
    EXPECT_EQ(userFile(), before);
    EXPECT_TRUE(bench.screen.env.errorLog().contains(store().path().toUtf8()));
}

TEST_F(MusicPagesUiTest, ADeleteThatIsNotWrittenBringsTheTileBackSelected) {
    MusicPage* page = openOnUserMusic();
    ASSERT_NE(page, nullptr);
    const QByteArray before = userFile();
    test::failWrites(store());

    click("musicDeleteButton");
    // The tile leaves first and the store is written after this delay, so the failure comes only
    // now. The further 200 ms give the page time to bring the tile back and run its music again.
    advance(MusicPageState::kDeleteDelayMs);
    advance(200);
    EXPECT_EQ(toastMessages(window), QStringList{notSavedText(QStringLiteral("musicConfig.json"))});
    EXPECT_NE(shown("musicTile_3"), nullptr) << "the tile is back";
    // Two built-in and two user musics: the list is complete again.
    EXPECT_EQ(page->state().musics().size(), 4u);
    EXPECT_EQ(page->state().currentIndex(), 3);
    EXPECT_NE(shown("musicDeleteButton"), nullptr);
    EXPECT_EQ(bench.runningColours(), benchMusic(3).colors);
    EXPECT_EQ(userFile(), before);

    // The store holds the music again, so a second delete tries again.
    test::allowWrites(store());
    click("musicDeleteButton");
    advance(MusicPageState::kDeleteDelayMs);
    // Music 3 is gone and the selection steps back to 3 - 1 = 2, this time a music of the user's,
    // since only 0 and 1 are built-in.
    EXPECT_EQ(bench.storedUserMusics(), std::vector<MusicModel>{benchMusic(2)});
    EXPECT_EQ(page->state().currentIndex(), 2);
}

TEST_F(MusicPagesUiTest, TheEditorsButtonsOpenTheirPickersAndAPickClosesThem) {
    host->onPageShow();
    advance(150);
    click("musicAddTile");
    auto* editor = dynamic_cast<MusicDiyPage*>(navigator().currentPage());
    ASSERT_NE(editor, nullptr);
    advance(200);
    // The last remaining colour cannot be removed, so the button appears only after a second one
    // is added.
    EXPECT_EQ(shown("colorChipRemove"), nullptr) << "one colour";
    click("colorChipAdd");
    EXPECT_EQ(editor->state().colours().size(), 2u);
    EXPECT_NE(shown("colorChip_1"), nullptr);
    EXPECT_NE(shown("colorChipRemove"), nullptr);

    struct Case {
        const char* button;
        std::size_t rows;
        int pick;
    };
    // Each case opens one picker, expects its number of rows and picks a row other than the
    // highlighted first one, so that the pick really changes the model.
    for (const Case c : {Case{"colorChangeButton", 15, 3}, Case{"effectChangeButton", 7, 5}}) {
        SCOPED_TRACE(c.button);
        advance(200);
        click(QString::fromLatin1(c.button));
        EXPECT_EQ(shown("templatePicker"), nullptr) << "the picker shows 100 ms later";
        advance(100);
        auto* list = shown<TemplatePickerList>("templatePickerList");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->rows().size(), c.rows);
        EXPECT_EQ(list->highlightedIndex(), 0) << "DefaultTemplateName: the first entry";
        EXPECT_TRUE(list->rows()[0]->isHighlighted());
        click(QStringLiteral("templatePickerRow_") + QString::number(c.pick));
        EXPECT_EQ(shown("templatePicker"), nullptr) << "a pick closes the picker";
    }
    // The model keeps the template's name, not its row. Row n has to match entry n of the
    // catalogue, so a list shown in another order would store the wrong template: row 3 must give
    // colour name 3, and row 5 music name 5.
    EXPECT_EQ(editor->state().model().colorTransform,
              QString::fromLatin1(TemplateNameCatalog::colorTemplateNames[3].data()));
    EXPECT_EQ(editor->state().model().effectTransform,
              QString::fromLatin1(TemplateNameCatalog::musicTemplateNames[5].data()));
    // The index is the way back from the stored name to its row.
    EXPECT_EQ(editor->state().effectTemplateIndex(), 5);

    click("backButton");
    advance(10);
    EXPECT_EQ(navigator().routeCount(), 1);
    EXPECT_EQ(bench.storedUserMusics().size(), 2u) << "back saves nothing";
}

TEST_F(MusicPagesUiTest, TheCancelButtonClosesAPickerWithoutAPick) {
    // A widget without a parent is its own window, so the picker's parts are looked up through
    // context.window().
    QWidget context;
    int picks = 0;
    // Opened directly with entry 2 as the current one, which separates a highlight taken from the
    // argument from one that merely starts at the first row.
    showTemplatePicker(UiContext(ThreadContext::current()), &context, 2, QStringLiteral("title"),
                       {"a", "b", "c"}, [&picks](int) { ++picks; });
    advance(100);
    ASSERT_EQ(dialogManager(ThreadContext::current()).openDialogs().size(), 1u);
    auto* cancel = context.window()->findChild<QWidget*>(QStringLiteral("templatePickerCancel"));
    ASSERT_NE(cancel, nullptr);
    auto* list = context.window()->findChild<TemplatePickerList*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->highlightedIndex(), 2);
    QTest::mouseClick(cancel, Qt::LeftButton);
    settle();
    EXPECT_TRUE(dialogManager(ThreadContext::current()).openDialogs().empty());
    // The dialog has closed without calling the pick callback, so whoever opened it keeps the old
    // value.
    EXPECT_EQ(picks, 0);
}

// Every built-in music of the installation has its picture, and the page's
// icons are there.
TEST(MusicPicturesUiTest, EveryInstalledMusicAndIconHasItsPicture) {
    test::TestContext env;
    AppPaths paths = appConfig().paths();
    // The paths must point at the directory of the executable before the store reads its list and
    // assetFilePath resolves a picture, so that both use the installed files.
    paths.installDirectory = AppConfig::executableDirectory();
    appConfig().setPaths(paths);
    DefaultMusicConfigFileProxy store(env.context());
    const auto musics = store.getMusicList();
    ASSERT_TRUE(musics);
    ASSERT_FALSE(musics->empty());
    QStringList pictures = {"assets/images/add_btn_2.png", "assets/images/edit.png",
                            "assets/images/delete.png", "assets/images/speed.png",
                            "assets/images/scene_customize.png"};
    // Pictures are named by position in the list, so eleven musics need music_0.png to
    // music_10.png. A music added to the installed list needs a picture with the next number, and
    // reordering the list changes which picture each one gets.
    for (std::size_t i = 0; i < musics->size(); ++i) {
        pictures.append(QStringLiteral("assets/images/music_%1.png").arg(i));
    }
    for (const QString& picture : pictures) {
        SCOPED_TRACE(picture.toStdString());
        EXPECT_NE(pictureCache(ThreadContext::current()).load(assetFilePath(picture)), nullptr);
    }
}

}  // namespace
}  // namespace kelto

/*
 * Drives the game key editor, its virtual keyboard and mouse and its template picker with
 * simulated clicks, then compares what the widgets show with the model, the previewed mode and the
 * user's file. The base fixture owns the bench and the window; the derived one adds a navigator
 * and pushes the editor above a blank page. Time is the bench's: a click runs what is already due,
 * so a delayed step needs an explicit advance before the next check. The mode given to the editor
 * is shared with the test, which reads the edits from its own pointer.
 */
#include "core/config/EffectConfigStores.h"
#include "pages/modes/EffectEditorControls.h"
#include "pages/modes/GameKeyDiyPage.h"
#include "pages/modes/GameKeyDiyRoute.h"
#include "pages/modes/GameKeyItemEditor.h"
#include "pages/modes/VirtualKeyboardView.h"
#include "support/FailedWrites.h"
#include "support/GameKeyBench.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/EmptyPage.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/RouteStack.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/KeyCapView.h"
#include "ui/widgets/KeyComboStrip.h"
#include "ui/widgets/MySlider.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace kelto {
namespace {

using test::benchGameMode;
using test::benchKey;
using test::GameKeyBench;

class GameKeyPagesUiTest : public ::testing::Test {
protected:
    GameKeyPagesUiTest() {
        layoutScaling(ThreadContext::current()).computeWindowSize();
        window.resize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080)));
    }

    // A handled event can make a scheduled step due, and that step can post new events, so a
    // single pass could stop halfway. Three rounds follow such chains without moving the clock.
    void settle() {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            bench.screen.env.scheduler().runDue();
        }
    }
    void advance(int ms) {
        bench.advance(ms);
        settle();
    }
    // The visible widget of that name under root.
    template <class T = QWidget>
    T* shown(QWidget* root, const QString& name) const {
        // Item editors share child names such as keyItemDetails, so callers narrow the search with
        // root. Visibility is asked relative to the window: a widget inside a hidden ancestor is
        // passed over, and the answer does not depend on the window itself being shown. The result
        // is null when no widget of that name is visible, which tests use to tell a collapsed
        // item.
        for (T* widget : root->findChildren<T*>(name)) {
            if (widget->isVisibleTo(&window)) {
                return widget;
            }
        }
        return nullptr;
    }
    void click(QWidget* root, const QString& name) {
        QWidget* widget = shown(root, name);
        // ASSERT returns from this helper alone. The failure is recorded, but the calling test
        // goes on to its next line.
        ASSERT_NE(widget, nullptr) << name.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    int toasts() const { return static_cast<int>(window.findChildren<ToastView*>().size()); }

    // Declared before the window, and so destroyed after it and the widgets it owns: they can
    // still reach the bench's services while they go.
    GameKeyBench bench;
    QWidget window;
};

// The keyboard and the mouse of one host, on one list of codes, each change
// rebuilding both as the key item editor does.
class KeyChoice {
public:
    // Both views work on the one codes vector, so a choice on the mouse counts against the limit
    // of 2 on the keyboard as well. The callbacks capture this, so the object has to stay in place
    // and no tap may reach the views once it is gone.
    explicit KeyChoice(QWidget* parent)
        : keyboard(new VirtualKeyboardView(
              UiContext(ThreadContext::current()), codes, 2,
              [this](std::vector<int>&) { changed(); }, parent)),
          mouse(new VirtualMouseView(
              UiContext(ThreadContext::current()), codes, 2,
              [this](std::vector<int>&) { changed(); }, parent)) {
        keyboard->setGeometry(0, 0, 720, 180);
        mouse->setGeometry(760, 20, 80, 125);
    }

    // "17" a key's code, "left", "right", "body", "empty_<row>_<column>".
    KeyCapView* cap(const std::string& name) const {
        if (name == "left" || name == "right" || name == "body") {
            const QString key = name == "left"    ? QStringLiteral("virtualMouseLeft")
                                : name == "right" ? QStringLiteral("virtualMouseRight")
                                                  : QStringLiteral("virtualMouseBody");
            return mouse->findChild<KeyCapView*>(key);
        }
        // A prefix test: empty_3_11 loses its first six characters and is looked up as
        // virtualKeyEmpty_3_11. A name that is neither this nor a part of the mouse is taken as a
        // key's code; one without a cap gives null.
        if (name.rfind("empty_", 0) == 0) {
            return keyboard->findChild<KeyCapView*>(QStringLiteral("virtualKeyEmpty_") +
                                                    QString::fromStdString(name.substr(6)));
        }
        return keyboard->findChild<KeyCapView*>(QStringLiteral("virtualKey_") +
                                                QString::fromStdString(name));
    }

    std::vector<int> codes;
    int changes = 0;
    VirtualKeyboardView* keyboard;
    VirtualMouseView* mouse;

private:
    // Runs after a tap that altered the codes. Both views are refreshed whichever of them was
    // tapped, since the other would go on showing the old selection.
    void changed() {
        ++changes;
        keyboard->refresh();
        mouse->refresh();
    }
};

TEST_F(GameKeyPagesUiTest, KeyTapsFollowTheLimitOfTwoAcrossKeyboardAndMouse) {
    struct Step {
        const char* tap;
        std::vector<int> after;
        bool toast = false;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Taps that altered the list. In the first case six taps include three refusals, which
        // leaves 3.
        int changes;
    };
    // The mouse buttons enter the list as -11 for right and -10 for left, and the two exclude each
    // other. From {-11} a tap on left gives {-10}, but from {-11, 65} it is refused, although a
    // swap would not make the list longer.
    const Case cases[] = {
        {"Ctrl and A fill it; only they react, by leaving",
         {{"17", {17}},
          {"65", {17, 65}},
          {"66", {17, 65}, true},
          {"left", {17, 65}, true},
          {"right", {17, 65}, true},
          {"17", {65}}},
         3},
        {"the buttons swap only while a place is free",
         {{"right", {-11}},
          {"65", {-11, 65}},
          {"left", {-11, 65}, true},
          {"65", {-11}},
          {"left", {-10}},
          {"right", {-11}}},
         5},
        {"the order of choosing is kept", {{"65", {65}}, {"17", {65, 17}}}, 2},
        {"the empty places and the body never react",
         {{"empty_3_11", {}},
          {"empty_4_1", {}},
          {"17", {17}},
          {"65", {17, 65}},
          {"empty_4_4", {17, 65}},
          {"empty_4_7", {17, 65}},
          {"body", {17, 65}}},
         2},
        {"Shift twice", {{"16", {16}}, {"16", {}}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case takes the case's views with it at the end of the round. It
        // needs its own show, because from the second case on the window is already visible and a
        // child added then stays hidden.
        QWidget host(&window);
        host.setGeometry(window.rect());
        KeyChoice choice(&host);
        window.show();
        host.show();
        settle();
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.tap);
            KeyCapView* cap = choice.cap(step.tap);
            ASSERT_NE(cap, nullptr);
            const int before = toasts();
            QTest::mouseClick(cap, Qt::LeftButton, {}, cap->rect().center());
            EXPECT_EQ(choice.codes, step.after);
            EXPECT_EQ(toasts() - before, step.toast ? 1 : 0);
            // The caps are looked up again instead of reusing the pointer from before the tap, as
            // a refresh may replace them. 66 is among the codes to show that a refused key is not
            // marked.
            for (const int code : {17, 65, 66, 16}) {
                EXPECT_EQ(
                    choice.cap(std::to_string(code))->state().options().selected,
                    std::find(step.after.begin(), step.after.end(), code) != step.after.end());
            }
        }
        EXPECT_EQ(choice.changes, c.changes);
    }
    const QList<ToastView*> shownToasts = window.findChildren<ToastView*>();
    ASSERT_FALSE(shownToasts.isEmpty());
    EXPECT_EQ(shownToasts.front()->options().message,
              QStringLiteral("Maximum number of supported key：2"));
}

TEST_F(GameKeyPagesUiTest, EveryRowFillsTheKeyboardAndTheMouseStandsOnItsBody) {
    KeyChoice choice(&window);
    window.show();
    settle();
    struct Place {
        const char* cap;
        QRect geometry;
    };
    // 720 x 180: rows of 36, units of 45, 45, 720 / 17, 40 and 48.
    const Place places[] = {
        {"192", {0, 0, 45, 36}},
        {"8", {585, 0, 135, 36}},
        {"9", {0, 36, 90, 36}},
        {"220", {630, 36, 90, 36}},
        {"20", {0, 72, 127, 36}},
        {"13", {593, 72, 127, 36}},
        {"16", {0, 108, 160, 36}},
        {"empty_3_11", {560, 108, 160, 36}},
        {"17", {0, 144, 48, 36}},
        {"32", {144, 144, 384, 36}},
        {"empty_4_7", {672, 144, 48, 36}},
        {"left", {0, 0, 40, 50}},
        {"right", {40, 0, 40, 50}},
        {"body", {0, 50, 80, 75}},
    };
    // Key 20 is 3 units of 720 / 17 wide, 127.06 taken as 127, and key 32 starts at 3 x 48 = 144
    // and spans 8 x 48 = 384. In each row the last cap must end exactly at 720, as in 593 + 127
    // and 560 + 160, or a gap would show at the right edge.
    for (const Place& p : places) {
        SCOPED_TRACE(p.cap);
        KeyCapView* cap = choice.cap(p.cap);
        ASSERT_NE(cap, nullptr);
        EXPECT_EQ(cap->geometry(), p.geometry);
    }
    const KeyCapOptions& left = choice.cap("left")->state().options();
    const KeyCapOptions& body = choice.cap("body")->state().options();
    EXPECT_DOUBLE_EQ(left.topLeft, 90);
    EXPECT_DOUBLE_EQ(left.topRight, 5);
    EXPECT_DOUBLE_EQ(body.bottomLeft, 90);
    EXPECT_FALSE(body.enabled);
    EXPECT_TRUE(choice.cap("empty_4_7")->state().shownLabel().isEmpty());
    EXPECT_EQ(choice.cap("32")->state().shownLabel(), QStringLiteral("SpaceBar"));
}

// The editor pushed on a navigator of its own above a blank first page.
class GameKeyEditorUiTest : public GameKeyPagesUiTest {
protected:
    // The route's name decides the page: the editor for its own route, a blank page for the rest.
    // The blank one is pushed first so that a save has a page to return to when it pops the
    // editor.
    GameKeyEditorUiTest()
        : navigator(new RouteStack(
              [](const QString& name, const QVariantMap& arguments) -> QWidget* {
                  if (name == kGameKeyDiyRoute) {
                      return BasePage::create<GameKeyDiyPage>(arguments);
                  }
                  return BasePage::create<EmptyPage>();
              },
              &window)) {
        navigator->setGeometry(window.rect());
        navigator->pushNamed(QStringLiteral("/"));
        window.show();
        settle();
    }

    // Pushes the editor and lets its entry steps pass before the test touches it. The cast gives
    // null if another page is on top, so tests assert the result before using it. The callback
    // fills result once the route ends.
    GameKeyDiyPage* open(const std::shared_ptr<GameModeModel>& mode) {
        navigator->pushNamed(kGameKeyDiyRoute, GameKeyBench::arguments(mode),
                             [this](const std::optional<QVariant>& r) { result = r; });
        advance(0);
        advance(100);
        return dynamic_cast<GameKeyDiyPage*>(navigator->currentPage());
    }
    QWidget* item(GameKeyDiyPage* page, int position) const {
        return shown(page, QStringLiteral("keyItem_%1").arg(position));
    }
    // Looks for the cap whether or not it is visible and expects it to exist. The reference points
    // into the cap's state, so it is read at once and not kept across a tap.
    static const KeyCapOptions& keyOf(QWidget* item, int code) {
        return item->findChild<KeyCapView*>(QStringLiteral("virtualKey_%1").arg(code))
            ->state()
            .options();
    }
    static QStringList header(QWidget* item) {
        return item->findChild<CombinationLabelView*>()->labels();
    }

    RouteStack* navigator;
    // Two levels of optional keep three outcomes apart: the outer one is empty while the route is
    // open, the inner one is empty after a pop without a result, and a value such as true is what
    // the page returned.
    std::optional<std::optional<QVariant>> result;
};

TEST_F(GameKeyEditorUiTest, AddingExpandsTheNewItemAndItsKeysAreChosenOnTheKeyboard) {
    const auto mode = std::make_shared<GameModeModel>(benchGameMode(1, {benchKey({17, 65}, 11)}));
    GameKeyDiyPage* page = open(mode);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLineEdit*>()->text(), QStringLiteral("game 1"));
    QWidget* first = item(page, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(header(first), (QStringList{QStringLiteral("Ctrl"), QStringLiteral("A")}));
    EXPECT_EQ(shown(first, QStringLiteral("keyItemDetails")), nullptr) << "collapsed";

    click(page, QStringLiteral("gameKeyAddButton"));
    QWidget* added = item(page, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_NE(shown(added, QStringLiteral("keyItemDetails")), nullptr) << "opens expanded";
    // A new item starts with key 65, but its keyboard does not mark it straight away. No time has
    // passed since the click, so 49 ms and then 1 ms more find the exact moment.
    EXPECT_FALSE(keyOf(added, 65).selected);
    advance(49);
    EXPECT_FALSE(keyOf(added, 65).selected);
    advance(1);
    EXPECT_TRUE(keyOf(added, 65).selected) << "about 50 ms after the item opened";

    // The tap adds to the default key rather than replacing it, and the order of choosing is kept:
    // {65} becomes {65, 16}.
    click(added, QStringLiteral("virtualKey_16"));
    EXPECT_EQ(mode->gameKeyModelList[1].keys, (std::vector<int>{65, 16}));
    EXPECT_EQ(header(added), (QStringList{QStringLiteral("A"), QStringLiteral("Shift")}));
    EXPECT_TRUE(keyOf(added, 16).selected);
    EXPECT_EQ(bench.appliedMode()->gameKeyModelList[1].keys, (std::vector<int>{65, 16}))
        << "the keys are previewed";

    // A header tap expands its item and collapses the other one.
    click(first, QStringLiteral("keyComboStrip"));
    EXPECT_NE(shown(first, QStringLiteral("keyItemDetails")), nullptr);
    EXPECT_EQ(shown(added, QStringLiteral("keyItemDetails")), nullptr);
    EXPECT_TRUE(first->findChild<KeyComboStrip*>()->isSelected());
    EXPECT_FALSE(added->findChild<KeyComboStrip*>()->isSelected());
}

// An item that opens is as high as its details at once: the speed slider at
// their bottom lies inside it, for a new item and for a stored one opened.
TEST_F(GameKeyEditorUiTest, AnOpenedItemHoldsItsSpeedSlider) {
    const auto mode = std::make_shared<GameModeModel>(benchGameMode(1, {benchKey({65}, 11)}));
    GameKeyDiyPage* page = open(mode);
    ASSERT_NE(page, nullptr);
    const auto holdsItsSlider = [this](QWidget* item) {
        auto* speed = shown<MySlider>(item, QStringLiteral("speedSlider"));
        if (speed == nullptr) {
            return ::testing::AssertionFailure() << "no speed slider shown";
        }
        // The slider's lower edge is mapped into the item's coordinates, because its own position
        // is relative to its parent and could not be compared with the item's height.
        const int bottom = speed->mapTo(item, QPoint(0, speed->height())).y();
        if (bottom > item->height()) {
            return ::testing::AssertionFailure()
                   << "the slider ends at " << bottom << ", the item at " << item->height();
        }
        return ::testing::AssertionSuccess();
    };
    click(page, QStringLiteral("gameKeyAddButton"));
    QWidget* added = item(page, 1);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(holdsItsSlider(added)) << "added";

    click(item(page, 0), QStringLiteral("keyComboStrip"));
    EXPECT_TRUE(holdsItsSlider(item(page, 0))) << "a stored item opened";
}

TEST_F(GameKeyEditorUiTest, AnEditorStaysWithItsItemWhenTheItemAboveIsRemoved) {
    const auto mode = std::make_shared<GameModeModel>(
        benchGameMode(1, {benchKey({65}, 11), benchKey({66}, 12), benchKey({67}, 13)}));
    GameKeyDiyPage* page = open(mode);
    ASSERT_NE(page, nullptr);
    QWidget* middle = item(page, 1);
    ASSERT_NE(middle, nullptr);
    // The middle item is opened and given colour 1 so that its editor holds a state of its own. If
    // editors were rebuilt on a removal, or matched by position, that state would be lost or would
    // turn up on another item.
    click(middle, QStringLiteral("keyComboStrip"));
    click(middle, QStringLiteral("colorChip_1"));
    auto* middleEditor = dynamic_cast<GameKeyItemEditor*>(middle);
    ASSERT_NE(middleEditor, nullptr);
    EXPECT_EQ(middleEditor->state().colorIndex(), 1);

    click(item(page, 0), QStringLiteral("keyItemRemove"));
    ASSERT_EQ(mode->gameKeyModelList.size(), 2u);
    EXPECT_EQ(item(page, 0), middle) << "the same editor, now first";
    EXPECT_EQ(middleEditor->state().colorIndex(), 1);
    // The selection stays at position 1: the item that moved there is expanded.
    EXPECT_EQ(shown(middle, QStringLiteral("keyItemDetails")), nullptr);
    EXPECT_NE(shown(item(page, 1), QStringLiteral("keyItemDetails")), nullptr);
    advance(150);
    // The tap has to land in the item now at position 1. An editor still holding its old index
    // would look for position 2, which no longer exists.
    click(item(page, 1), QStringLiteral("virtualKey_18"));
    EXPECT_EQ(mode->gameKeyModelList[0].keys, std::vector<int>{66});
    EXPECT_EQ(mode->gameKeyModelList[1].keys, (std::vector<int>{67, 18}));
}

TEST_F(GameKeyEditorUiTest, SaveShowsTheErrorDialogForTheSameKeysAndPopsWithTrueOnceValid) {
    // The same two keys in a different order count as the same combination, so this mode cannot be
    // saved.
    const auto mode = std::make_shared<GameModeModel>(
        benchGameMode(3, {benchKey({17, 65}, 11), benchKey({65, 17}, 12)}));
    GameKeyDiyPage* page = open(mode);
    ASSERT_NE(page, nullptr);
    click(page, QStringLiteral("saveButton"));
    advance(DialogManager::kShowDelayMs);
    auto* dialog = shown<BaseAlertDialog>(&window, QString());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleLabel()->text(), QStringLiteral("Error:Game Mode Settings"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogText"))->text(),
              QStringLiteral("Found multiple options have the same key."));
    auto* reset = dialog->findChild<DialogButton*>();
    ASSERT_NE(reset, nullptr);
    QTest::mouseClick(reset, Qt::LeftButton, {}, reset->rect().center());
    settle();
    EXPECT_EQ(shown<BaseAlertDialog>(&window, QString()), nullptr);
    EXPECT_EQ(navigator->currentPage(), page) << "nothing saved, the page stays";
    EXPECT_TRUE(bench.storedUserModes().empty());

    QWidget* second = item(page, 1);
    // Key 17 is still chosen in the second item, so the tap below removes it and leaves {65}. That
    // differs from {17, 65} in the first item, and the save goes through.
    click(second, QStringLiteral("keyComboStrip"));
    advance(50);
    click(second, QStringLiteral("virtualKey_17"));  // [65]
    click(page, QStringLiteral("saveButton"));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, std::optional<QVariant>(QVariant(true)));
    const std::vector<GameModeModel> stored = bench.storedUserModes();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].gameKeyModelList[1].keys, std::vector<int>{65});
}

TEST_F(GameKeyEditorUiTest, ASaveThatIsNotWrittenKeepsTheEditorOpenWithTheUsersModeAndWarns) {
    const auto mode = std::make_shared<GameModeModel>(benchGameMode(2, {benchKey({65}, 11)}));
    GameKeyDiyPage* page = open(mode);
    ASSERT_NE(page, nullptr);
    auto* name = page->findChild<QLineEdit*>();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Raid"));
    click(page, QStringLiteral("gameKeyAddButton"));
    advance(50);
    click(item(page, 1), QStringLiteral("virtualKey_16"));  // [65, 16]: a valid mode
    const GameModeModel typed = page->state().model();
    auto& store = bench.screen.env.context().service<UserGameKeyConfigFileProxy>();
    // Writes fail from here on. The save has to notice that before it pops the route: a page
    // closed too early would take the user's edits with it.
    test::failWrites(store);

    click(page, QStringLiteral("saveButton"));
    EXPECT_EQ(test::toastMessages(window),
              QStringList{test::notSavedText(QStringLiteral("gameKeyConfig.json"))});
    EXPECT_FALSE(result.has_value()) << "the route is not completed";
    EXPECT_EQ(navigator->currentPage(), page);
    EXPECT_FALSE(page->state().popWithResult());
    EXPECT_EQ(page->state().model(), typed);
    EXPECT_EQ(typed.name, QStringLiteral("Raid"));
    ASSERT_EQ(typed.gameKeyModelList.size(), 2u);
    EXPECT_EQ(typed.gameKeyModelList[1].keys, (std::vector<int>{65, 16}));
    EXPECT_EQ(name->text(), QStringLiteral("Raid"));
    EXPECT_NE(item(page, 1), nullptr);
    EXPECT_TRUE(bench.screen.env.readUserFile(QStringLiteral("gameKeyConfig.json")).isEmpty());
    EXPECT_TRUE(bench.screen.env.errorLog().contains(store.path().toUtf8()));
    // The store's list is read back as well as the file. A mode kept in memory after the failed
    // write would look saved until the next start.
    const Expected<std::vector<GameModeModel>> kept = store.getGameModeList();
    ASSERT_TRUE(kept.hasValue());
    EXPECT_TRUE(kept->empty()) << "the store holds what the file does";
}

TEST_F(GameKeyEditorUiTest, TheTemplateButtonsOpenTheirPickersAtTheFirstEntryForANewItem) {
    const auto mode = std::make_shared<GameModeModel>(benchGameMode(1, {benchKey({65}, 11)}));
    GameKeyDiyPage* page = open(mode);
    ASSERT_NE(page, nullptr);
    click(page, QStringLiteral("gameKeyAddButton"));
    QWidget* added = item(page, 1);
    ASSERT_NE(added, nullptr);
    struct Case {
        const char* button;
        int rows;
        const char* firstText;
        int pick;
        const char* picked;
    };
    const Case cases[] = {
        {"colorChangeButton", 15, "Bilateral Symmetry", 3, "AllOneStaticColorFlowTemplate"},
        {"effectChangeButton", 7, "No Special Changes", 5, "StartFlashKeyMouseTemplate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Lets steps left from adding the item or from the previous picker run out, so the
        // registrations counted next grow by this pick alone.
        advance(200);
        const int previews = bench.registrations();
        click(added, QString::fromLatin1(c.button));
        advance(DialogManager::kShowDelayMs);
        auto* list = shown<TemplatePickerList>(&window, QStringLiteral("templatePickerList"));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(static_cast<int>(list->rows().size()), c.rows);
        EXPECT_EQ(list->highlightedIndex(), 0) << "DefaultTemplateName is no entry";
        EXPECT_EQ(list->rows()[0]->text(), QString::fromUtf8(c.firstText));
        TemplatePickerRow* row = list->rows()[static_cast<std::size_t>(c.pick)];
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        settle();
        const KeyMouseEffectModel& effect = mode->gameKeyModelList[1].KeyMouseEffect;
        EXPECT_EQ(QString::fromLatin1(c.button) == QStringLiteral("colorChangeButton")
                      ? effect.colorTemplate
                      : effect.effectTransform,
                  QString::fromLatin1(c.picked));
        EXPECT_EQ(bench.registrations(), previews + 1);
    }
}

// The wheel moves the rows under a pointer at rest: the hover band goes to
// the row now under it.
TEST_F(GameKeyPagesUiTest, TheHoverBandFollowsTheRowsAScrollMovesUnderThePointer) {
    QStringList texts;
    for (int i = 0; i < 15; ++i) {
        texts.append(QStringLiteral("Template %1").arg(i));
    }
    auto* list = new TemplatePickerList(
        UiContext(ThreadContext::current()), texts, 0, [](int) {}, &window);
    window.show();
    settle();
    TemplatePickerRow* first = list->rows()[0];
    const QPoint pointer = first->rect().center();
    // The pointer is placed for real and the enter event is sent by hand, because moving the
    // cursor does not bring an enter event on every platform.
    QCursor::setPos(first->mapToGlobal(pointer));
    QTest::mouseMove(first, pointer);
    QEnterEvent enter{QPointF(pointer), QPointF(pointer), QPointF(first->mapToGlobal(pointer))};
    QCoreApplication::sendEvent(first, &enter);
    ASSERT_TRUE(first->isHovered());

    // Scrolling by two row heights brings row 2 to where row 0 was, while the pointer stays. The
    // test sends no mouse event with the move, so the list has to work out the hovered row itself.
    list->verticalScrollBar()->setValue(2 * first->height());
    settle();
    EXPECT_FALSE(first->isHovered());
    EXPECT_TRUE(list->rows()[2]->isHovered());
    for (std::size_t i = 3; i < list->rows().size(); ++i) {
        EXPECT_FALSE(list->rows()[i]->isHovered()) << i;
    }
}

// The picker shows whole rows and ends the bottom gap under its button.
TEST_F(GameKeyPagesUiTest, TheTemplatePickerShowsWholeRowsAndNoEmptyBandUnderCancel) {
    QStringList texts;
    for (int i = 0; i < 15; ++i) {
        texts.append(QStringLiteral("Template %1").arg(i));
    }
    // The picker is made without a parent. Setting one hides a widget in Qt, so the card is shown
    // explicitly after the window.
    BaseAlertDialog* card = createTemplatePicker(UiContext(ThreadContext::current()), 0,
                                                 QStringLiteral("Title"), texts, [](int) {});
    card->setParent(&window);
    window.show();
    card->show();
    settle();
    auto* list = card->findChild<TemplatePickerList*>();
    ASSERT_NE(list, nullptr);
    const int row = list->rows()[0]->height();
    EXPECT_EQ(list->viewport()->height() % row, 0)
        << "the last row shown is whole: " << list->viewport()->height() << " / " << row
        << ", list " << list->height() << ", card " << card->height();
    QWidget* cancel = card->findChild<QWidget*>(QStringLiteral("templatePickerCancel"));
    ASSERT_NE(cancel, nullptr);
    // The button's lower edge in the card's coordinates, taken from the card's height, leaves the
    // gap below it.
    const int under = card->height() - cancel->mapTo(card, QPoint(0, cancel->height())).y();
    EXPECT_EQ(under, qRound(scaleHeight(35)));
    EXPECT_GT(cancel->mapTo(card, QPoint(0, 0)).y(),
              list->mapTo(card, QPoint(0, list->height())).y())
        << "no row under the button";
}

}  // namespace
}  // namespace kelto

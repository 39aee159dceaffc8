// The game tab's key editor: a mode with one key item expanded, the same
// with its error dialog, and the on-screen keyboard and mouse with Ctrl+A
// chosen.
#include "Gallery.h"

#include "pages/modes/GameKeyDiyPage.h"
#include "pages/modes/GameKeyDiyRoute.h"
#include "pages/modes/GameKeyItemEditor.h"
#include "pages/modes/VirtualKeyboardView.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/DialogButton.h"

#include <QPainter>

#include <memory>

namespace kelto::gallery {

namespace {

// The main page's background behind the mode area: nearly black.
class GameAreaHost final : public QWidget {
public:
    // The size is fixed at construction from the layout scale, so the scale must be set by then,
    // and editorPage can use the host's rect before the host is shown.
    GameAreaHost() { setFixedSize(qRound(scaleWidth(1600)), qRound(scaleHeight(1080))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x0C, 0x0E, 0x13));
    }
};

// Keys, result and colours differ from item to item; the effect templates and the speed are the
// same for all, which keeps the sample list short.
GameKeyModel galleryKey(std::vector<int> keys, int result, ColorRgbList colours) {
    GameKeyModel key;
    key.keys = std::move(keys);
    key.result = result;
    key.KeyMouseEffect.colorRgbs = std::move(colours);
    key.KeyMouseEffect.colorTemplate = QStringLiteral("AllOneStaticColorTemplate");
    key.KeyMouseEffect.effectTransform = QStringLiteral("BreatheLightKeyTemplate");
    key.KeyMouseEffect.speed = 70;
    return key;
}

// Builds a new mode on each call, so a change made through one picture's page does not reach the
// next picture. The items have three, two and one colours, and the last has a single key, so the
// rows differ in what they draw.
std::shared_ptr<GameModeModel> galleryMode() {
    auto mode = std::make_shared<GameModeModel>();
    mode->id = 7300;
    mode->name = QStringLiteral("Arena");
    mode->gameKeyModelList = {
        galleryKey({17, 65}, 1, {{255, 60, 40}, {255, 200, 0}, {71, 93, 213}}),
        galleryKey({16, -11}, 2, {{0, 210, 170}, {20, 40, 255}}),
        galleryKey({32}, 3, {{230, 230, 255}}),
    };
    return mode;
}

// The editor of the mode, item 0 expanded; it is mode number 2 of the game page.
QWidget* editorPage() {
    auto* host = new GameAreaHost;
    auto* page = BasePage::create<GameKeyDiyPage>(toRouteArguments({galleryMode(), true, 2}), host);
    // No layout manages the host, so the page has to be given the host's full area by hand.
    page->setGeometry(host->rect());
    // Item 0 is the one with the keys 17 and 65, Ctrl+A.
    page->state().selectItem(0);
    return host;
}

// The expanded item as it shows 50 ms after it opened: its keys chosen.
void keysShown(QWidget& root) {
    // Runs as the entry's atRest step, so the picture need not wait for the 50 ms. The codes are
    // set before the views are refreshed, as a refresh is what makes the views take up the new
    // choice. An editor without an item keeps its codes, but its views are refreshed all the same.
    for (auto* editor : root.findChildren<GameKeyItemEditor*>()) {
        if (const GameKeyModel* key = editor->state().item()) {
            editor->state().currentKeyBoardCodes() = key->keys;
        }
        for (auto* view : editor->findChildren<VirtualInputView*>()) {
            view->refresh();
        }
    }
}

QWidget* editorWithError() {
    QWidget* host = editorPage();
    // The dialog is put on the host, the widget that renderEntry grabs, so it appears over the
    // page. Its button has an empty action because the picture only shows it.
    new DialogRoute(
        host, createTextDialogCard(
                  galleryUi(), appText(QStringLiteral("game_model_error_tip")),
                  appText(QStringLiteral("game_model_error_key_same")),
                  {dialogButton(galleryUi(), appText(QStringLiteral("game_model_error_reset")),
                                style::kAccent, [] {})}));
    return host;
}

// The keyboard and the mouse as the key item editor places them.
class KeyChoiceHost final : public QWidget {
public:
    KeyChoiceHost()
        : m_keyboard(new VirtualKeyboardView(galleryUi(), m_codes, 2, {}, this)),
          m_mouse(new VirtualMouseView(galleryUi(), m_codes, 2, {}, this)) {
        // The mouse is centred in a 300 x 200 box to the right of the keyboard, and both are
        // centred vertically. At a scale of 1 the host is 3 * 20 + 720 + 300 = 1080 wide and 200 +
        // 2 * 20 = 240 high; the keyboard starts at (20, 30) and the mouse at x = 40 + 720 + 110 =
        // 870.
        const int margin = qRound(scaleWidth(20));
        const QSize keyboard(qRound(scaleWidth(720)), qRound(scaleHeight(180)));
        const QSize box(qRound(scaleWidth(300)), qRound(scaleHeight(200)));
        const QSize mouse(qRound(scaleWidth(80)), qRound(scaleHeight(125)));
        setFixedSize(margin * 3 + keyboard.width() + box.width(), box.height() + 2 * margin);
        m_keyboard->setGeometry(margin, margin + (box.height() - keyboard.height()) / 2,
                                keyboard.width(), keyboard.height());
        m_mouse->setGeometry(2 * margin + keyboard.width() + (box.width() - mouse.width()) / 2,
                             margin + (box.height() - mouse.height()) / 2, mouse.width(),
                             mouse.height());
        // The views were built while the list was still empty, so both are refreshed after it is
        // filled.
        m_codes = {17, 65};
        m_keyboard->refresh();
        m_mouse->refresh();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), style::color(style::kPanel));
    }

private:
    // Declared before the views because members are initialised in this order, and both views are
    // given the list when they are built.
    std::vector<int> m_codes;
    VirtualKeyboardView* m_keyboard;
    VirtualMouseView* m_mouse;
};

}  // namespace

void addGameKeyPageEntries(Gallery& gallery) {
    gallery.add(
        QStringLiteral("game-key-editor"), [] { return editorPage(); }, keysShown);
    gallery.add(
        QStringLiteral("game-key-editor-fr"),
        [] {
            // The language is installed before the page is built, so that the page's texts are
            // French from the start. Parenting the scope to the host keeps French until the
            // picture's widget is destroyed, through settling, keysShown and the grab.
            auto* language = new LanguageScope(0);
            QWidget* host = editorPage();
            language->setParent(host);
            return host;
        },
        keysShown);
    gallery.add(
        QStringLiteral("game-key-editor-error"), [] { return editorWithError(); }, keysShown);
    // Needs no atRest step: the constructor has already chosen the keys and refreshed the views.
    gallery.add(QStringLiteral("virtual-keyboard-ctrl-a"), [] { return new KeyChoiceHost; });
}

}  // namespace kelto::gallery

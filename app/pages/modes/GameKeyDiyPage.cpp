/*
 * Shows a game mode under edit and passes what the user does back to GameKeyDiyPageState, which
 * holds the data. Typing, the add button, Save and the item editors' callbacks call the state;
 * updatePage then copies the state into the widgets. The item editors are matched to items by key,
 * not by position, so updateItems must run before anything that walks them, such as showNewItem.
 * Geometry comes from place alone, which runs on both updates and resizes.
 */
#include "pages/modes/GameKeyDiyPage.h"

#include "pages/modes/GameKeyItemEditor.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ControlPainting.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/QvImageView.h"
#include "ui/widgets/RoundTextButton.h"
#include "ui/widgets/TextInput.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace kelto {

namespace {

// Design units of the page (the mode area, 1600 x 1080).
constexpr double kKeyDiyCoverLeft = 200;
constexpr double kKeyDiyCoverTop = 120;
constexpr double kKeyDiyCoverSize = 150;
constexpr double kNameLeft = 400;
constexpr double kNameTop = 150;
constexpr double kListLeft = 200;
constexpr double kListTop = 310;
constexpr double kListWidth = 1200;
constexpr double kKeyDiyListHeight = 620;
constexpr double kItemGap = 20;
constexpr double kKeyDiyAddGap = 30;
constexpr double kKeyDiyAddSize = 80;
constexpr double kKeyDiySaveWidth = 230;
constexpr double kKeyDiySaveHeight = 50;
constexpr double kKeyDiySaveBottom = 70;
constexpr double kKeyDiySaveText = 21;

// The mode's cover: the game page's picture of its place, in a circle.
class CoverView final : public QWidget {
public:
    CoverView(const UiContext& ui, QWidget* parent) : QWidget(parent), m_ui(ui) {
        setObjectName(QStringLiteral("gameKeyCover"));
        setAttribute(Qt::WA_TranslucentBackground);
    }
    void setPicture(const QString& picture) {
        // Repaints only for another picture, since updatePage passes the path on every update.
        if (picture != m_picture) {
            m_picture = picture;
            update();
        }
    }
    const QString& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The ellipse fills the widget's rectangle, so it is a circle only because place gives the
        // cover equal sides. The clip must be set before the picture is painted, or its corners
        // would show.
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        painter.setClipPath(circle);
        paintAssetPicture(painter, m_ui.pictures(), QRectF(rect()), m_picture, ImageFit::cover);
    }

private:
    UiContext m_ui;
    QString m_picture;
};

}  // namespace

// The list's content starts without a parent; setWidget later hands it to the scroll area, which
// then owns it and the editors created inside it.
GameKeyDiyPage::GameKeyDiyPage(QVariantMap arguments, QWidget* parent)
    : StatefulPage(
          std::make_unique<GameKeyDiyPageState>(std::move(arguments), ThreadContext::current()),
          parent),
      m_cover(new CoverView(ui(), content())),
      m_name(buildTextInput(ui(), QStringLiteral("gameName"), true, content())),
      m_list(new QScrollArea(content())),
      m_listContent(new QWidget),
      m_listLayout(new QVBoxLayout(m_listContent)),
      m_addButton(new QvImageView(ui(), ImageSourceType::asset,
                                  QStringLiteral("assets/images/add_btn_2.png"),
                                  QSizeF(scaleHeight(kKeyDiyAddSize), scaleHeight(kKeyDiyAddSize)),
                                  ImageFit::contain, content())) {
    setObjectName(QStringLiteral("GameKeyDiyPage"));
    m_name->setObjectName(QStringLiteral("gameNameInput"));
    // Fires for typing and for the setText in updatePage alike; setName ignores an unchanged name,
    // so the second case ends there.
    connect(m_name->lineEdit(), &QLineEdit::textChanged, this,
            [this](const QString& text) { state().setName(text); });

    m_list->setObjectName(QStringLiteral("gameKeyItemList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the content take the viewport's width and grow with its layout; otherwise it would keep
    // its own size as items are added.
    m_list->setWidgetResizable(true);
    // The page shows through: nothing of the list paints a background.
    QPalette clear = m_list->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    for (QWidget* layer : {static_cast<QWidget*>(m_list), m_list->viewport(), m_listContent}) {
        layer->setPalette(clear);
        layer->setAutoFillBackground(false);
    }
    m_list->verticalScrollBar()->setStyleSheet(style::scrollBarStyleSheet());
    // The layout gives a new editor its room only after updatePage has returned, so the scroll
    // done there can fall short. The range change reports the grown content, and the scroll is
    // repeated while the flag is set.
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        if (m_followNewItem) {
            showNewItem();
        }
    });
    m_listContent->setObjectName(QStringLiteral("gameKeyItems"));
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(px(scaleHeight(kItemGap)));
    // Keeps a short list at the top. updateItems relies on this stretch being the layout's last
    // entry.
    m_listLayout->addStretch(1);
    m_list->setWidget(m_listContent);

    m_addButton->setObjectName(QStringLiteral("gameKeyAddButton"));
    m_addButton->setTappable(true);
    connect(m_addButton, &QvImageView::tapped, this, [this] { state().addItem(); });

    m_saveButton = buildRoundTextButton(kKeyDiySaveText, QString(), QStringLiteral("saveButton"),
                                        style::kWhite, [this] { state().save(); });
    m_saveButton->setParent(content());
    m_saveButton->setLabelColor(style::kAccent);
    m_saveButton->setFixedSize(px(scaleWidth(kKeyDiySaveWidth)),
                               px(scaleHeight(kKeyDiySaveHeight)));

    state().setErrorPresenter([this](const QString& key) { showError(key); });
}

// Walks the state's positions instead of the map, whose order is that of the keys. An item without
// an editor yet is skipped, so the result can be shorter than the item count.
std::vector<GameKeyItemEditor*> GameKeyDiyPage::itemEditors() const {
    std::vector<GameKeyItemEditor*> editors;
    const GameKeyDiyPageState& page = state();
    for (int p = 0; p < page.itemCount(); ++p) {
        const auto found = m_editors.find(page.itemKeyAt(p));
        if (found != m_editors.end()) {
            editors.push_back(found->second);
        }
    }
    return editors;
}

void GameKeyDiyPage::updatePage() {
    const GameKeyDiyPageState& page = state();
    static_cast<CoverView*>(m_cover)->setPicture(page.coverPicture());
    // Setting an equal text again would move the cursor to the end while the user types in the
    // middle of the name.
    if (m_name->lineEdit()->text() != page.name()) {
        m_name->lineEdit()->setText(page.name());
    }
    updateItems();
    // Follows only growth that leaves the last item selected, as addItem does. With 3 items shown,
    // a fourth and selected index 3 give true; a mode that arrives with 4 items and selection -1
    // gives false, so the list stays at its top. The old count must be read here before the next
    // line replaces it.
    m_followNewItem =
        page.itemCount() > m_shownItemCount && page.selectedIndex() == page.itemCount() - 1;
    m_shownItemCount = page.itemCount();
    if (m_followNewItem) {
        showNewItem();
    }
    m_saveButton->setLabel(appText(QStringLiteral("save")));
    place();
}

// The editors follow the items: a new item gets one, a deleted item's goes,
// and the others keep theirs (and their state) wherever they now stand.
void GameKeyDiyPage::updateItems() {
    GameKeyDiyPageState& page = state();
    // Editors still wanted move from m_editors to this map, so whatever remains in m_editors after
    // the loop belongs to deleted items.
    std::map<GameKeyDiyPageState::ItemKey, GameKeyItemEditor*> kept;
    for (int p = 0; p < page.itemCount(); ++p) {
        const GameKeyDiyPageState::ItemKey key = page.itemKeyAt(p);
        const bool expanded = p == page.selectedIndex();
        GameKeyItemEditor* editor = nullptr;
        if (const auto found = m_editors.find(key); found != m_editors.end()) {
            editor = found->second;
            m_editors.erase(found);
            // A reused editor must be told its place again, since a deletion above it shifts its
            // position and a selection changes whether it is expanded.
            editor->state().setPlacement(expanded, p);
        } else {
            // The editor gets a lookup by key and not a pointer to its item, because the item
            // moves in memory when the mode's vector changes.
            editor = BasePage::create<GameKeyItemEditor>(page.itemLookup(key), expanded, p,
                                                         page.itemCallbacks(key), m_listContent);
        }
        editor->setObjectName(QStringLiteral("keyItem_%1").arg(p));
        kept.emplace(key, editor);
    }
    for (const auto& [key, gone] : m_editors) {
        // Deletion waits for the event loop, as the editor's own delete callback may have led here
        // and still be running. Hiding takes it off the screen at once.
        gone->hide();
        gone->deleteLater();
    }
    m_editors = std::move(kept);

    // In list order, above the stretch at the end.
    // The layout's items are ours to free; the editors stay.
    while (m_listLayout->count() > 1) {
        const std::unique_ptr<QLayoutItem> taken(m_listLayout->takeAt(0));
    }
    int at = 0;
    // itemEditors reads m_editors, so the kept map must already be in place. Counting up from 0
    // puts each editor before the stretch.
    for (GameKeyItemEditor* editor : itemEditors()) {
        m_listLayout->insertWidget(at++, editor, 0, Qt::AlignLeft);
        editor->show();
    }
}

// The last editor in list order is the added item's, since addItem appends. Margins of 0 scroll no
// further than needed to show it.
void GameKeyDiyPage::showNewItem() {
    const std::vector<GameKeyItemEditor*> editors = itemEditors();
    if (!editors.empty()) {
        m_list->ensureWidgetVisible(editors.back(), 0, 0);
    }
}

// The button's callback holds the dialog manager and not the page, so it doesn't depend on the
// page still being there.
void GameKeyDiyPage::showError(const QString& messageKey) {
    ui().dialogs().showAppDialog(
        this,
        createTextDialogCard(
            ui(), appText(QStringLiteral("game_model_error_tip")), appText(messageKey),
            {dialogButton(ui(), appText(QStringLiteral("game_model_error_reset")), style::kAccent,
                          [&dialogs = ui().dialogs()] { dialogs.closeAllDialogs(); })}));
}

// The cover's side is scaled by height in both directions to stay square, while left edges and the
// list's width scale with the width.
void GameKeyDiyPage::place() {
    const double side = scaleHeight(kKeyDiyCoverSize);
    m_cover->setGeometry(px(scaleWidth(kKeyDiyCoverLeft)), px(scaleHeight(kKeyDiyCoverTop)),
                         px(side), px(side));
    m_name->adjustSize();
    m_name->move(px(scaleWidth(kNameLeft)), px(scaleHeight(kNameTop)));
    m_list->setGeometry(px(scaleWidth(kListLeft)), px(scaleHeight(kListTop)),
                        px(scaleWidth(kListWidth)), px(scaleHeight(kKeyDiyListHeight)));
    // QRect::right() is the last column inside the rectangle, hence the 1. Unscaled, a list at 200
    // with width 1200 has its right at 1399, so the button starts at 1399 + 1 + 30 = 1430.
    m_addButton->move(m_list->geometry().right() + 1 + px(scaleWidth(kKeyDiyAddGap)), m_list->y());
    // Measured from the page's current size. Unscaled at a height of 1080, the top is 1080 - 70 -
    // 50 = 960, which is 30 below the list's end at 930.
    m_saveButton->move((width() - m_saveButton->width()) / 2,
                       height() - px(scaleHeight(kKeyDiySaveBottom)) - m_saveButton->height());
}

void GameKeyDiyPage::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), style::color(style::kPanel));
}

void GameKeyDiyPage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    place();
}

}  // namespace kelto

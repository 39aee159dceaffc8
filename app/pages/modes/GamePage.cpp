/*
 * Shows the game modes: a product picture as background, a scrolling column of mode tiles with an
 * add button, edit and delete buttons, speed tiles and a music sync control. User input goes to
 * the state, and updatePage carries the state's values back into the widgets. The state drives the
 * list, the help dialog and the navigation through callbacks set in the constructor. Children are
 * placed by hand in layOut, after each update and each resize. Tiles are shared between this page,
 * which tracks them through guarded pointers, and the list, which deletes them.
 */
#include "pages/modes/GamePage.h"

#include "pages/modes/ProductPictureView.h"
#include "pages/modes/ScreenCaptureNoticeView.h"
#include "pages/modes/SoundSyncColumn.h"
#include "pages/modes/SpeedChoiceTile.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/DialogManager.h"
#include "ui/base/HelpCard.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/PageNavigator.h"
#include "ui/base/RouteStack.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/PictureCache.h"
#include "ui/widgets/QvImageView.h"

#include <QBoxLayout>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <cmath>

namespace kelto {

namespace {

// Design units of the 1600 x 1080 mode area.
constexpr double kOverlayTop = -2;
constexpr double kOverlayHeight = 1070;
constexpr double kRightInset = 130;
constexpr double kBottomInset = 70;
constexpr double kHelpLeft = 60;
constexpr double kHelpTop = 150;
constexpr double kHelpSize = 60;
constexpr double kEditTop = 130;
constexpr double kEditSize = 60;
constexpr double kEditGap = 20;
constexpr double kGameColumnWidth = 180;
constexpr double kGameListTop = 210;
constexpr double kGameTileHeight = 165;
constexpr int kShownGameTiles = 3;
constexpr double kGamePictureSize = 85;
constexpr double kGameBorder = 5;
constexpr double kGameNameGap = 10;
constexpr double kGameAddSize = 85;
constexpr double kGameAddGap = 10;
constexpr double kSpeedTileWidth = 100;
constexpr double kSpeedTileGap = 40;
constexpr double kHelpCardHeight = 780;  // its rows need less than the usual 1010
// The capture notice: over the picture's monitor, under the title bar and
// above the monitor's top edge, between the help and the edit buttons.
constexpr double kCaptureNoticeCentreX = 690;
constexpr double kCaptureNoticeTop = 112;

// Width and height are scaled separately, and the picture is fitted inside the resulting box. The
// key becomes the object name.
QvImageView* pictureButton(const UiContext& ui, const QString& path, double size,
                           const QString& key, QWidget* parent) {
    auto* view =
        new QvImageView(ui, ImageSourceType::asset, path,
                        QSizeF(scaleWidth(size), scaleHeight(size)), ImageFit::contain, parent);
    view->setObjectName(key);
    view->setTappable(true);
    return view;
}

}  // namespace

// One game mode of the list: its round picture with a white frame while it
// is selected, and its name under it.
class GameTile final : public ControlWidget {
public:
    GameTile(GamePageState& state, QWidget* parent = nullptr)
        : ControlWidget(parent), m_state(state) {}

    // Binds the tile to a place in the list, not to a particular mode. After a delete the
    // remaining tiles get new indexes this way, and their name and selection follow at the next
    // paint.
    void showMode(int index) {
        m_index = index;
        setObjectName(QStringLiteral("gameItem_%1").arg(index));
        setFixedSize(px(scaleWidth(kGameColumnWidth)), px(scaleHeight(kGameTileHeight)));
        const QString picture = GamePageState::gameTilePicture(index);
        // The rendered image is dropped only when the path changes, so repeated updates don't
        // scale the picture again.
        if (picture != m_picturePath) {
            m_picturePath = picture;
            m_rendered = QImage();
        }
        update();
    }

protected:
    void activate(const QPointF&) override { m_state.tapGame(m_index); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double border = scaleHeight(kGameBorder);
        const double side = scaleHeight(kGamePictureSize);
        // The circle starts one border below the top edge, which leaves room for the frame drawn
        // outside it. In design units a tile 180 wide has its picture at (180 - 85) / 2 = 47.5.
        // Both sides come from scaleHeight, so the picture stays round.
        const QRectF circle((width() - side) / 2.0, border, side, side);
        const UiContext ui(m_state.context());
        // When the picture can't be loaded, the frame and the name are still drawn.
        if (const auto picture = ui.pictures().load(assetFilePath(m_picturePath))) {
            const qreal ratio = devicePixelRatioF();
            // The cached image is in device pixels. It is made again when the tile's scale or the
            // screen's pixel ratio changes, otherwise the picture would look blurred or have the
            // wrong size.
            if (m_rendered.isNull() || m_rendered.size() != (circle.size() * ratio).toSize()) {
                m_rendered = picture->render(circle.size(), ImageFit::cover, ratio);
            }
            QPainterPath round;
            round.addEllipse(circle);
            // The clip must end with the picture, since the frame, the focus ring and the name lie
            // outside the circle.
            painter.save();
            painter.setClipPath(round);
            painter.drawImage(circle.topLeft(), m_rendered);
            painter.restore();
        }
        if (m_state.isGameSelected(m_index)) {
            painter.setPen(QPen(style::color(style::kWhite), border));
            painter.setBrush(Qt::NoBrush);
            // A pen paints half its width to each side of its path. With a border of 5 the path is
            // moved out by 2.5, so the frame covers the band from the picture's edge to 5 units
            // outside it and hides none of the picture.
            const double half = border / 2.0;
            painter.drawEllipse(circle.adjusted(-half, -half, half, half));
        }
        if (showsFocusRing()) {
            // Round the picture, outside the chosen one's frame.
            const QRectF ring = circle.adjusted(-border, -border, border, border);
            paintFocusRing(painter, ring, ring.width() / 2);
        }
        painter.setPen(style::color(style::kWhite));
        const QFont font = appFont(ui.textSizes().size18());
        painter.setFont(font);
        // In design units the name starts at 5 + 85 + 5 + 10 = 105, which leaves 60 of the tile's
        // 165 for it. The frame's width is counted even when the tile is not selected, so the name
        // does not jump on selection.
        const double top = circle.bottom() + border + scaleHeight(kGameNameGap);
        const QString name =
            QFontMetrics(font).elidedText(m_state.gameName(m_index), Qt::ElideRight, width());
        painter.drawText(QRectF(0, top, width(), height() - top), Qt::AlignHCenter | Qt::AlignTop,
                         name);
    }

private:
    GamePageState& m_state;
    int m_index = 0;
    QString m_picturePath;
    QImage m_rendered;
};

// Members are initialised in the order of their declaration, not of this list. m_gameColumn must
// therefore be declared before m_addButton, which takes it as its parent.
GamePage::GamePage(QWidget* parent)
    : StatefulPage(std::make_unique<GamePageState>(ThreadContext::current()), parent),
      m_picture(new ProductPictureView(ui(), content())),
      m_helpButton(pictureButton(ui(), QStringLiteral("assets/images/question.png"), kHelpSize,
                                 QStringLiteral("gameHelpButton"), content())),
      m_editButton(pictureButton(ui(), QStringLiteral("assets/images/edit.png"), kEditSize,
                                 QStringLiteral("gameEditButton"), content())),
      m_deleteButton(pictureButton(ui(), QStringLiteral("assets/images/delete.png"), kEditSize,
                                   QStringLiteral("gameDeleteButton"), content())),
      m_gameColumn(new QWidget(content())),
      m_addButton(pictureButton(ui(), QStringLiteral("assets/images/add_btn_2.png"), kGameAddSize,
                                QStringLiteral("gameAddButton"), m_gameColumn)),
      m_speedRow(new QWidget(content())) {
    setObjectName(QStringLiteral("GamePage"));
    m_picture->setObjectName(QStringLiteral("gameProductPicture"));
    m_gameColumn->setObjectName(QStringLiteral("gameListColumn"));
    m_speedRow->setObjectName(QStringLiteral("gameSpeedRow"));

    // The handlers below capture this reference. The state belongs to the page, and the
    // connections end with the page, so they don't outlive it.
    GamePageState& page = state();
    connect(m_helpButton, &QvImageView::tapped, this, [&page] { page.popRootTipDialog(); });
    connect(m_editButton, &QvImageView::tapped, this, [&page] { page.editSelectedGame(); });
    connect(m_deleteButton, &QvImageView::tapped, this, [&page] { page.deleteSelectedGame(); });
    connect(m_addButton, &QvImageView::tapped, this, [&page] { page.openNewGame(); });

    // Starts empty; syncGameTiles fills it at the first update.
    m_gameList =
        new AnimatedListView({}, ListViewAnimationEnum::rightToCenter, 0, 0, {}, m_gameColumn);
    m_gameList->setObjectName(QStringLiteral("gameList"));

    for (int i = 0; i < static_cast<int>(m_speedTiles.size()); ++i) {
        m_speedTiles[static_cast<std::size_t>(i)] = new SpeedChoiceTile(
            ui(), i, QStringLiteral("gameSpeed_%1").arg(i), speedChoiceHooks(page, i), m_speedRow);
    }

    m_syncColumn = new SoundSyncColumn(
        ui(), QStringLiteral("game"), page.isGameSyncMusic(),
        [&page](bool v) { page.onSyncMusicChanged(v); }, content());
    m_captureNotice = new ScreenCaptureNoticeView(ui(), content());
    m_captureNotice->setObjectName(QStringLiteral("gameCaptureNotice"));

    // From here on the state receives the actions it can't do itself, having no access to the
    // widgets.
    page.setListAnimation([this] { m_gameList->startAnimation(); });
    page.setListItemRemoval([this](int index) {
        // The list deletes the tile it takes out; the others keep their order.
        if (index >= 0 && index < static_cast<int>(m_gameTiles.size())) {
            m_gameTiles.erase(m_gameTiles.begin() + index);
        }
        // Runs after the erase, so that the page's tiles and the list's items have the same order
        // and count again. An index out of range skips the erase but is still passed to the list.
        m_gameList->removeItemAt(index);
    });
    page.setListJumpToEnd([this] {
        m_gameList->verticalScrollBar()->setValue(m_gameList->verticalScrollBar()->maximum());
    });
    page.setHelpDialog([this] { showHelpDialog(); });
    page.setRoutePusher([this](const QString& route, const QVariantMap& arguments,
                               std::function<void(const std::optional<QVariant>&)> onResult) {
        // The search starts at the parent. Without a RouteStack above the page nothing is pushed,
        // and onResult is not called.
        auto* navigator = dynamic_cast<RouteStack*>(PageNavigator::nearest(parentWidget()));
        if (!navigator) {
            return;
        }
        // The pushed route can outlast this page. The guarded pointer turns null when the page is
        // deleted, and a late result is then dropped instead of reaching a state that is gone.
        QPointer<GamePage> self(this);
        navigator->pushNamed(
            route, arguments,
            [self, onResult = std::move(onResult)](const std::optional<QVariant>& result) {
                if (self) {
                    onResult(result);
                }
            });
    });
}

QSize GamePage::sizeHint() const {
    return QSize(px(scaleWidth(designSize().width())), px(scaleHeight(designSize().height())));
}

void GamePage::showHelpDialog() {
    ui().dialogs().showAppDialog(this, createGameKeysHelpCard(ui()));
}

// The order counts: onBuild runs before any value is read, the tiles exist before layOut, and
// layOut gives the list its height before revealSelectedTile works with it.
void GamePage::updatePage() {
    GamePageState& page = state();
    page.onBuild();
    syncGameTiles();
    m_picture->setPictures(page.productPictures());
    m_picture->setOpacity(page.pictureOpacity(), page.isBlinking(), page.fadeDuration());
    m_helpButton->setVisible(page.showsHelpButton());
    m_editButton->setVisible(page.showsEditButtons());
    m_deleteButton->setVisible(page.showsEditButtons());
    m_addButton->setVisible(page.canAddGame());
    m_syncColumn->showValue(page.isGameSyncMusic());
    // The speed tiles are handed no value here, only asked to repaint.
    for (SpeedChoiceTile* tile : m_speedTiles) {
        tile->update();
    }
    m_captureNotice->showNotice(page.captureNotice());
    layOut();
    revealSelectedTile();
}

// A newly selected tile is scrolled into view: after a start on a mode
// below the list's fold, a delete or the editor's return. Its place is taken
// from the list's order (the entry animation moves the tiles for a while);
// a list not yet shown cannot scroll: the page's show tries again.
void GamePage::revealSelectedTile() {
    const int selected = state().selectedGameIndex();
    // An index already revealed is left alone; otherwise each update would undo the user's own
    // scrolling.
    if (selected == m_revealedIndex || state().isDeletePending() || selected < 0 ||
        selected >= static_cast<int>(m_gameTiles.size())) {
        return;
    }
    const int tileHeight = px(scaleHeight(kGameTileHeight));
    // With tiles 165 high and a view of 495, tile 4 spans 660 to 825. From scroll value 0 its
    // bottom lies below the view, so the bar goes to 825 - 495 = 330. If tile 1 is selected next,
    // its top at 165 lies above 330 and the bar goes to 165.
    const int top = selected * tileHeight;
    const int bottom = top + tileHeight;
    const int shown = m_gameList->viewport()->height();
    QScrollBar* bar = m_gameList->verticalScrollBar();
    // The bar's maximum plus the visible height is the height of the list's content. While that
    // does not reach the tile's bottom, the list has not taken in its tiles. m_revealedIndex stays
    // unchanged, so a later call tries again.
    if (shown < tileHeight || bar->maximum() + shown < bottom) {
        return;  // not laid out yet
    }
    if (top < bar->value()) {
        bar->setValue(top);
    } else if (bottom > bar->value() + shown) {
        bar->setValue(bottom - shown);
    }
    // Remembered also when no scrolling was needed, because the tile is in view either way.
    m_revealedIndex = selected;
}

void GamePage::showEvent(QShowEvent* event) {
    StatefulPage::showEvent(event);
    // Shown at last: a list that could not scroll while hidden can now.
    state().scheduler().after(0, this, [this] { revealSelectedTile(); });
}

// One tile per mode; the list takes a changed set of tiles and shows it when
// the state asks for a reload (the list's removal takes its tile itself).
void GamePage::syncGameTiles() {
    GamePageState& page = state();
    if (page.isDeletePending()) {
        return;  // the removed tile is on its way out; the list follows the store after it
    }
    const int count = page.shownGameCount();
    // The list may have deleted tiles of its own accord, which turns their pointers null. They
    // must go before the count is compared, or showMode would be called on a null tile.
    std::erase_if(m_gameTiles, [](const QPointer<GameTile>& tile) { return tile.isNull(); });
    bool changed = false;
    while (static_cast<int>(m_gameTiles.size()) < count) {
        // Made without a parent; setItems below hands the tile over to the list.
        m_gameTiles.emplace_back(new GameTile(page));
        changed = true;
    }
    while (static_cast<int>(m_gameTiles.size()) > count) {
        m_gameTiles.pop_back();  // the list deletes the tiles it no longer gets
        changed = true;
    }
    // Every tile is bound again, not just the new ones, since a mode that was added or removed
    // shifts the indexes after it.
    for (int i = 0; i < count; ++i) {
        m_gameTiles[static_cast<std::size_t>(i)]->showMode(i);
    }
    if (changed) {
        std::vector<QWidget*> tiles(m_gameTiles.begin(), m_gameTiles.end());
        m_gameList->setItems(tiles);
    }
    // The first tiles arrive with the first build.
    if (page.listReloadCount() != m_shownListReloads || m_gameList->shownCount() == 0) {
        // The state counts its reload requests, and the page remembers the last count it served.
        // Each new count thus causes one reload, however many updates follow.
        m_shownListReloads = page.listReloadCount();
        m_gameList->reloadAllItems();
    }
}

void GamePage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    layOut();
}

// Places all children from the current content size, so it can be called again at any time.
// Horizontal measures use the width scale and vertical ones the height scale, unless a shape has
// to keep its proportions.
void GamePage::layOut() {
    const GamePageState& page = state();
    const QSize area = content()->size();
    m_picture->setGeometry(QRect(QPoint(0, 0), area));
    m_picture->setOverlayBand(scaleHeight(kOverlayTop), scaleHeight(kOverlayHeight));

    m_helpButton->move(px(scaleWidth(kHelpLeft)), px(scaleHeight(kHelpTop)));

    const double columnWidth = scaleWidth(kGameColumnWidth);
    // The column is set from the right edge: in an area 1600 wide it begins at 1600 - 130 - 180 =
    // 1290.
    const double columnLeft = area.width() - scaleWidth(kRightInset) - columnWidth;
    const double editSize = scaleWidth(kEditSize);
    // The edit and delete buttons are centred as a pair over the column: 2 * 60 + 20 = 140 units,
    // which leaves 20 on each side of the 180.
    const double editPair = 2 * editSize + scaleWidth(kEditGap);
    const double editLeft = columnLeft + (columnWidth - editPair) / 2.0;
    m_editButton->move(px(editLeft), px(scaleHeight(kEditTop)));
    m_deleteButton->move(px(editLeft + editSize + scaleWidth(kEditGap)), px(scaleHeight(kEditTop)));

    // The list is as high as its modes up to three and scrolls beyond that. Two modes give 330 +
    // 10 + 85 = 425 units of column height, five give 495 + 10 + 85 = 590. The add button thus
    // moves down with the list and stops after the third tile.
    const int shown = std::min(page.gameCount(), kShownGameTiles);
    const double listHeight = shown * scaleHeight(kGameTileHeight);
    const double addSize = scaleHeight(kGameAddSize);
    const double columnHeight = listHeight + scaleHeight(kGameAddGap) + addSize;
    m_gameColumn->setGeometry(px(columnLeft), px(scaleHeight(kGameListTop)), px(columnWidth),
                              px(columnHeight));
    m_gameList->setGeometry(0, 0, px(columnWidth), px(listHeight));
    m_addButton->move(px((columnWidth - scaleWidth(kGameAddSize)) / 2.0),
                      px(listHeight + scaleHeight(kGameAddGap)));

    const QSize tileSize(px(scaleWidth(kSpeedTileWidth)),
                         px(scaleHeight(SpeedChoiceTile::kHeight)));
    const double tileGap = scaleWidth(kSpeedTileGap);
    for (std::size_t i = 0; i < m_speedTiles.size(); ++i) {
        // The box size is set before the move, and the step uses the rounded tile width, so that
        // rounding can't make neighbouring tiles overlap.
        m_speedTiles[i]->setBoxSize(tileSize);
        m_speedTiles[i]->move(px(static_cast<double>(i) * (tileSize.width() + tileGap)), 0);
    }
    // Worked out for three tiles and the two gaps between them: 3 * 100 + 2 * 40 = 380 units. A
    // different number of tiles needs a new width here, or the row would cut them off.
    const int rowWidth = px(3 * tileSize.width() + 2 * tileGap);
    // Measured up from the bottom edge. speedRowDrop is added, so a positive value moves the row
    // down.
    const double rowTop = area.height() - scaleHeight(kBottomInset) - tileSize.height() +
                          scaleHeight(page.speedRowDrop());
    m_speedRow->setGeometry(px(scaleWidth(page.speedRowLeft())), px(rowTop), rowWidth,
                            tileSize.height());

    // The control decides its own size. Its right and bottom edges stay fixed, so it grows to the
    // left and upwards.
    const QSize sync = m_syncColumn->sizeHint();
    m_syncColumn->setGeometry(px(area.width() - scaleWidth(kRightInset) - sync.width()),
                              px(area.height() - scaleHeight(kBottomInset) - sync.height()),
                              sync.width(), sync.height());
    m_captureNotice->placeAt(scaleWidth(kCaptureNoticeCentreX), scaleHeight(kCaptureNoticeTop));
}

// Builds the help text as one column and returns it in a new dialog without a parent;
// showHelpDialog passes it on to the dialog manager. The keys are looked up as texts, so the order
// of the rows is the order of reading.
QWidget* createGameKeysHelpCard(const UiContext& ui) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("gameKeysHelp"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(scaleHeight(10)));
    column->addWidget(helpCardText(ui, QStringLiteral("gameQuestion"), true));
    column->addWidget(helpCardDivider());
    column->addWidget(helpCardText(ui, QStringLiteral("gameWaylandQuestion"), false));
    column->addWidget(helpCardText(ui, QStringLiteral("gameWaylandAnswer"), false));
    column->addSpacing(px(scaleHeight(30)));
    column->addWidget(helpCardText(ui, QStringLiteral("gameWaylandSolutions"), true));
    column->addWidget(helpCardDivider());
    column->addSpacing(px(scaleHeight(10)));
    column->addWidget(helpCardSolutionRow(ui, QStringLiteral("gameWaylandSolution1"),
                                          {QStringLiteral("assets/images/x11Session.png")}));
    column->addSpacing(px(scaleHeight(30)));
    column->addWidget(helpCardSolutionRow(ui, QStringLiteral("gameWaylandSolution2"), {}));
    // Takes up the height left over in the card, so that the rows stay together at the top.
    column->addStretch();

    AlertDialogOptions options = helpCardOptions(content, kHelpCardHeight);
    // The handler keeps its own copy of the context, because the reference passed in may be gone
    // by the time the button is tapped.
    options.buttons = {dialogButton(ui, appText(QStringLiteral("cancel")), style::kSecondaryText,
                                    [ui] { ui.dismissDialogs(); })};
    return new BaseAlertDialog(ui, std::move(options));
}

}  // namespace kelto

/*
 * Shows the music tiles and ties them to MusicPageState. An update goes one way: updatePage() has
 * the state rebuild its tiles, updateTiles() turns them into widgets, and place() lays everything
 * out by hand. Taps and hovers go back to the state by tile index. The state holds no widgets; it
 * reaches the grid and the editor route through the callbacks set in the constructor.
 */
#include "pages/modes/MusicPage.h"

#include "pages/modes/ScreenCaptureNoticeView.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/PageNavigator.h"
#include "ui/base/RouteStack.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/QvImageView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kelto {

namespace {

// Design units of the page (the mode area, 1600 x 1080).
constexpr double kMusicTopGap = 105;
constexpr double kMusicIconSize = 55;
constexpr double kMusicIconGap = 35;
constexpr double kIconRightMargin = 180;
// Below the icon row, so the grid starts at 105 + 55 + 175 = 335 and ends at 1055 of the 1080
// units.
constexpr double kRowToGridGap = 175;
// Five tiles of 170 and four gaps of 60 take 1090 of these units.
constexpr double kGridWidth = 1250;
// A tile is 199 units high, so three rows with their gaps take 657 units and a fourth row goes
// past this height.
constexpr double kGridHeight = 720;
constexpr int kTilesPerRow = 5;
constexpr double kGridRowGap = 30;
constexpr double kGridColumnGap = 60;
constexpr double kTilePicture = 125;
// The growth of the whole side, not of each edge: the 125 picture sits in a 135 frame with 5 units
// around it.
constexpr double kTileFrameGrow = 10;
constexpr double kTileFrameWidth = 3;
constexpr double kTileWidth = 170;
constexpr double kTileNameGap = 10;
constexpr double kTileNameHeight = 54;
constexpr int kTileNameLines = 2;

}  // namespace

MusicTileView::MusicTileView(const UiContext& ui, MusicTile tile, std::function<void()> onTap,
                             std::function<void(bool)> onHover, QWidget* parent)
    : ControlWidget(parent),
      m_ui(ui),
      m_tile(std::move(tile)),
      m_onTap(std::move(onTap)),
      m_onHover(std::move(onHover)) {
    setCursor(Qt::PointingHandCursor);
    // The height is 125 + 10 + 10 + 54 = 199 units: picture, frame, gap and name. As the size is
    // fixed, the disc below needs its geometry set only once.
    setFixedSize(px(scaleWidth(kTileWidth)),
                 px(scaleHeight(kTilePicture + kTileFrameGrow + kTileNameGap + kTileNameHeight)));
    if (m_tile.kind == MusicTile::Kind::user) {
        // The gradient under the customise picture, as every user record shows it.
        auto* disc = new GradientTile(m_ui, m_tile.colours, this);
        // The disc covers the picture, and without this it would take the taps and the hover meant
        // for the tile.
        disc->setAttribute(Qt::WA_TransparentForMouseEvents);
        disc->setGeometry(pictureRect().toAlignedRect());
    }
}

QRectF MusicTileView::frameRect() const {
    // Both sides come from the height scale, so the frame stays square, and the ring round, when
    // width and height scale differently.
    const double side = scaleHeight(kTilePicture + kTileFrameGrow);
    return QRectF((width() - side) / 2, 0, side, side);
}

QRectF MusicTileView::pictureRect() const {
    const double inset = scaleHeight(kTileFrameGrow) / 2;
    return frameRect().adjusted(inset, inset, -inset, -inset);
}

void MusicTileView::setFrameColour(QRgb colour) {
    // updateTiles() calls this for every tile on each page update; only a tile whose colour
    // changed is repainted.
    if (m_frame != colour) {
        m_frame = colour;
        update();
    }
}

void MusicTileView::activate(const QPointF&) {
    // Calling an empty std::function would throw, so a tile without a handler ignores the tap.
    if (m_onTap) {
        m_onTap();
    }
}

void MusicTileView::hoverChanged(bool hovered) {
    if (m_onHover) {
        m_onHover(hovered);
    }
}

void MusicTileView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = pictureRect();
    // A user tile has the gradient disc as a child, which paints itself over this spot.
    if (m_tile.kind != MusicTile::Kind::user) {
        painter.save();
        QPainterPath circle;
        circle.addEllipse(picture);
        painter.setClipPath(circle);
        paintAssetPicture(painter, m_ui.pictures(), picture, m_tile.picture, ImageFit::cover);
        // Drops the circular clip; the ring and the name lie outside the circle and would be cut
        // away.
        painter.restore();
    }
    if (m_tile.kind == MusicTile::Kind::add) {
        if (showsFocusRing()) {
            paintFocusRing(painter, picture, picture.width() / 2);
        }
        // The add tile ends here, with neither ring nor name. It does get a frame colour while
        // hovered, but that colour is not drawn.
        return;
    }
    // A fully transparent colour stands for no ring.
    if (qAlpha(m_frame) > 0) {
        const double ring = scaleHeight(kTileFrameWidth);
        painter.setPen(QPen(QColor::fromRgba(m_frame), ring));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its outline, so the ellipse shrinks by half the ring, 1.5 of 3
        // units. Otherwise the ring would stick out of the frame and be cut at the widget's top
        // edge, where the frame begins.
        painter.drawEllipse(frameRect().adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, frameRect(), frameRect().width() / 2);
    }
    painter.setPen(style::color(style::kWhite));
    // QRectF::bottom() is y plus height, here 135 units, so the name runs from 145 to 199, the
    // tile's lower edge.
    const QRectF name(0, frameRect().bottom() + scaleHeight(kTileNameGap), width(),
                      scaleHeight(kTileNameHeight));
    paintElidedText(painter, name, m_tile.name, appFont(m_ui.textSizes().size18()), kTileNameLines,
                    Qt::AlignHCenter | Qt::AlignTop);
}

MusicPage::MusicPage(QWidget* parent)
    : StatefulPage(std::make_unique<MusicPageState>(ThreadContext::current()), parent),
      m_editRow(new QWidget(content())),
      m_listBox(new QWidget(content())) {
    setObjectName(QStringLiteral("MusicPage"));
    m_editRow->setObjectName(QStringLiteral("musicEditRow"));
    const QSizeF icon(scaleHeight(kMusicIconSize), scaleHeight(kMusicIconSize));
    m_edit = new QvImageView(ui(), ImageSourceType::asset, QStringLiteral("assets/images/edit.png"),
                             icon, ImageFit::contain, m_editRow);
    m_edit->setObjectName(QStringLiteral("musicEditButton"));
    m_edit->setTappable(true);
    connect(m_edit, &QvImageView::tapped, this, [this] { state().editCurrentMusic(); });
    m_delete =
        new QvImageView(ui(), ImageSourceType::asset, QStringLiteral("assets/images/delete.png"),
                        icon, ImageFit::contain, m_editRow);
    m_delete->setObjectName(QStringLiteral("musicDeleteButton"));
    m_delete->setTappable(true);
    connect(m_delete, &QvImageView::tapped, this, [this] { state().deleteCurrentMusic(); });

    m_listBox->setObjectName(QStringLiteral("musicGridBox"));
    AnimatedListOptions options;
    options.isGrid = true;
    options.crossAxisCount = kTilesPerRow;
    m_list =
        new AnimatedListView({}, ListViewAnimationEnum::rightToCenter, scaleHeight(kGridRowGap),
                             scaleWidth(kGridColumnGap), options, m_listBox);
    m_list->setObjectName(QStringLiteral("musicGrid"));

    m_soundNotice = new ScreenCaptureNoticeView(ui(), content());
    m_soundNotice->setObjectName(QStringLiteral("musicSoundNotice"));

    // The state calls these for its animations and after a delete or an edit. The positions it
    // passes are tile positions, which are also the grid's item positions.
    state().setListOperations({[this] { m_list->startAnimation(); },
                               [this](int index) { m_list->removeItemAt(index); },
                               [this] { m_list->reloadAllItems(); }});
    state().setEditorPusher(
        [this](const QVariantMap& arguments, MusicPageState::RouteResult onResult) {
            pushEditor(arguments, std::move(onResult));
        });
}

void MusicPage::pushEditor(const QVariantMap& arguments, MusicPageState::RouteResult onResult) {
    // The search begins at the parent. Without a RouteStack there, nothing is pushed and onResult
    // is not called.
    if (auto* navigator = dynamic_cast<RouteStack*>(PageNavigator::nearest(parentWidget()))) {
        navigator->pushNamed(MusicPageState::kEditorRoute, arguments, std::move(onResult));
    }
}

void MusicPage::updatePage() {
    // Comes first: the tiles, the icons' visibility and the frames below are all read from the
    // list this reloads.
    state().rebuildTiles();
    updateTiles();
    const MusicPageState& s = state();
    // For a built-in music the row stays while both icons in it are hidden.
    m_editRow->setVisible(s.showsEditRow());
    m_edit->setVisible(s.showsEditAndDelete());
    m_delete->setVisible(s.showsEditAndDelete());
    m_soundNotice->showNotice(s.soundNotice());
    // Comes after showNotice(), since place() reads the notice's size hint.
    place();
}

// New tile widgets only when what the tiles show changed; the frames follow
// the selection and the hover in place.
void MusicPage::updateTiles() {
    const MusicPageState& s = state();
    // Compares name, picture, colours and kind as well as the index. Selection and hover are not
    // part of a MusicTile, so moving them keeps the widgets.
    if (s.musicTiles() != m_shownTiles) {
        m_shownTiles = s.musicTiles();
        // Drops the old pointers before the grid gets new items, so the frame loop below only
        // touches views of the current list.
        m_tileViews.clear();
        std::vector<QWidget*> items;
        for (const MusicTile& tile : m_shownTiles) {
            // Copied for the lambdas, because the tile reference points into m_shownTiles, which a
            // later update replaces.
            const int index = tile.index;
            auto* view = new MusicTileView(
                ui(), tile, [this, index] { state().tapTile(index); },
                [this, index](bool hovered) {
                    if (hovered) {
                        state().hoverTile(index);
                    } else {
                        state().leaveTile(index);
                    }
                });
            view->setObjectName(tile.kind == MusicTile::Kind::add
                                    ? QStringLiteral("musicAddTile")
                                    : QStringLiteral("musicTile_") + QString::number(index));
            m_tileViews.push_back(view);
            items.push_back(view);
        }
        m_list->setItems(std::move(items));
    }
    // Runs on every update, also when the widgets were kept; this is how a new selection or hover
    // reaches the screen.
    for (MusicTileView* view : m_tileViews) {
        view->setFrameColour(s.tileFrameColour(view->tile().index));
    }
}

void MusicPage::place() {
    const int top = px(scaleHeight(kMusicTopGap));
    const int row = px(scaleHeight(kMusicIconSize));
    m_editRow->setGeometry(0, top, width(), row);
    // The icons are placed from the right: delete ends 180 units before the page's edge, and edit
    // ends 35 units before delete.
    const int right = width() - px(scaleWidth(kIconRightMargin));
    m_delete->move(right - m_delete->width(), 0);
    m_edit->move(m_delete->x() - px(scaleWidth(kMusicIconGap)) - m_edit->width(), 0);
    const int gridWidth = px(scaleWidth(kGridWidth));
    // Centred: on a page 1600 units wide the grid starts at (1600 - 1250) / 2 = 175.
    m_listBox->setGeometry((width() - gridWidth) / 2, top + row + px(scaleHeight(kRowToGridGap)),
                           gridWidth, px(scaleHeight(kGridHeight)));
    m_list->setGeometry(m_listBox->rect());
    // From the grid's left edge, and never over the edit and delete icons.
    const double noticeWidth = m_soundNotice->sizeHint().width();
    // The edit icon's x is relative to its row, but the row starts at 0, so it can be compared
    // with page positions. At 1600 units with icons 55 wide, edit starts at 1275 and the notice
    // must end by 1240. From the grid's edge at 175 that leaves 1065 units; a wider notice shifts
    // to the left.
    const double noticeRight =
        std::min<double>(m_listBox->x() + noticeWidth, m_edit->x() - px(scaleWidth(kMusicIconGap)));
    // The first value is the notice's horizontal middle, hence half the width taken off the right
    // edge.
    m_soundNotice->placeAt(noticeRight - noticeWidth / 2.0, top);
    // The edit row spans the whole page width at the same height, so the notice has to lie above
    // it.
    m_soundNotice->raise();
}

void MusicPage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    place();
}

}  // namespace kelto

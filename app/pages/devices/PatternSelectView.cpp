/*
 * Builds the widgets of the pattern dialog and keeps their highlight in step with a choice held in
 * m_state. The constructor makes the title, the scrolling grid and the two buttons, then calls
 * rebuild() once the tiles exist. A tap runs onTileTap(), which hands the index to the state, and
 * rebuild() then marks each tile by comparing its index with the state's. The tiles are made once
 * and only re-marked afterwards, so no choice is stored in the view itself.
 */
#include "pages/devices/PatternSelectView.h"

#include "core/ProductCatalogue.h"
#include "pages/devices/DevicePagesStyle.h"
#include "pages/devices/TappableTile.h"
#include "ui/AppText.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/QvImageView.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <cmath>
#include <functional>

namespace kelto {

namespace ds = devices::style;

namespace {

// Scaled by width for both sides, so a tile stays square even where the width and height scales
// differ.
double tileSize() {
    return scaleWidth(ds::kPatternTile);
}

double tileGap() {
    return scaleWidth(ds::kPatternTileGap);
}

// One shape: its picture (or, for none of the above, the words) on a square
// that is accent blue while chosen.
class PatternTile : public TappableTile {
public:
    // An index of zero or more gets a picture; a negative one gets the words instead, and leaves
    // the tile without an image child.
    PatternTile(const UiContext& ui, const TreeLampPictureModel& picture,
                std::function<void()> onTap)
        : TappableTile(std::move(onTap)), m_ui(ui), m_index(picture.index) {
        setObjectName(QStringLiteral("patternTile-%1").arg(picture.index));
        const double side = tileSize();
        setFixedSize(px(side), px(side));
        if (picture.index >= 0) {
            auto* view =
                new QvImageView(ui, ImageSourceType::file, productPicturesFolder() + picture.path,
                                QSizeF(side, side), ImageFit::contain, this);
            // The picture covers the whole tile, so it lets presses through to the tile, which is
            // what handles the tap.
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
        } else {
            m_text = appText(QStringLiteral("none_of_the_above"));
        }
    }

    int index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The square is painted first; the picture, being a child widget, is drawn over it
        // afterwards.
        painter.fillRect(rect(), ds::color(isSelected() ? ds::kAccent : ds::kPatternTileIdle));
        if (!m_text.isEmpty()) {
            painter.setPen(ds::color(ds::kWhite));
            painter.setFont(appFont(m_ui.textSizes().size15()));
            painter.drawText(rect(), Qt::AlignCenter, m_text);
        }
        if (showsFocusRing()) {
            paintFocusRing(painter, QRectF(rect()).adjusted(2, 2, -2, -2), 0);
        }
    }

private:
    UiContext m_ui;
    int m_index;
    // Empty on picture tiles, which is how paintEvent() knows that there are no words to draw.
    QString m_text;
};

}  // namespace

PatternSelectView::PatternSelectView(ThreadContext& thread,
                                     std::shared_ptr<SubDeviceModel> subDevice, QWidget* parent)
    : QWidget(parent), m_ui(thread), m_state(std::move(subDevice), thread) {
    setObjectName(QStringLiteral("PatternSelectView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = new QLabel(appText(QStringLiteral("pattern_select")));
    title->setObjectName(QStringLiteral("patternSelectTitle"));
    title->setFont(appFont(m_ui.textSizes().size27(), QFont::Bold));
    setTextColor(title, ds::kBlack);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(px(scaleHeight(ds::kPatternTitleGap)));

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("patternGrid"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Gaps lie only between columns, hence one fewer than the columns: four columns take four tile
    // widths and three gaps.
    const int columns = ds::kPatternColumns;
    // Room for the scroll bar beside the four columns.
    scroll->setFixedSize(px(columns * tileSize() + (columns - 1) * tileGap()) + 8,
                         px(scaleHeight(ds::kPatternGridHeight)));
    // Window and Base are both cleared, and the viewport's own fill is turned off, so that the
    // dialog's background shows between the tiles.
    QPalette clear = scroll->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    scroll->setPalette(clear);
    scroll->viewport()->setAutoFillBackground(false);
    auto* grid = new QWidget;
    grid->setAutoFillBackground(false);
    // The tiles and their layout go in before setWidget(), because the scroll area takes the
    // grid's size from its layout at that moment.
    buildPatternTiles(grid);
    scroll->setWidget(grid);
    column->addWidget(scroll, 0, Qt::AlignHCenter);
    column->addSpacing(px(scaleHeight(ds::kPatternButtonsGap)));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(px(scaleWidth(ds::kPatternButtonSpacing)));
    buttons->addStretch(1);
    auto* cancel = dialogButton(m_ui, appText(QStringLiteral("cancel")), ds::kDismissButton,
                                [this] { m_state.cancel(); });
    cancel->setObjectName(QStringLiteral("patternCancel"));
    auto* sure = dialogButton(m_ui, appText(QStringLiteral("sure")), ds::kAccent, [this] {
        // An empty string means that the pattern was accepted; any other is the text shown to the
        // user in a toast over this view.
        if (const QString failure = m_state.confirmPattern(); !failure.isEmpty()) {
            showToast(m_ui, initWarningToastOptions(failure), this);
        }
    });
    sure->setObjectName(QStringLiteral("patternConfirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(sure);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    // Marks the tile that the state already holds as chosen when the dialog opens.
    rebuild();
}

// Meant for a grid without a layout, since Qt does not let a second one be installed. Clearing
// m_tiles drops the pointers only; the widgets belong to their parent.
void PatternSelectView::buildPatternTiles(QWidget* grid) {
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(px(tileGap()));
    layout->setVerticalSpacing(px(tileGap()));
    m_tiles.clear();
    int position = 0;
    for (const TreeLampPictureModel& picture : m_state.buildPatternTiles()) {
        QWidget* tile = buildPatternTile(picture);
        // The place comes from the running position, not from picture.index, which can be
        // negative. With four columns, position 5 lands in row 1, column 1.
        layout->addWidget(tile, position / ds::kPatternColumns, position % ds::kPatternColumns);
        m_tiles.push_back(tile);
        ++position;
    }
}

QWidget* PatternSelectView::buildPatternTile(const TreeLampPictureModel& picture) {
    // Copied because the lambda lives as long as the tile, while the picture reference is only
    // lent for this call.
    const int index = picture.index;
    return new PatternTile(m_ui, picture, [this, index] { onTileTap(index); });
}

void PatternSelectView::onTileTap(int index) {
    // The state changes first, since rebuild() reads the choice back from it.
    m_state.selectTile(index);
    rebuild();
}

void PatternSelectView::rebuild() {
    for (QWidget* tile : m_tiles) {
        // The cast holds because buildPatternTile() is the one source of m_tiles and makes nothing
        // but PatternTile. Another kind of widget in that list would break it.
        auto* pattern = static_cast<PatternTile*>(tile);
        pattern->setSelected(pattern->index() == m_state.selectedIndex());
    }
}

}  // namespace kelto

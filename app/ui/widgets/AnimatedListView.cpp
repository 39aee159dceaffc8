/*
 * Lays out widgets as a scrolling list or grid and animates their entry, removal and reload.
 * m_items holds the widgets and m_model the number a list shows, so items beyond that number stay
 * hidden until reloadAllItems; a grid shows all of its items. The animations only store a progress
 * value and call relayout, which computes every position from the current state. A removed item is
 * replaced by a Ghost, a picture that keeps the item's place until it has shrunk.
 */
#include "ui/widgets/AnimatedListView.h"

#include "ui/Style.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kelto {

GridShape gridShape(int count, int crossAxisCount) {
    const int cross = std::max(1, crossAxisCount);
    const int n = std::max(0, count);
    // Rows are rounded up and the second value is what the last row holds: 7 items in 3 columns
    // give (7 + 2) / 3 = 3 rows and a last of 1. 6 items give 2 rows and a last of 0, which means
    // that the last row is full.
    return {(n + cross - 1) / cross, n % cross};
}

std::vector<int> gridRowItems(int row, int count, int crossAxisCount) {
    const int cross = std::max(1, crossAxisCount);
    const GridShape shape = gridShape(count, cross);
    std::vector<int> out;
    if (row < 0 || row >= shape.rows) {
        return out;
    }
    // A last of 0 must count as a full row: of 6 items in 3 columns, row 1 holds 3, 4 and 5, while
    // of 7 items row 2 holds only 6.
    const int inRow = (row == shape.rows - 1 && shape.last > 0) ? shape.last : cross;
    for (int i = 0; i < inRow; ++i) {
        out.push_back(row * cross + i);
    }
    return out;
}

QEasingCurve entryCurve() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

EntryPose entryPose(int index, double t, bool running, ListViewAnimationEnum kind,
                    bool isAnimation) {
    if (!isAnimation || kind == ListViewAnimationEnum::none) {
        // Without an entry animation the pose is the default one, whatever t is.
        return {};
    }
    // Built once, as this runs for every item at every frame.
    static const QEasingCurve curve = entryCurve();
    // Later items start further away and so arrive as a staggered row. With an offset of 1 and a
    // step of 0.5, index 2 starts 2 item widths to the side; a negative index counts as 0.
    const double start =
        style::kListEntryStartOffset + style::kListEntryOffsetStep * std::max(0, index);
    const double progress = std::clamp(t, 0.0, 1.0);
    // The offset follows the curve but the opacity is linear, and only while the entry runs;
    // otherwise the item is opaque.
    return {start * (1.0 - curve.valueForProgress(progress)), running ? progress : 1.0};
}

bool AnimatedListModel::removeAt(int index, int itemCount) {
    // The index has to be valid for the shown count and for the owner's items, as the two can
    // differ between setItems and a reload.
    if (index < 0 || index >= m_count || index >= itemCount) {
        return false;
    }
    --m_count;
    return true;
}

// A removed item shrinking about its centre while it fades.
class AnimatedListView::Ghost final : public QWidget {
public:
    // Takes a picture of the item as it looks now, so the item itself can be deleted while the
    // picture shrinks.
    Ghost(QWidget& item, QWidget* parent) : QWidget(parent), m_picture(item.grab()) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setGeometry(item.geometry());
        // Equal minimum and maximum sizes make itemSize return this size, so the ghost holds the
        // item's full space in the layout.
        setFixedSize(item.size());
    }
    void setProgress(double t) {
        m_t = t;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        static const QEasingCurve fade(QEasingCurve::OutQuad);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double scale = 1.0 - m_t;
        // The size shrinks evenly while the fade is quicker at first: at 0.25 the picture has 0.75
        // of its size and an opacity of 1 - 0.4375 = 0.5625.
        painter.setOpacity(1.0 - fade.valueForProgress(m_t));
        const QSizeF shown = QSizeF(size()) * scale;
        const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                            shown);
        painter.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
    }

private:
    QPixmap m_picture;
    double m_t = 0;
};

AnimatedListView::AnimatedListView(std::vector<QWidget*> items, ListViewAnimationEnum animationKind,
                                   double mainAxisSpacing, double crossAxisSpacing,
                                   AnimatedListOptions options, QWidget* parent)
    : QScrollArea(parent),
      m_kind(animationKind),
      m_mainAxisSpacing(mainAxisSpacing),
      m_crossAxisSpacing(crossAxisSpacing),
      m_options(options),
      m_model(static_cast<int>(items.size())),
      m_content(new QWidget),
      m_entry(new QVariantAnimation(this)),
      m_fadeIn(new QVariantAnimation(this)) {
    m_options.crossAxisCount = std::max(1, m_options.crossAxisCount);
    setFrameShape(QFrame::NoFrame);
    // relayout sizes the content itself; a resizable widget would be stretched by the scroll area.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Tab goes to the items, not to the view around them.
    setFocusPolicy(Qt::NoFocus);
    // The page shows through: nothing of the view paints a background.
    QPalette clear = palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    setAutoFillBackground(false);
    viewport()->setPalette(clear);
    viewport()->setAutoFillBackground(false);
    m_content->setPalette(clear);
    m_content->setAutoFillBackground(false);
    // The scroll area takes ownership of the content, and Qt turns on its background fill here;
    // the transparent palette set above keeps that fill invisible.
    setWidget(m_content);
    const QString thinBar = style::scrollBarStyleSheet();
    verticalScrollBar()->setStyleSheet(thinBar);
    horizontalScrollBar()->setStyleSheet(thinBar);
    const bool vertical = m_options.scrollDirection == Qt::Vertical;
    setHorizontalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);

    m_entry->setDuration(style::kListEntryMs);
    m_entry->setStartValue(0.0);
    m_entry->setEndValue(1.0);
    connect(m_entry, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_entryT = v.toDouble();
        relayout();
    });
    connect(m_entry, &QVariantAnimation::finished, this, [this] { relayout(); });
    m_fadeIn->setDuration(style::kListReloadMs);
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->setEndValue(1.0);
    connect(m_fadeIn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_fadeT = v.toDouble();
        relayout();
    });
    connect(m_fadeIn, &QVariantAnimation::finished, this, [this] {
        m_fadeT = 1;
        relayout();
    });
    for (QWidget* item : items) {
        adopt(item);
        m_items.emplace_back(item);
    }
    relayout();
}

AnimatedListView::~AnimatedListView() {
    m_entry->stop();
    m_fadeIn->stop();
}

void AnimatedListView::adopt(QWidget* item) {
    if (item && item->parentWidget() != m_content) {
        // Changing the parent hides a widget, so it has to be shown again. Items already in the
        // content are left as they are.
        item->setParent(m_content);
        item->show();
    }
}

void AnimatedListView::setItems(std::vector<QWidget*> items) {
    for (const QPointer<QWidget>& old : m_items) {
        // Widgets that are also in the new list are kept; the others are owned by the content and
        // deleted here. The caller must not use them afterwards.
        if (old && std::find(items.begin(), items.end(), old.data()) == items.end()) {
            old->hide();
            old->deleteLater();
        }
    }
    m_items.clear();
    for (QWidget* item : items) {
        adopt(item);
        m_items.emplace_back(item);
    }
    // The model is left alone: a list that grows from 3 to 5 items goes on showing 3 until
    // reloadAllItems.
    relayout();
}

int AnimatedListView::shownCount() const {
    return m_options.isGrid ? static_cast<int>(m_items.size()) : m_model.count();
}

bool AnimatedListView::isEntryRunning() const {
    return m_entry->state() == QAbstractAnimation::Running &&
           m_entry->direction() == QAbstractAnimation::Forward;
}

void AnimatedListView::startAnimation() {
    m_entry->stop();
    // Set back before relayout, so the items are at their start offsets in the first frame.
    m_entryT = 0;
    m_entry->start();
    relayout();
}

void AnimatedListView::removeItemAt(int index) {
    // The model is asked first, with the item count from before the erase, so that the shown count
    // and m_items drop together or not at all. Grids do not support removal.
    if (m_options.isGrid || !m_model.removeAt(index, static_cast<int>(m_items.size()))) {
        return;
    }
    QPointer<QWidget> item = m_items[static_cast<std::size_t>(index)];
    m_items.erase(m_items.begin() + index);
    if (!item) {
        relayout();
        return;
    }
    // The picture has to be taken before the item is hidden and deleted.
    auto* ghost = new Ghost(*item, m_content);
    ghost->show();
    item->hide();
    item->deleteLater();
    m_removals.push_back({ghost, index});
    // A child of the ghost, so it cannot outlive the widget it draws on.
    auto* shrink = new QVariantAnimation(ghost);
    shrink->setDuration(style::kListRemoveMs);
    shrink->setStartValue(0.0);
    shrink->setEndValue(1.0);
    connect(shrink, &QVariantAnimation::valueChanged, ghost,
            [ghost](const QVariant& v) { ghost->setProgress(v.toDouble()); });
    // Only now is the ghost's space given up, so the items after it move up in one step at the end
    // of the shrinking.
    connect(shrink, &QVariantAnimation::finished, this, [this, ghost] {
        std::erase_if(m_removals, [ghost](const Removal& r) { return r.ghost == ghost; });
        // Deferred, because this runs in a signal of the ghost's own child.
        ghost->deleteLater();
        relayout();
    });
    shrink->start();
    relayout();
}

void AnimatedListView::reloadAllItems() {
    if (m_options.isGrid) {
        return;
    }
    m_model.reload(static_cast<int>(m_items.size()));
    if (!m_items.empty()) {
        // applyPose multiplies every item's opacity by this value, so the whole list fades in from
        // nothing. An empty list has nothing to fade.
        m_fadeT = 0;
        m_fadeIn->stop();
        m_fadeIn->start();
    }
    relayout();
}

QSize AnimatedListView::itemSize(const QWidget* item) const {
    if (!item) {
        return {0, 0};
    }
    if (item->minimumSize() == item->maximumSize()) {
        return item->minimumSize();
    }
    // The maximum is applied last and wins. A hint of 80 x 20 with a minimum of 100 x 0 and a
    // maximum of 300 x 30 gives 100 x 20.
    return item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
}

void AnimatedListView::applyPose(QWidget* item, int index, const QPoint& place) {
    const EntryPose pose =
        entryPose(index, m_entryT, isEntryRunning(), m_kind, m_options.isAnimation);
    const QSize size = itemSize(item);
    // The pose's offset is in widths of the item and always sideways, also in a list that scrolls
    // vertically.
    item->setGeometry(
        QRect(place + QPoint(static_cast<int>(std::lround(pose.offset * size.width())), 0), size));
    // Entry and reload can overlap: 0.5 of the entry and 0.4 of the reload show the item at 0.2.
    const double opacity = pose.opacity * m_fadeT;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(item->graphicsEffect());
    if (opacity >= 1.0) {
        if (effect) {
            // Drops the effect once it is not needed, as it makes Qt draw the item through an
            // off-screen picture; Qt deletes the old effect.
            item->setGraphicsEffect(nullptr);
        }
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(item);
        item->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

void AnimatedListView::relayout() {
    const bool vertical = m_options.scrollDirection == Qt::Vertical;
    const QSize view = viewport()->size();
    const int spacing = static_cast<int>(std::lround(m_options.itemSpacing));

    // The placed in order: the shown items with the shrinking removals in the
    // places they leave.
    std::vector<QWidget*> placed;
    const int shown = shownCount();
    for (int i = 0; i < shown; ++i) {
        // The shown count can exceed the items after setItems with a shorter list; the missing
        // ones become nullptr and take no size, though a list still adds their spacing.
        placed.push_back(i < static_cast<int>(m_items.size())
                             ? m_items[static_cast<std::size_t>(i)].data()
                             : nullptr);
    }
    for (const Removal& removal : m_removals) {
        if (removal.ghost) {
            // Of A, B, C, D with index 1 removed, the order becomes A, ghost, C, D. The limit
            // appends the ghost when its place lies beyond the end of a list that has become
            // shorter.
            const auto at =
                std::min<std::size_t>(static_cast<std::size_t>(removal.index), placed.size());
            placed.insert(placed.begin() + static_cast<std::ptrdiff_t>(at), removal.ghost.data());
        }
    }
    for (std::size_t i = static_cast<std::size_t>(shown); i < m_items.size(); ++i) {
        if (m_items[i]) {
            m_items[i]->hide();  // waits for the owner's reload
        }
    }

    if (m_options.isGrid) {
        const int count = static_cast<int>(placed.size());
        const GridShape shape = gridShape(count, m_options.crossAxisCount);
        const int gapX = static_cast<int>(std::lround(m_crossAxisSpacing));
        const int gapY = static_cast<int>(std::lround(m_mainAxisSpacing));
        int y = 0;
        int width = 0;
        struct Row {
            std::vector<int> items;
            int top;
            int height;
        };
        std::vector<Row> rows;
        // The first pass measures: each row is as high as its highest item, and the widest row
        // sets the grid's width. Nothing can be placed before that, since the left edge depends on
        // all rows.
        for (int r = 0; r < shape.rows; ++r) {
            Row row{gridRowItems(r, count, m_options.crossAxisCount), y, 0};
            int x = 0;
            for (std::size_t k = 0; k < row.items.size(); ++k) {
                const QSize s = itemSize(placed[static_cast<std::size_t>(row.items[k])]);
                row.height = std::max(row.height, s.height());
                x += s.width() + (k + 1 < row.items.size() ? gapX : 0);
            }
            width = std::max(width, x);
            y += row.height + (r + 1 < shape.rows ? gapY : 0);
            rows.push_back(std::move(row));
        }
        // All rows share one left edge, so a short last row is not centred. Three items of 100
        // with gaps of 20 make 340, which in a view of 400 starts at 30; a grid wider than the
        // view starts at 0.
        const int left = std::max(0, (view.width() - width) / 2);
        for (const Row& row : rows) {
            int x = left;
            for (int index : row.items) {
                QWidget* item = placed[static_cast<std::size_t>(index)];
                const QSize s = itemSize(item);
                if (item) {
                    item->show();
                    // Lower items are centred in their row's height.
                    applyPose(item, index, QPoint(x, row.top + (row.height - s.height()) / 2));
                }
                x += s.width() + gapX;
            }
        }
        m_content->resize(std::max(view.width(), width), std::max(y, 1));
        return;
    }

    int along = 0;
    int across = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const QSize s = itemSize(placed[i]);
        along += (i > 0 ? spacing : 0) + (vertical ? s.height() : s.width());
        across = std::max(across, vertical ? s.width() : s.height());
    }
    // At least as wide as the view, so that items narrower than it are centred in it and not just
    // among themselves.
    const int span = vertical ? std::max(view.width(), across) : std::max(view.height(), across);
    int pos = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        QWidget* item = placed[i];
        const QSize s = itemSize(item);
        // Spacing comes before each item but the first, as in the sum above: three items of 40
        // with a spacing of 10 start at 0, 50 and 100 and end at 140.
        pos += i > 0 ? spacing : 0;
        if (item) {
            item->show();
            const QPoint place = vertical ? QPoint((span - s.width()) / 2, pos)
                                          : QPoint(pos, (span - s.height()) / 2);
            if (dynamic_cast<Ghost*>(item)) {
                // A ghost fades and shrinks by itself; the entry's offset and opacity must not be
                // added.
                item->setGeometry(QRect(place, s));
            } else {
                applyPose(item, static_cast<int>(i), place);
            }
        }
        pos += vertical ? s.height() : s.width();
    }
    m_content->resize(vertical ? QSize(span, std::max(along, 1)) : QSize(std::max(along, 1), span));
}

void AnimatedListView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // Centring depends on the size of the viewport, so every change of it needs a new layout.
    relayout();
}

}  // namespace kelto

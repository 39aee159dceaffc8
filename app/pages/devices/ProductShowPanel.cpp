/*
 * Shows the helper's product list as rows and passes hover and taps back to the helper.
 * updatePanel() compares the rows on show with the helper's list: the same products in the same
 * order are updated in place, anything else goes through reloadAllItems(), which makes new rows.
 * Rows reach the helper through the panel at the time of the event, so after detachHelper() they
 * still paint but do nothing.
 */
#include "pages/devices/ProductShowPanel.h"

#include "pages/devices/DevicePagesStyle.h"
#include "ui/AppText.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/QvImageView.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelto {
namespace {

namespace ds = devices::style;

// The bar and the band, the band's right end rounded.
void paintRowBand(QPainter& painter, double height, QRgb bar, QRgb band) {
    const double barWidth = scaleWidth(ds::kRowBarWidth);
    painter.fillRect(QRectF(0, 0, barWidth, height), ds::color(bar));
    // At most half the height, so the two corners never overlap: a row 40 high with a radius of 30
    // is drawn with 20, which makes a half circle.
    const double radius = std::min(scaleWidth(ds::kRowBandRadius), height / 2);
    const double width = scaleWidth(ds::kRowBandWidth);
    QPainterPath path;
    path.moveTo(barWidth, 0);
    path.lineTo(barWidth + width - radius, 0);
    // Qt counts angles anticlockwise from three o'clock, so this runs clockwise from the top (90)
    // to the right side (0); the second arc goes on from there to the bottom.
    path.arcTo(QRectF(barWidth + width - 2 * radius, 0, 2 * radius, 2 * radius), 90, -90);
    path.lineTo(barWidth + width, height - radius);
    path.arcTo(QRectF(barWidth + width - 2 * radius, height - 2 * radius, 2 * radius, 2 * radius),
               0, -90);
    path.lineTo(barWidth, height);
    path.closeSubpath();
    painter.fillPath(path, ds::color(band));
}

}  // namespace

// m_item is set from the same item before setItem() runs, so that call finds no new picture to
// load and mainly sets the object name. The row has no parent yet; it is handed to the list later.
// It keeps a reference to the panel, which must outlive it.
ProductShowRow::ProductShowRow(ProductShowPanel& panel, const ProductShowItem& item)
    : ControlWidget(nullptr), m_panel(panel), m_item(item) {
    setFixedSize(px(scaleWidth(ds::kPanelListWidth)), px(scaleHeight(ds::kRowHeight)));
    const double picture = scaleHeight(ds::kRowPictureSize);
    m_picture = new QvImageView(m_panel.ui(), item.picture.type, item.picture.path,
                                QSizeF(picture, picture), ImageFit::contain, this);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picture->move(px(scaleWidth(ds::kRowLeftGap)), px((height() - picture) / 2));
    setItem(item, ProductRowLook::plain);
}

void ProductShowRow::setItem(const ProductShowItem& item, ProductRowLook look) {
    // Compared with the old item, so this has to stay above the assignment to m_item. An unchanged
    // picture is not loaded again.
    if (item.picture != m_item.picture) {
        m_picture->setSource(item.picture.type, item.picture.path);
    }
    setObjectName(item.identity);
    // Also worked out before the members are overwritten; afterwards nothing would ever count as
    // changed and the row would not repaint.
    const bool changed = !(item == m_item) || look != m_look;
    m_item = item;
    m_look = look;
    if (changed) {
        update();
    }
}

void ProductShowRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    if (m_look == ProductRowLook::selected) {
        paintRowBand(painter, h, ds::kAccent, ds::kRowSelectedBand);
    } else if (m_look == ProductRowLook::hovered) {
        paintRowBand(painter, h, ds::kInactive, ds::kInactive);
    }
    // The label starts after the left gap, the picture and the gap behind it. The picture's width
    // is scaled by height because its square is sized that way in the constructor.
    const double left = scaleWidth(ds::kRowLeftGap) + scaleHeight(ds::kRowPictureSize) +
                        scaleWidth(ds::kRowPictureGap);
    painter.setPen(ds::color(ds::kWhite));
    paintElidedText(painter, QRectF(left, 0, scaleWidth(ds::kRowLabelWidth), h), m_item.label,
                    appFont(m_panel.ui().textSizes().size23()), ds::kRowLabelLines,
                    Qt::AlignLeft | Qt::AlignVCenter);
    if (showsFocusRing()) {
        paintFocusRing(painter, QRectF(rect()).adjusted(2, 2, -2, -2), h / 2);
    }
}

// Sends the index the row was last given. The list may have changed since, so the helper checks it
// against the present products.
void ProductShowRow::activate(const QPointF&) {
    if (SelectProductHelper* helper = m_panel.helper()) {
        helper->onRowTapped(m_item.index);
    }
}

void ProductShowRow::hoverChanged(bool hovered) {
    SelectProductHelper* helper = m_panel.helper();
    if (!helper) {
        return;
    }
    if (hovered) {
        helper->onRowEntered(m_item.index);
    } else {
        // The row names itself, so the helper can tell a late leave from one of the row now
        // hovered.
        helper->onRowLeft(m_item.index);
    }
}

ProductShowPanel::ProductShowPanel(const UiContext& ui, SelectProductHelper& helper,
                                   QWidget* parent)
    : QWidget(parent), m_ui(ui), m_helper(&helper) {
    setObjectName(QStringLiteral("productShowNavigationBar"));
    setMinimumHeight(px(scaleHeight(ds::kPanelHeight)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(px(scaleHeight(ds::kPanelTopGap)));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("productShowTitle"));
    m_title->setFont(appFont(m_ui.textSizes().size27()));
    m_title->setStyleSheet(ds::labelStyleSheet(ds::kWhite));
    m_title->setContentsMargins(px(scaleWidth(ds::kPanelTitleLeft)), 0, 0, 0);
    column->addWidget(m_title);
    column->addSpacing(px(scaleHeight(ds::kPanelTitleGap)));
    AnimatedListOptions options;
    options.itemSpacing = scaleHeight(ds::kPanelRowSpacing);
    m_list = new AnimatedListView({}, ListViewAnimationEnum::none, options.itemSpacing, 0, options,
                                  this);
    m_list->setObjectName(QStringLiteral("productShowList"));
    m_list->setFixedSize(px(scaleWidth(ds::kPanelListWidth)),
                         px(scaleHeight(ds::kPanelListHeight)));
    column->addWidget(m_list, 0, Qt::AlignLeft);
    column->addStretch(1);
    // Comes last because it uses both m_title and m_list.
    updatePanel();
}

// Collects the live rows in list order. The list's pointers turn null when a widget is deleted,
// and the cast of a null gives null, so such entries are skipped.
std::vector<ProductShowRow*> ProductShowPanel::rows() const {
    std::vector<ProductShowRow*> shown;
    for (const QPointer<QWidget>& item : m_list->items()) {
        if (auto* row = qobject_cast<ProductShowRow*>(item.data())) {
            shown.push_back(row);
        }
    }
    return shown;
}

// Compares identities and their order only: A, B against B, A does not match, while a new label or
// picture does, since setItem() can apply those in place. Without a helper there is nothing to
// compare, and the rows are left alone.
bool ProductShowPanel::rowsMatch() const {
    if (!m_helper) {
        return true;
    }
    const auto shown = rows();
    const auto& wanted = m_helper->productShowList();
    if (shown.size() != wanted.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i]->item().identity != wanted[i].identity) {
            return false;
        }
    }
    return true;
}

void ProductShowPanel::makeRows() {
    std::vector<QWidget*> made;
    if (m_helper) {
        for (const ProductShowItem& item : m_helper->productShowList()) {
            auto* row = new ProductShowRow(*this, item);
            // The constructor always starts plain; this gives the row its selected or hovered look
            // before it is first shown.
            row->setItem(item, m_helper->lookOf(item));
            made.push_back(row);
        }
    }
    m_list->setItems(std::move(made));
}

void ProductShowPanel::updatePanel() {
    m_title->setText(appText(QStringLiteral("lightDevice")));
    if (!m_helper) {
        return;
    }
    // New rows already get their looks in makeRows(), so the update below is not needed for them.
    if (!rowsMatch()) {
        reloadAllItems();
        return;
    }
    const auto& wanted = m_helper->productShowList();
    const auto shown = rows();
    // rowsMatch() has just found both lists equally long, so one index serves for both.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->setItem(wanted[i], m_helper->lookOf(wanted[i]));
    }
}

void ProductShowPanel::reloadAllItems() {
    // The rows are replaced first, so that the reload works on the new ones.
    makeRows();
    m_list->reloadAllItems();
}

void ProductShowPanel::startAnimation() {
    m_list->startAnimation();
}

// The list keeps within the column, so that its scroll bar, which tells
// that more rows lie below, stays in sight.
void ProductShowPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Taken afresh from the full width each time, so the list grows back when the column widens. A
    // full width of 300 in a column of 240 gives 240; in one of 400 it gives 300.
    m_list->setFixedWidth(std::min(px(scaleWidth(ds::kPanelListWidth)), width()));
}

void ProductShowPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ds::color(ds::kPanel));
}

}  // namespace kelto

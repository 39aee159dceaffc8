/*
 * Shows the saved configurations as circles with a colour sweep and a name, and passes taps and
 * hovers to the ColorConfigComponent, which holds the state. The way back is updateList: it
 * compares the component's items with those shown last, makes new widgets only when names, colours
 * or the count differ, and otherwise just updates the rings. place then sizes the list box and
 * puts the add picture below it. The views and the buttons refer to the component, so it must
 * outlive them.
 */
#include "pages/colour/ColorConfigListView.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/QvImageView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kelto {

namespace {

// Design units.
constexpr double kColumnWidth = 200;  // w
constexpr double kCircle = 80;        // h
constexpr double kBorder = 5;         // h
constexpr double kNameGap = 10;       // h
constexpr double kNameHeight = 25;    // h
// The sum of the parts: 80 for the circle, 10 and 25 for the name, and 30 for the gap. A change to
// one of them must be made here as well.
constexpr double kEntryStep = 145;    // h, one entry with its gap
constexpr double kEntryGap = 30;      // h
// More entries than this scroll inside the list box.
constexpr int kVisibleEntries = 4;
constexpr double kAddGap = 20;   // h
constexpr double kAddSize = 80;  // h
constexpr double kButtonSize = 45;
constexpr double kButtonGap = 25;  // w

const QString kAddPicture = QStringLiteral("assets/images/add_btn_2.png");
const QString kSavePicture = QStringLiteral("assets/images/save.png");
const QString kDeletePicture = QStringLiteral("assets/images/delete.png");

// Two entries give 290 design units, seven give 580 as four do, and none gives 0, which place
// takes as the sign to hide the list.
int listBoxHeight(std::size_t entries) {
    const auto shown = static_cast<int>(std::min<std::size_t>(entries, kVisibleEntries));
    return px(scaleHeight(kEntryStep * shown));
}

// Border colours are left out because hovering and selecting change them; counting them would
// remake the widgets under the pointer. Lists of different lengths compare as unequal.
bool sameExceptBorder(const std::vector<ColorConfigItem>& a,
                      const std::vector<ColorConfigItem>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.name == y.name && x.colours == y.colours;
    });
}

}  // namespace

QConicalGradient configSweepGradient(const QPointF& centre, const ColorRgbList& colours) {
    // Qt's angle 270 is the bottom of the circle.
    // The first colour at 1, the last at 0.
    QConicalGradient sweep(centre, 270);
    // Qt runs a conical gradient counter-clockwise, so with the first colour at 1 the list reads
    // clockwise from the bottom.
    sweep.setStops(evenGradientStops(rgbListToColors(colours), true));
    return sweep;
}

ColorConfigItemView::ColorConfigItemView(const UiContext& ui, ColorConfigItem item,
                                         std::function<void()> onTap,
                                         std::function<void(bool)> onHover, QWidget* parent)
    : ControlWidget(parent),
      m_ui(ui),
      m_item(std::move(item)),
      m_onTap(std::move(onTap)),
      m_onHover(std::move(onHover)) {
    setCursor(Qt::PointingHandCursor);
    // The height is 80 + 10 + 25 = 115 design units; the gap to the next entry comes from the
    // list's item spacing.
    setFixedSize(px(scaleWidth(kColumnWidth)), px(scaleHeight(kCircle + kNameGap + kNameHeight)));
}

void ColorConfigItemView::setBorderColor(QRgb color) {
    if (m_item.borderColor != color) {
        m_item.borderColor = color;
        update();
    }
}

// Both sides use the height scale, so the circle stays round when width and height scale
// differently. With both scales at 1, it starts at x = (200 - 80) / 2 = 60.
QRectF ColorConfigItemView::circleRect() const {
    const double side = scaleHeight(kCircle);
    return {(width() - side) / 2, 0, side, side};
}

void ColorConfigItemView::activate(const QPointF&) {
    if (m_onTap) {
        m_onTap();
    }
}

void ColorConfigItemView::hoverChanged(bool hovered) {
    if (m_onHover) {
        m_onHover(hovered);
    }
}

void ColorConfigItemView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = circleRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(configSweepGradient(circle.center(), m_item.colours));
    painter.drawEllipse(circle);
    // A border colour with alpha 0 means no ring.
    if (qAlpha(m_item.borderColor) > 0) {
        const double ring = scaleHeight(kBorder);
        painter.setPen(QPen(style::color(m_item.borderColor), ring));
        painter.setBrush(Qt::NoBrush);
        // A pen paints half its width on each side of the line. Moving the line inwards by half
        // the ring, 2.5 of 5 units, keeps the ring inside the circle and off the widget's top
        // edge, where it would be cut.
        painter.drawEllipse(circle.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, circle, circle.width() / 2);
    }
    painter.setPen(style::color(style::kWhite));
    // The name gets the height left below the circle and its gap, 115 - 80 - 10 = 25 design units.
    const QRectF name(0, circle.bottom() + scaleHeight(kNameGap), width(),
                      height() - circle.bottom() - scaleHeight(kNameGap));
    paintElidedText(painter, name, m_item.name, appFont(m_ui.textSizes().size18()), 1,
                    Qt::AlignHCenter | Qt::AlignTop);
}

ColorConfigListView::ColorConfigListView(const UiContext& ui, ColorConfigComponent& component,
                                         QWidget* parent)
    : QWidget(parent), m_ui(ui), m_component(component) {
    setObjectName(QStringLiteral("ColorConfigComponent-_buildColorList"));
    AnimatedListOptions options;
    options.itemSpacing = scaleHeight(kEntryGap);
    // The list starts empty; the entries come with updateList.
    m_list = new AnimatedListView({}, ListViewAnimationEnum::rightToCenter, 0, 0, options, this);
    m_list->setObjectName(QStringLiteral("ColorConfigComponent-list"));
    m_add = new QvImageView(ui, ImageSourceType::asset, kAddPicture,
                            QSizeF(scaleHeight(kAddSize), scaleHeight(kAddSize)), ImageFit::contain,
                            this);
    m_add->setObjectName(QStringLiteral("ColorConfigComponent-buildAddItem"));
    // No layout manages the children, so the picture needs its size here before place can centre
    // it by its width.
    m_add->resize(m_add->sizeHint());
    m_add->setTappable(true);
    connect(m_add, &QvImageView::tapped, this, [this] { m_component.addNewColorConfig(); });
}

// Must follow a change of the component's items. The order inside matters: widgets first, then
// rings, reload, placing and last the scrolling.
void ColorConfigListView::updateList() {
    const std::vector<ColorConfigItem>& items = m_component.items();
    if (!sameExceptBorder(items, m_shown) || m_views.size() != items.size()) {
        m_views.clear();
        std::vector<QWidget*> widgets;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Each widget's callbacks keep its position by value, the same index that the
            // component uses for its configurations.
            const int index = static_cast<int>(i);
            auto* view = new ColorConfigItemView(
                m_ui, items[i], [this, index] { m_component.tapItem(index); },
                [this, index](bool entered) { m_component.hoverItem(index, entered); });
            view->setObjectName(QStringLiteral("ColorConfigComponent-buildBarItem-%1").arg(index));
            m_views.push_back(view);
            widgets.push_back(view);
        }
        m_list->setItems(std::move(widgets));
    }
    // Stored after the comparison and before place, which works out the box height from it.
    m_shown = items;
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        // Widgets that were kept get their new ring here; an unchanged colour causes no repaint.
        m_views[i]->setBorderColor(items[i].borderColor);
    }
    // A list showing another number of entries than the component has, for example after one was
    // removed, is reloaded even if no reload was asked for.
    const bool reload = m_reloadPending || m_list->shownCount() != static_cast<int>(items.size());
    if (reload) {
        m_reloadPending = false;
        m_list->reloadAllItems();
    }
    place();
    // A save selects its entry (an added one is the last): bring it into view.
    const int selected = m_component.selectedIndex;
    // Scrolls only after a reload, so a rebuild caused by hovering does not move the list. It
    // comes after place because the visible part depends on the box height.
    if (reload && selected >= 0 && static_cast<std::size_t>(selected) < m_views.size()) {
        m_list->ensureWidgetVisible(m_views[static_cast<std::size_t>(selected)], 0, 0);
    }
}

// Counts the component's items rather than m_shown, so the hint already includes a change that
// updateList has not laid out yet.
QSize ColorConfigListView::sizeHint() const {
    return {px(scaleWidth(kColumnWidth)), listBoxHeight(m_component.items().size()) +
                                              px(scaleHeight(kAddGap)) +
                                              m_add->sizeHint().height()};
}

void ColorConfigListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void ColorConfigListView::place() {
    const int box = listBoxHeight(m_shown.size());
    m_list->setGeometry(0, 0, width(), box);
    m_list->setVisible(box > 0);
    // With one entry the add picture sits at 145 + 20 = 165 design units; with none it moves to
    // the top, without a gap.
    const int top = box > 0 ? box + px(scaleHeight(kAddGap)) : 0;
    m_add->move((width() - m_add->width()) / 2, top);
}

// The buttons hold no state: whether something is selected is checked by the component when one is
// tapped.
ColorConfigButtons::ColorConfigButtons(const UiContext& ui, ColorConfigComponent& component,
                                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ColorConfigComponent-_buildSaveAndDelete"));
    const QSizeF size(scaleWidth(kButtonSize), scaleHeight(kButtonSize));
    auto* save =
        new QvImageView(ui, ImageSourceType::asset, kSavePicture, size, ImageFit::contain, this);
    save->setObjectName(QStringLiteral("ColorConfigComponent-saveSelectedColorConfig"));
    save->setTappable(true);
    connect(save, &QvImageView::tapped, this,
            [&component] { component.saveSelectedColorConfig(); });
    auto* remove =
        new QvImageView(ui, ImageSourceType::asset, kDeletePicture, size, ImageFit::contain, this);
    remove->setObjectName(QStringLiteral("ColorConfigComponent-deleteSelectedColorConfig"));
    remove->setTappable(true);
    connect(remove, &QvImageView::tapped, this,
            [&component] { component.deleteSelectedColorConfig(); });
    save->resize(save->sizeHint());
    remove->resize(remove->sizeHint());
    save->move(0, 0);
    // The delete button starts one button and one gap to the right, 45 + 25 = 70 design units,
    // which matches the total width of 115 in sizeHint.
    remove->move(px(size.width() + scaleWidth(kButtonGap)), 0);
    resize(sizeHint());
}

QSize ColorConfigButtons::sizeHint() const {
    return {px(scaleWidth(kButtonSize) * 2 + scaleWidth(kButtonGap)), px(scaleHeight(kButtonSize))};
}

}  // namespace kelto

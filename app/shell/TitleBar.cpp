/*
 * Draws and lays out the main page's title bar: logo block, tabs, minimise and close. The owner
 * calls setTitles at each build; it stores the values in TitleBarState, matches the number of tab
 * buttons to the titles and refreshes, and updatePage then copies the state into the widgets
 * before layOut places them. Clicks go the other way, from a control to the state, which decides
 * what they do. Presses and moves that reach the bar itself are turned into a window drag, also
 * carried out by the state. layOut ends with a mask, so the bar takes up only its band and its
 * controls.
 */
#include "shell/TitleBar.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelto {

namespace {

constexpr auto kLogoPicture = "assets/images/logo.png";
constexpr auto kLinkLogoPicture = "assets/images/link_logo.png";
constexpr auto kClosePicture = "assets/images/app_close.png";

// Design lengths of the bar.
constexpr double kRowLeft = 70;
// The lengths from here on are multiplied by the layout scale where they are used, except the
// tab's top padding, which is used as it stands.
constexpr double kRowTop = 40;
constexpr double kLogoGap = 20;
constexpr double kLogoToTabsGap = 150;
constexpr double kTabGap = 70;
constexpr double kTabHeight = 55;
constexpr double kTabSidePadding = 25;
constexpr double kTabTopPadding = 2;  // logical
constexpr double kTabBottomPadding = 5;
constexpr double kTitleControlsLeft = 1750;
constexpr double kControlsGap = 20;
constexpr double kCloseSize = 40;
constexpr double kBandExtra = 20;

}  // namespace

TitleTabButton::TitleTabButton(const UiContext& ui, QWidget* parent) : ControlWidget(parent) {
    setFont(appFont(ui.textSizes().size27()));
}

void TitleTabButton::setSelected(bool selected) {
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

// The size hint depends on the text, so a new label needs a new geometry as well as a repaint. An
// unchanged text costs nothing, which matters because updatePage sets it at each refresh.
void TitleTabButton::setText(const QString& text) {
    if (text != m_text) {
        m_text = text;
        updateGeometry();
        update();
    }
}

// The label's width plus padding on both sides: at scale 1 a label 100 wide gives 100 + 2 * 25 =
// 150, by 55 high. layOut uses this as the tab's real size.
QSize TitleTabButton::sizeHint() const {
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    return {px(textWidth + 2 * scaleWidth(kTabSidePadding)), px(scaleHeight(kTabHeight))};
}

// The tab does not select itself. It only signals, and the highlight comes back from the state
// through updatePage.
void TitleTabButton::activate(const QPointF&) {
    Q_EMIT clicked();
}

void TitleTabButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Radius 90: wider than the pill is high, so its ends are round.
    const double radius = std::min(90.0, box.height() / 2);
    // Selection wins over hover, so the selected tab keeps its accent under the pointer. A tab
    // that is neither has a transparent fill, and the drawing below is skipped.
    const QRgb fill =
        m_selected ? style::kAccent : (isHovered() ? style::kInactive : style::kTransparent);
    if (qAlpha(fill) != 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::color(fill));
        painter.drawRoundedRect(box, radius, radius);
    }
    painter.setPen(style::color(style::kWhite));
    painter.setFont(font());
    // The bottom padding is larger than the top one, so the centred label sits a little above the
    // pill's middle: at scale 1, (5 - 2) / 2 = 1.5 higher.
    const QRectF textBox =
        box.adjusted(scaleWidth(kTabSidePadding), kTabTopPadding, -scaleWidth(kTabSidePadding),
                     -scaleHeight(kTabBottomPadding));
    painter.drawText(textBox, Qt::AlignCenter, m_text);
    if (showsFocusRing()) {
        paintFocusRing(painter, box, radius);
    }
}

TitleBarMinimise::TitleBarMinimise(std::function<void()> onTap, QWidget* parent)
    : ControlWidget(parent), m_onTap(std::move(onTap)) {}

// Measures the same dash that paintEvent draws. layOut takes its width to place both this control
// and the close button, so the two texts must stay alike.
QSize TitleBarMinimise::sizeHint() const {
    return QFontMetrics(font()).size(Qt::TextSingleLine, QStringLiteral("—"));
}

void TitleBarMinimise::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(style::color(style::kWhite));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("—"));
    if (showsFocusRing()) {
        paintFocusRing(painter, QRectF(rect()), rect().height() / 2.0);
    }
}

void TitleBarMinimise::activate(const QPointF&) {
    if (m_onTap) {
        m_onTap();
    }
}

// Makes the fixed children once; their parents own them, and the members are plain pointers. Tabs
// are not made here, since their number is known only from setTitles. Positions are left to
// layOut.
TitleBar::TitleBar(QWidget* parent)
    : StatefulPage<TitleBarState>(std::make_unique<TitleBarState>(ThreadContext::current()),
                                  parent) {
    setObjectName(QStringLiteral("TitleBar"));
    QWidget* area = content();
    const TitleBarState& s = state();

    m_logoBlock = new QWidget(area);
    m_logoBlock->setObjectName(QStringLiteral("logo-block"));
    m_logo = new QvImageView(ui(), ImageSourceType::asset, QLatin1String(kLogoPicture),
                             QSizeF(s.logoWidth, s.logoHeight), ImageFit::contain, m_logoBlock);
    m_linkLogo =
        new QvImageView(ui(), ImageSourceType::asset, QLatin1String(kLinkLogoPicture),
                        QSizeF(s.linkLogoWidth, s.linkLogoHeight), ImageFit::contain, m_logoBlock);
    m_nameLabel = new QLabel(m_logoBlock);
    m_nameLabel->setObjectName(QStringLiteral("product-name"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setFont(appFont(ui().textSizes().size18()));

    m_minimise = new TitleBarMinimise([this] { state().onTitleBarMinimise(); }, area);
    m_minimise->setObjectName(QStringLiteral("minimise"));
    m_minimise->setFont(appFont(ui().textSizes().size21()));

    const double closeSize = scaleHeight(kCloseSize);
    m_close = new QvImageView(ui(), ImageSourceType::asset, QLatin1String(kClosePicture),
                              QSizeF(closeSize, closeSize), ImageFit::contain, area);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setTappable(true);
    connect(m_close, &QvImageView::tapped, this, [this]() { state().onTitleBarClose(); });
}

void TitleBar::setTitles(const QStringList& titles, int entryCount, int selectedIndex,
                         TitleBarState::TitleTap onTitleTap) {
    state().setTitles(titles, entryCount, selectedIndex, std::move(onTitleTap));
    // Existing buttons are kept and reused, and tabs are added or removed only at the end. A
    // button's position therefore never changes during its life, which is what lets the click
    // handler capture it by value.
    while (m_tabs.size() < static_cast<std::size_t>(titles.size())) {
        auto* tab = new TitleTabButton(ui(), content());
        const int position = static_cast<int>(m_tabs.size());
        connect(tab, &TitleTabButton::clicked, this, [this, position]() {
            // A click on the tab that is already selected does nothing, so the owner's callback is
            // not run again for the open page.
            if (!m_tabs[static_cast<std::size_t>(position)]->isSelected()) {
                state().onTabSelected(position);
                refresh();
            }
        });
        m_tabs.push_back(tab);
        tab->show();  // a tab added once the bar is on screen
    }
    while (m_tabs.size() > static_cast<std::size_t>(titles.size())) {
        delete m_tabs.back();
        m_tabs.pop_back();
    }
    // Needed even when the number of tabs is the same, because the titles or the selection may
    // have changed.
    refresh();
}

void TitleBar::updatePage() {
    const TitleBarState& s = state();
    // Relies on there being one title for each tab, which setTitles establishes before it
    // refreshes; with fewer titles, at() would go out of range.
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        const QString& title = s.titles().at(static_cast<int>(i));
        m_tabs[i]->setObjectName(title);
        m_tabs[i]->setText(TitleBarState::tabLabel(title));
        m_tabs[i]->setSelected(s.isTabSelected(static_cast<int>(i)));
    }
    const LogoBlock block = s.logoBlock();
    // Visibility and texts are set before layOut, which reads the link logo's visibility and the
    // tabs' text widths.
    m_linkLogo->setVisible(block.kind == LogoBlock::Kind::linked);
    m_nameLabel->setVisible(block.kind == LogoBlock::Kind::logoWithName);
    // A name wider than the logo is cut with an ellipsis, since the label is given just the logo's
    // width.
    m_nameLabel->setText(
        m_nameLabel->fontMetrics().elidedText(block.productName, Qt::ElideRight, px(s.logoWidth)));
    m_logoBlock->setObjectName(block.kind == LogoBlock::Kind::linked ? QStringLiteral("logo-row")
                               : block.kind == LogoBlock::Kind::logoOnly
                                   ? QStringLiteral("logo-row-1")
                                   : QStringLiteral("logo-Column"));
    layOut();
}

void TitleBar::layOut() {
    const TitleBarState& s = state();
    // At scale 1 this is 35 + 20 + 30 = 85. The name label starts at 35 + 20 = 55 and is 30 high,
    // so it ends exactly at the bottom of the block.
    const double bandHeight = s.logoHeight + scaleHeight(kBandExtra) + s.nameLabelHeight;
    const double rowTop = scaleHeight(kRowTop);

    const double blockWidth = s.logoWidth + scaleWidth(kLogoGap) + s.linkLogoWidth;
    m_logoBlock->setGeometry(px(scaleWidth(kRowLeft)), px(rowTop), px(blockWidth), px(bandHeight));
    // Beside the link logo the main logo is shifted by half the difference of their heights, so
    // their middles line up: (38 - 35) / 2 = 1.5 at scale 1.
    m_logo->move(0, m_linkLogo->isVisible() ? px((s.linkLogoHeight - s.logoHeight) / 2) : 0);
    m_linkLogo->move(px(s.logoWidth + scaleWidth(kLogoGap)), 0);
    m_nameLabel->setGeometry(0, px(s.logoHeight + scaleHeight(kLogoGap)), px(s.logoWidth),
                             px(s.nameLabelHeight));
    // Round ends at every size: the style sheet draws square corners when
    // two radii are more than the height, so the radius is the whole
    // pixels of half the label's own height.
    const int radius = m_nameLabel->height() / 2;
    // The style sheet is set again only when the radius changes, which spares the label a restyle
    // at each layout. The field starts at -1, so the first pass always sets it.
    if (radius != m_nameLabelRadius) {
        m_nameLabelRadius = radius;
        m_nameLabel->setStyleSheet(
            QStringLiteral("QLabel { color: %1; background: %2; border-radius: %3px; }")
                .arg(style::color(style::kWhite).name())
                .arg(style::color(style::kAccent).name())
                .arg(radius));
    }

    // Tabs start after the full block width, whether or not the link logo shows, so they do not
    // jump when it appears. At scale 1: 70 + (165 + 20 + 38) + 150 = 443.
    double x = scaleWidth(kRowLeft) + blockWidth + scaleWidth(kLogoToTabsGap);
    double rowBottom = rowTop + bandHeight;
    // The mask begins as a full-width strip from the top, 85 high at scale 1. The logo block
    // starts at 40 and ends at 125, and tabs end at 95, so each has to be added or its lower part
    // would be cut off and take no clicks.
    QRegion region(0, 0, px(scaleWidth(1920)), px(bandHeight));
    region += m_logoBlock->geometry();
    for (TitleTabButton* tab : m_tabs) {
        const QSize hint = tab->sizeHint();
        tab->setGeometry(px(x), px(rowTop), hint.width(), hint.height());
        region += tab->geometry();
        x += hint.width() + scaleWidth(kTabGap);
        rowBottom = std::max(rowBottom, rowTop + hint.height());
    }

    const double controlsLeft = scaleWidth(kTitleControlsLeft);
    const double closeSize = scaleHeight(kCloseSize);
    // A square as high as the close button round the mark, which keeps its
    // place: room for the focus ring.
    const double markWidth = m_minimise->sizeHint().width();
    // The box is centred on the mark. At scale 1 with a mark 20 wide, it starts at 1750 + (20 -
    // 40) / 2 = 1740 and its middle stays at 1760. The close button is placed from the mark's
    // width, not the box's, at 1790.
    m_minimise->setFixedSize(px(closeSize), px(closeSize));
    m_minimise->move(px(controlsLeft + (markWidth - closeSize) / 2), px(rowTop));
    m_close->move(px(controlsLeft + markWidth + scaleWidth(kControlsGap)), px(rowTop));
    region += m_minimise->geometry();
    region += m_close->geometry();

    resize(px(scaleWidth(1920)), px(rowBottom));
    // Below its band the bar lets the page under it have the pointer.
    setMask(region);
}

// Points are relative to the window, not the screen. The state's drag arithmetic counts on this.
QPointF TitleBar::windowPoint(const QMouseEvent& event) const {
    return mapTo(window(), event.position().toPoint());
}

// Each left press starts afresh, clearing a drag left over if no release was delivered.
void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_pressPoint = windowPoint(*event);
    m_dragging = false;
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressPoint || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPointF pointer = windowPoint(*event);
    if (!m_dragging) {
        // Horizontal and vertical movement are added together: with a drag distance of 10, a move
        // of 6 and 3 is still a click, while 7 and 3 starts the drag.
        if ((pointer - *m_pressPoint).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        m_dragging = true;
        // The drag starts from the point of the press, not from the present pointer, so the
        // distance covered while waiting for the threshold is not lost. The update below then
        // applies it in the same event.
        state().onTitleBarPanStart(*m_pressPoint);
    }
    state().onTitleBarPanUpdate(pointer);
}

void TitleBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressPoint.reset();
        m_dragging = false;
    }
}

}  // namespace kelto

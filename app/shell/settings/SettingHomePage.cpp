/*
 * Draws the settings tabs and ties them to a view that shows one of four pages. A click or hover
 * on a tab is reported to the state with the tab's index, and updatePage then carries the state's
 * current and hovered index back to the tabs and the page controller. That one index is used for
 * the tab keys, the tab items and the pages alike, so all of them must keep the same order.
 */
#include "shell/settings/SettingHomePage.h"

#include "shell/settings/AboutPage.h"
#include "shell/settings/GamePreferencesPage.h"
#include "shell/settings/GeneralPreferencesPage.h"
#include "shell/settings/SettingsStyle.h"
#include "shell/settings/VersionUpdatePage.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/MyKeepAlivePageView.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kelto {

SettingTabItem::SettingTabItem(const UiContext& ui, std::function<void()> onTap,
                               std::function<void(bool)> onHover, QWidget* parent)
    : ControlWidget(parent), m_ui(ui), m_onTap(std::move(onTap)), m_onHover(std::move(onHover)) {
    setCursor(Qt::PointingHandCursor);
}

// updatePage calls this for each tab on every run, so an unchanged look returns early and costs no
// repaint.
void SettingTabItem::setLook(const QString& title, bool selected, bool hovered) {
    if (title == m_title && selected == m_selected && hovered == m_hoverShown) {
        return;
    }
    m_title = title;
    m_selected = selected;
    m_hoverShown = hovered;
    update();
}

// The tab does not mark itself as selected; it reports the tap, and the new look comes back
// through setLook.
void SettingTabItem::activate(const QPointF&) {
    if (m_onTap) {
        m_onTap();
    }
}

void SettingTabItem::hoverChanged(bool hovered) {
    if (m_onHover) {
        m_onHover(hovered);
    }
}

void SettingTabItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double bandHeight = scaleHeight(style::kSettingsTabBandHeight);
    // Centres the band in the tab: a height of 60 and a band of 40 leave 10 above and below.
    const double top = (height() - bandHeight) / 2;
    const double bandWidth = scaleWidth(style::kSettingsTabBandWidth);
    // The band's right end is a half circle; its left end stays square.
    const auto band = [&](double left, QRgb fill) {
        const double radius = bandHeight / 2;
        QPainterPath path;
        path.moveTo(left, top);
        path.lineTo(left + bandWidth - radius, top);
        // Starts at the top of the circle and turns 180 degrees clockwise to its bottom, the
        // negative sweep being clockwise in Qt. For a band 200 wide and 40 high the radius is 20,
        // so the straight edge stops at 180 and the arc reaches out to 200.
        path.arcTo(QRectF(left + bandWidth - 2 * radius, top, 2 * radius, bandHeight), 90, -180);
        path.lineTo(left, top + bandHeight);
        path.closeSubpath();
        painter.fillPath(path, style::color(fill));
    };
    // Selection wins over hover, so a chosen tab looks the same under the pointer. Its band begins
    // after the marker and ends further right by the marker's width.
    if (m_selected) {
        const double marker = scaleWidth(style::kSettingsTabMarkerWidth);
        painter.fillRect(QRectF(0, top, marker, bandHeight), style::color(style::kAccent));
        band(marker, style::kDismissButton);
    } else if (m_hoverShown) {
        band(0, style::kInactive);
    }
    painter.setPen(style::color(style::kWhite));
    painter.setFont(appFont(m_ui.textSizes().size23()));
    // Measured from the tab's edge and not from the band, so the title stays in place when the
    // marker appears.
    const double titleLeft = scaleWidth(style::kSettingsTabTitleGap);
    painter.drawText(QRectF(titleLeft, top, width() - titleLeft, bandHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
    if (showsFocusRing()) {
        paintFocusRing(painter, QRectF(0, top, bandWidth, bandHeight).adjusted(1, 1, -1, -1),
                       bandHeight / 2);
    }
}

// Members are initialised in the order the class declares them, not in the order of this list. The
// page view takes the four pages and the controller, so it has to stay declared after them.
SettingHomePage::SettingHomePage(QWidget* parent)
    : StatefulPage(std::make_unique<SettingHomePageState>(ThreadContext::current()), parent),
      m_general(BasePage::create<GeneralPreferencesPage>()),
      m_game(BasePage::create<GamePreferencesPage>()),
      m_version(BasePage::create<VersionUpdatePage>()),
      m_about(BasePage::create<AboutPage>()),
      m_tabColumn(new QWidget(content())),
      m_pageController(new PageController(0, this)),
      m_pageView(new MyKeepAlivePageView(
          m_pageController, {m_general, m_game, m_version, m_about}, [](int) {}, content())) {
    setObjectName(QStringLiteral("SettingHomePage"));
    state().setPages({m_general, m_game, m_version, m_about});
    m_tabColumn->setObjectName(QStringLiteral("settingTabColumn"));
    m_tabColumn->setAutoFillBackground(true);
    QPalette panel = m_tabColumn->palette();
    panel.setColor(QPalette::Window, style::color(style::kPanel));
    m_tabColumn->setPalette(panel);
    m_pageView->setObjectName(QStringLiteral("settingPageView"));

    auto* row = new QHBoxLayout(content());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Ignored: the two parts share the width by their stretch alone.
    m_tabColumn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_pageView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // The stretch factors divide the width: parts of 1 and 3 would give the tabs a quarter of it.
    row->addWidget(m_tabColumn, style::kSettingsTabColumnParts);
    row->addWidget(m_pageView, style::kSettingsPageViewParts);

    auto* column = new QVBoxLayout(m_tabColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(0);  // the top gap, sized in updatePage
    const QStringList& keys = SettingHomePageState::tabKeys();
    for (int i = 0; i < keys.size(); ++i) {
        // The index is captured by value, since i changes with the loop and is gone when a tab is
        // clicked.
        auto* item = new SettingTabItem(
            ui(), [this, i] { state().onClickTabView(i); },
            [this, i](bool in) { state().onTabHover(i, in); }, m_tabColumn);
        item->setObjectName(QStringLiteral("settingTab_") + keys[i]);
        column->addWidget(item);
        m_tabs.push_back(item);
    }
    column->addSpacing(0);  // the bottom gap
    column->addStretch(1);
}

// Returns null for an index outside the tabs, so callers have to check the result.
SettingTabItem* SettingHomePage::tab(int index) const {
    return index >= 0 && index < static_cast<int>(m_tabs.size())
               ? m_tabs[static_cast<std::size_t>(index)]
               : nullptr;
}

void SettingHomePage::updatePage() {
    // The cast holds because the constructor gives the tab column a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(m_tabColumn->layout());
    column->itemAt(0)->spacerItem()->changeSize(0, qRound(scaleHeight(style::kSettingsTabTopGap)));
    // The last item is the stretch, so the bottom gap is the one before it. With four tabs there
    // are seven items, and index 5 is the gap. Adding anything after the tabs in the constructor
    // would shift this.
    column->itemAt(column->count() - 2)
        ->spacerItem()
        ->changeSize(0, qRound(scaleHeight(style::kSettingsTabBottomGap)));
    const QStringList& keys = SettingHomePageState::tabKeys();
    for (int i = 0; i < keys.size(); ++i) {
        SettingTabItem* item = m_tabs[static_cast<std::size_t>(i)];
        item->setFixedHeight(qRound(scaleHeight(style::kSettingsTabHeight)));
        item->setLook(appText(keys[i]), i == state().currentIndex(), i == state().hoverIndex());
    }
    // changeSize on a spacer does not tell the layout, so without this call the new gaps might not
    // be applied.
    column->invalidate();
    // Jumps just when the page differs, so an update caused by hovering leaves the view alone.
    if (m_pageController->page() != state().currentIndex()) {
        m_pageController->jumpToPage(state().currentIndex());
    }
}

}  // namespace kelto

/*
 * Draws a scrollable row of tabs with a sliding underline and shows the selected tab's page below
 * it. A click on a tab or an arrow key in the row ends in CategoryTabView::selectTab, which asks
 * CategoryTabState to accept the index, then moves the underline, scrolls the tab into view and
 * rebuilds the page. The view owns the state object; the row and its tabs hold references to it
 * and read the selected index from it when they paint. The state therefore changes before the
 * widgets are refreshed.
 */
#include "ui/widgets/CategoryTabView.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kelto {

CategoryTabState::CategoryTabState(const QString& initialName, std::vector<MyTabModel> tabs)
    : m_tabs(std::move(tabs)),
      m_iconSize(scaleWidth(style::kTabIconSize)),
      m_tabSpacing(scaleWidth(style::kTabSpacing)),
      m_indicatorWeight(scaleWidth(style::kTabIndicatorWeight)) {
    const auto found = std::find_if(m_tabs.begin(), m_tabs.end(),
                                    [&](const MyTabModel& tab) { return tab.name == initialName; });
    // An unknown name falls back to the first tab. With no tabs the index is 0 as well, so code
    // that uses it to index a list has to check the range itself.
    m_index = found == m_tabs.end() ? 0 : static_cast<int>(found - m_tabs.begin());
}

bool CategoryTabState::select(int index) {
    // The current index is refused too, so a second click on the selected tab neither restarts the
    // slide nor rebuilds the page.
    if (index < 0 || index >= static_cast<int>(m_tabs.size()) || index == m_index) {
        return false;
    }
    m_index = index;
    // Gives the page a new key at every accepted change, even on return to a tab shown before:
    // after two changes pageKey ends in 2.
    ++m_refreshCounter;
    return true;
}

// With a spacing of 10, a weight of 4 and a factor of 1.5, a screen below the large height gives
// ceil(4 - 10) * 1.5 = -9, and a larger one -10 - 4 * 1.5 / 2 = -13. Both put the line below the
// tab bar.
double CategoryTabState::calculateBottomInset(double scaleFactor, int screenHeight) const {
    const double baseBottom = std::ceil(m_indicatorWeight - m_tabSpacing);
    if (screenHeight < style::kLargeScreenHeight) {
        return baseBottom * scaleFactor;
    }
    return -m_tabSpacing - m_indicatorWeight * scaleFactor / 2;
}

QString CategoryTabState::pageKey() const {
    return QStringLiteral("tab_refresh1_") + QString::number(m_refreshCounter);
}

QString CategoryTabState::tabKey(const QString& name) {
    return QStringLiteral("buildTab-myTabModel-") + name;
}

// One tab: picture and name, keyed by the tab's name.
class CategoryTab final : public ControlWidget {
public:
    CategoryTab(QWidget& row, CategoryTabView& view, const CategoryTabState& state, int index)
        : ControlWidget(&row), m_view(view), m_state(state), m_index(index) {
        setObjectName(CategoryTabState::tabKey(tab().name));
        // The row takes the keyboard focus on behalf of its tabs.
        setFocusPolicy(Qt::NoFocus);
    }

    const MyTabModel& tab() const { return m_state.tabs()[static_cast<std::size_t>(m_index)]; }

    double preferredWidth() const {
        const QFontMetricsF metrics(appFont(m_view.ui().textSizes().size27()));
        const double text = std::max(scaleWidth(style::kTabTextMinWidth),
                                     metrics.horizontalAdvance(appText(tab().name)));
        // Rounded up so that the cast to int in layOutTabs cuts nothing off: side gaps of 10, an
        // icon of 40, a text gap of 8 and a text of 75.3 make 143.3, so the tab is 144 wide.
        return std::ceil(2 * scaleWidth(style::kTabSideGap) + m_state.iconSize() +
                         scaleWidth(style::kTabIconTextGap) + text);
    }

    bool focusRing = false;

protected:
    void activate(const QPointF&) override { m_view.selectTab(m_index); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        const bool selected = m_index == m_state.index();
        const double side = scaleWidth(style::kTabSideGap);
        const QRectF icon(r.left() + side, r.center().y() - m_state.iconSize() / 2,
                          m_state.iconSize(), m_state.iconSize());
        paintAssetPicture(painter, m_view.ui().pictures(), icon,
                          selected ? tab().selectedPicture : tab().unselectedPicture,
                          ImageFit::contain);
        const double gap = scaleWidth(style::kTabIconTextGap);
        const QRectF text(icon.right() + gap, r.top(), r.right() - side - icon.right() - gap,
                          r.height());
        QRgb colour = selected ? style::kWhite : style::kTabTextInactive;
        if (!selected && isHovered()) {
            colour = style::kSecondaryText;
        }
        painter.setPen(style::color(colour));
        painter.setFont(appFont(m_view.ui().textSizes().size27()));
        // The extra pixel makes up for the cast, which drops the fraction; without it a name that
        // just fits could be elided.
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(appText(tab().name), Qt::ElideRight,
                                                          static_cast<int>(text.width() + 1)));
        // The row sets focusRing on all tabs alike, and the test for the selected one here lets
        // the ring follow the selection.
        if (selected && focusRing) {
            paintFocusRing(painter, r.adjusted(2, 2, -2, -2), 6);
        }
    }

private:
    CategoryTabView& m_view;
    const CategoryTabState& m_state;
    int m_index;
};

// The tabs and their underline. The row is the tab bar's height plus the
// gap below it, where a negative inset puts the line.
class CategoryTabRow final : public QWidget {
public:
    CategoryTabRow(CategoryTabView& view, CategoryTabState& state)
        : QWidget(&view), m_view(view), m_state(state), m_slide(new QVariantAnimation(this)) {
        setObjectName(QStringLiteral("categoryTabRow"));
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusPolicy(Qt::StrongFocus);
        m_slide->setDuration(style::kTabSlideMs);
        m_slide->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_indicator = v.toRectF();
            update();
        });
        // The tabs must exist before layOutTabs, which measures them and places the underline from
        // their geometry.
        for (int i = 0; i < static_cast<int>(state.tabs().size()); ++i) {
            m_tabs.push_back(new CategoryTab(*this, view, state, i));
        }
        layOutTabs();
    }

    // Each tab as wide as its text in the current language.
    void layOutTabs() {
        double x = 0;
        for (CategoryTab* tab : m_tabs) {
            const double w = tab->preferredWidth();
            tab->setGeometry(static_cast<int>(x), 0, static_cast<int>(w),
                             static_cast<int>(std::ceil(m_state.tabBarHeight())));
            x += w;
        }
        // The scroll area leaves the row at this size and scrolls it when the tabs are wider than
        // the view.
        setFixedSize(
            static_cast<int>(std::ceil(x)),
            static_cast<int>(std::ceil(m_state.tabBarHeight() + scaleHeight(style::kTabPageGap))));
        // A running slide still aims at the old geometry, so it is dropped and the line jumps to
        // the selected tab's new place.
        m_slide->stop();
        m_indicator = indicatorRect(m_state.index());
        update();
    }

    QRectF indicatorRect(int index) const {
        // Guards tabRect, which indexes without a check; with no tabs the underline is an empty
        // rectangle.
        if (index < 0 || index >= static_cast<int>(m_tabs.size())) {
            return {};
        }
        const ScreenMetrics& screen = m_view.ui().layout().screenMetrics();
        const double scaleFactor =
            std::min(screen.width / style::kDesignWidth, screen.height / style::kDesignHeight);
        const double inset = m_state.calculateBottomInset(scaleFactor, screen.height);
        const QRectF tab = tabRect(index);
        const double overhang = scaleHeight(style::kTabIndicatorOverhang);
        // A negative inset moves the line down: a bar height of 100 and an inset of -9 put its
        // bottom at 109, inside the gap that layOutTabs adds to the row's height.
        const double bottom = m_state.tabBarHeight() - inset;
        return QRectF(tab.left() - overhang, bottom - m_state.indicatorWeight(),
                      tab.width() + 2 * overhang, m_state.indicatorWeight());
    }

    void slideTo(int index) {
        m_slide->stop();
        // Starts from where the line is now, not from the old tab, so a change in the middle of a
        // slide continues without a jump.
        m_slide->setStartValue(m_indicator);
        m_slide->setEndValue(indicatorRect(index));
        m_slide->start();
        // Both the old and the new tab change picture and text colour.
        for (CategoryTab* tab : m_tabs) {
            tab->update();
        }
    }

    QRectF tabRect(int index) const {
        return QRectF(m_tabs[static_cast<std::size_t>(index)]->geometry());
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            layOutTabs();
        }
        QWidget::changeEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
            // Going past either end yields an index that select refuses, so the selection does not
            // wrap. The key counts as handled even then and does not reach the parent widget.
            m_view.selectTab(m_state.index() + (event->key() == Qt::Key_Left ? -1 : 1));
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override {
        // A mouse click also focuses the row, but the ring is shown only when focus arrives by Tab
        // or Shift+Tab.
        setTabRing(event->reason() == Qt::TabFocusReason ||
                   event->reason() == Qt::BacktabFocusReason);
        QWidget::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        setTabRing(false);
        QWidget::focusOutEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::color(style::kAccent));
        // Child widgets paint after their parent, so any part of the line within the bar's height
        // lies beneath the tabs.
        painter.drawRect(m_indicator);
    }

private:
    void setTabRing(bool on) {
        for (CategoryTab* tab : m_tabs) {
            tab->focusRing = on;
            tab->update();
        }
    }

    CategoryTabView& m_view;
    CategoryTabState& m_state;
    std::vector<CategoryTab*> m_tabs;
    QRectF m_indicator;
    QVariantAnimation* m_slide;
};

CategoryTabView::CategoryTabView(const UiContext& ui, const QString& initialName,
                                 std::vector<MyTabModel> tabs, std::vector<PageFactory> pages,
                                 QWidget* parent)
    : QWidget(parent), m_ui(ui), m_state(initialName, std::move(tabs)), m_pages(std::move(pages)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The row's constructor measures text through ui() and reads m_state, so both have to be
    // initialised by now.
    m_row = new CategoryTabRow(*this, m_state);
    m_rowScroll = new QScrollArea(this);
    m_rowScroll->setObjectName(QStringLiteral("categoryTabBar"));
    m_rowScroll->setFrameShape(QFrame::NoFrame);
    m_rowScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rowScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_rowScroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_rowScroll->setWidget(m_row);
    // The row already has its final height from its constructor. Only its width depends on the
    // language, so this height is not set again after a language change.
    m_rowScroll->setFixedHeight(m_row->height());
    column->addWidget(m_rowScroll);
    m_pageLayout = new QVBoxLayout;
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_pageLayout, 1);
    rebuildPage();
}

void CategoryTabView::selectTab(int index) {
    // Must come first, since the tabs' painting and rebuildPage read the new index from the state.
    if (!m_state.select(index)) {
        return;
    }
    m_row->slideTo(index);
    const QRectF tab = m_row->tabRect(index);
    // Half the tab's width as margin around its centre brings the whole tab into view: for a tab
    // from 300 to 500 that is 400 with a margin of 100.
    m_rowScroll->ensureVisible(static_cast<int>(tab.center().x()), 0,
                               static_cast<int>(tab.width() / 2), 0);
    m_row->update();
    rebuildPage();
}

void CategoryTabView::refresh() {
    // The refresh counter stays as it is, so the new page carries the same key as the one it
    // replaces.
    rebuildPage();
}

void CategoryTabView::rebuildPage() {
    if (m_pageView) {
        m_pageLayout->removeWidget(m_pageView);
        // Gone from the screen now, deleted when the event loop is back.
        m_pageView->hide();
        // The call may come from a handler inside the old page, which must outlive that handler.
        // Until then both pages exist as children of the view.
        m_pageView->deleteLater();
    }
    m_pageView = new QWidget(this);
    m_pageView->setObjectName(m_state.pageKey());
    auto* holder = new QVBoxLayout(m_pageView);
    holder->setContentsMargins(0, 0, 0, 0);
    const auto index = static_cast<std::size_t>(m_state.index());
    // Fewer pages than tabs, an empty factory or a factory that returns null all leave an empty
    // page area.
    if (index < m_pages.size() && m_pages[index]) {
        if (QWidget* page = m_pages[index]()) {
            // The layout makes the page a child of m_pageView, so it is deleted together with it
            // at the next rebuild.
            holder->addWidget(page);
        }
    }
    m_pageLayout->addWidget(m_pageView);
}

}  // namespace kelto

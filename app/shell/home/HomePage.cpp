/*
 * Builds the home page's widgets and brings them in line with the page state at every update. The
 * constructor makes the fixed parts and wires the mode bar to the model; the product panel, page
 * view and Dynamic Lighting button are made later, once there is something for them to show, and
 * are then kept. Each update runs the state's build step, reads the model, fills the widgets and
 * lays them out by hand. Taps and hovers go back to the model.
 */
#include "shell/home/HomePage.h"

#include "core/RunTimeProductVariable.h"
#include "pages/devices/ProductShowPanel.h"
#include "pages/devices/Win11DynamicLightButton.h"
#include "shell/home/ModeNavigationBar.h"
#include "shell/home/WirelessZeroTipDialog.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/MyKeepAlivePageView.h"
#include "ui/widgets/QvImageView.h"

#include <QBoxLayout>
#include <QLabel>

namespace kelto {

namespace {
// The left column takes one sixth of the width, the page view the rest.
constexpr int kColumnShare = 1;
constexpr int kShares = 6;
// The no-product note: the screen of the background picture's monitor, as
// parts of the picture (its screen spans 470..1130 by 330..710 of 1600 by
// 1080), less a margin.
constexpr QRectF kNoteBox(0.31, 0.33, 0.38, 0.29);
constexpr double kNoteLineGap = 16;
}  // namespace

// The members are initialised in the order of their declaration, and later ones take earlier ones
// as parents: m_right must stay declared before the background and the note, and the note before
// its two labels.
HomePage::HomePage(HomePageState::TabPageFactory makePage, QWidget* parent)
    : StatefulPage(std::make_unique<HomePageState>(std::move(makePage), ThreadContext::current()),
                   parent),
      m_right(new QWidget(content())),
      m_background(new QvImageView(ui(), ImageSourceType::asset,
                                   QStringLiteral("assets/images/background_image2.jpg"),
                                   std::nullopt, ImageFit::cover, m_right)),
      m_noDeviceNote(new QWidget(m_right)),
      m_noDeviceTitle(new QLabel(m_noDeviceNote)),
      m_noDeviceTip(new QLabel(m_noDeviceNote)),
      m_modeBar(new ModeNavigationBar(ui(), content())) {
    setObjectName(QStringLiteral("HomePage"));
    m_right->setObjectName(QStringLiteral("homeContent"));
    m_background->setObjectName(QStringLiteral("noDeviceBackground"));
    m_noDeviceNote->setObjectName(QStringLiteral("noDeviceNote"));
    auto* note = new QVBoxLayout(m_noDeviceNote);
    note->setContentsMargins(0, 0, 0, 0);
    note->setSpacing(qRound(scaleHeight(kNoteLineGap)));
    note->addStretch(1);
    for (QLabel* line : {m_noDeviceTitle, m_noDeviceTip}) {
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        note->addWidget(line);
    }
    note->addStretch(1);
    m_noDeviceTitle->setStyleSheet(
        QStringLiteral("color: %1;").arg(style::color(style::kWhite).name()));
    // The command it may give is there to be copied.
    m_noDeviceTip->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_noDeviceTip->setStyleSheet(
        QStringLiteral("color: %1;").arg(style::color(style::kDarkPageNote).name()));
    HomePageState& home = state();
    home.showWirelessZeroTip = [this](const WirelessZeroTip& tip) {
        showWirelessZeroTipDialog(ui(), this, tip);
    };
    // The model is fetched at each tap and not captured, as it can be null.
    m_modeBar->onTap = [&home](int tab) {
        if (HomePageModel* model = home.model()) {
            model->onModeTabTap(tab);
        }
    };
    m_modeBar->onHover = [&home](int tab, bool entered) {
        if (HomePageModel* model = home.model()) {
            home.update([&] {
                if (entered) {
                    // On a move between tabs the new tab's enter may come before the old one's
                    // leave. Leaving tab 1 while hoveredIndex is already 2 changes nothing, so the
                    // new highlight stays; -1 means that no tab is hovered.
                    model->hoveredIndex = tab;
                } else if (model->hoveredIndex == tab) {
                    model->hoveredIndex = -1;
                }
            });
        }
    };
    m_modeBar->onPowerTap = [&home] {
        if (HomePageModel* model = home.model()) {
            model->togglePower();
        }
    };
}

void HomePage::updatePage() {
    HomePageState& home = state();
    // The build step comes before the model is read; without a model the widgets stay as they are.
    home.onBuild();
    HomePageModel* model = home.model();
    if (model == nullptr) {
        return;
    }
    if (SelectProductHelper* list = home.productList()) {
        list->initProductShowList(home);
        if (!m_productPanel) {
            m_productPanel = list->buildProductShowNavigationBar(content());
            // A child widget made after its parent is already visible stays hidden until it is
            // shown explicitly.
            m_productPanel->show();
        }
        m_productPanel->updatePanel();
    }
    // Built once, when the model has filled shownTabs. The pages go in with the order of
    // shownTabs, so the page numbers the model computes from that list fit this view.
    if (!m_pageView && !model->shownTabs.empty()) {
        std::vector<QWidget*> pages;
        for (BasePage* page : model->shownPages()) {
            pages.push_back(page);
        }
        m_pageView = new MyKeepAlivePageView(&model->pageController, pages, {}, m_right);
        m_pageView->show();
        // A new child is stacked on top of its siblings, so the page view would otherwise cover
        // the background that hides it while there is no content.
        m_background->raise();
    }
    m_background->setVisible(!model->isShowContent);
    const HomePageState::NoDeviceNote note = home.noDeviceNote();
    m_noDeviceTitle->setFont(appFont(ui().textSizes().size27(), QFont::Bold));
    m_noDeviceTip->setFont(appFont(ui().textSizes().size21()));
    m_noDeviceTitle->setText(note.titleKey.isEmpty() ? QString() : appText(note.titleKey));
    m_noDeviceTitle->setVisible(!note.titleKey.isEmpty());
    QString tip = note.tipKey.isEmpty() ? QString() : appText(note.tipKey);
    if (note.tipArguments.size() == 2) {
        // In one pass: a device path may hold a "%2" of its own.
        tip = tip.arg(note.tipArguments[0], note.tipArguments[1]);
    }
    m_noDeviceTip->setText(tip);
    // Named by their texts' keys, so a test sees which note is up.
    m_noDeviceTitle->setObjectName(note.titleKey);
    m_noDeviceTip->setObjectName(note.tipKey);
    m_noDeviceNote->setVisible(!model->isShowContent && !note.tipKey.isEmpty());
    // Raised after the background, which may just have been raised itself and would cover the
    // note.
    m_noDeviceNote->raise();

    std::vector<ModeNavigationBar::Item> items;
    // The bar follows the order of visibleTabNames. Each name is turned back into its tab index,
    // which the bar hands to onTap; a name without an entry in kModeTabInfos gets no item.
    for (const QString& name : model->visibleTabNames) {
        for (const ModeTabInfo& info : kModeTabInfos) {
            if (info.name == name) {
                items.push_back({info.index, name});
            }
        }
    }
    m_modeBar->setItems(items, model->currentIndex, model->hoveredIndex);
    updateDynamicLightingButton();
    m_modeBar->setPowerOn(model->isPowerOn);
    // The panel and the mode bar share the left column, so just one of them is visible at a time.
    const bool showList = home.isProductShowNav();
    m_modeBar->setVisible(!showList);
    if (m_productPanel) {
        m_productPanel->setVisible(showList);
    }
    // Widgets made in this update have no geometry yet, and no resize event need follow to give
    // them one.
    layOut();
}

// The switch heads the bar while the current product is one that Dynamic
// Lighting can hold (linkage off).
void HomePage::updateDynamicLightingButton() {
    HomePageState& home = state();
    RunTimeProductVariable& registry = runTimeProductVariable(state().context());
    const auto current = registry.getCurrentOneProductModel();
    // The cast gives null for no product as well as for one of another type, so testing led below
    // also guards the use of current->pid.
    const auto* led = dynamic_cast<const LedProductModel*>(current.get());
    const bool shown = !runTimeSelectionState(state().context()).isLinkage && led != nullptr &&
                       registry.isWin11DlProduct(current->pid);
    // The button is made for the first product that needs it and then reused; for other products
    // it is taken off the bar, not deleted.
    if (shown && !m_dynamicLightButton) {
        m_dynamicLightButton = buildWin11DynamicLightBtn(
            led->isWin11DL, home,
            [&home] {
                // After the switch is used, the current mode page is shown again through the
                // model.
                if (HomePageModel* model = home.model()) {
                    model->refreshCurrentModePage(true);
                }
            },
            m_modeBar);
    }
    if (m_dynamicLightButton && led != nullptr) {
        // The button outlives a change of product, so its state is set from the current one at
        // each update.
        m_dynamicLightButton->setWin11DL(led->isWin11DL);
    }
    m_modeBar->setTopWidget(shown ? m_dynamicLightButton : nullptr);
}

void HomePage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    layOut();
}

// Called from both updates and resizes, so it must cope with a panel or page view that does not
// exist yet.
void HomePage::layOut() {
    const QRect area = content()->rect();
    // Whole-number division rounds down and the right side takes the remainder, so no gap is left:
    // a width of 1000 gives 166 and 834.
    const int columnWidth = area.width() * kColumnShare / kShares;
    const QRect column(0, 0, columnWidth, area.height());
    m_modeBar->setGeometry(column);
    if (m_productPanel) {
        m_productPanel->setGeometry(column);
    }
    m_right->setGeometry(columnWidth, 0, area.width() - columnWidth, area.height());
    if (m_pageView) {
        m_pageView->setGeometry(m_right->rect());
    }
    m_background->setBoxSize(QSizeF(m_right->size()));
    m_background->setGeometry(m_right->rect());
    // Inside the screen of the background's monitor.
    const QRect right = m_right->rect();
    // On a right side of 1600 x 1080 the note starts at 496, 356 and measures 608 x 313.
    m_noDeviceNote->setGeometry(
        qRound(right.width() * kNoteBox.left()), qRound(right.height() * kNoteBox.top()),
        qRound(right.width() * kNoteBox.width()), qRound(right.height() * kNoteBox.height()));
}

}  // namespace kelto

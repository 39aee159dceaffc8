/*
 * Joins a page widget to its state. The state reaches the page through the pop and toast requests
 * set in the constructor and through the host's callback to rebuild(); the page reaches the state
 * through the show and close hooks. rebuild() lays out the layers, lets the subclass update its
 * content, then sets the overlay and the back button. mount() has to follow construction, since
 * updatePage() is virtual and the subclass must be complete.
 */
#include "ui/base/BasePage.h"

#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/LightPageState.h"
#include "ui/base/LightStateOverlay.h"
#include "ui/base/PageNavigator.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/QvImageView.h"

#include <QLoggingCategory>

namespace kelto {

namespace {

Q_LOGGING_CATEGORY(lcPageHooks, "kelto.pages", QtInfoMsg)

}  // namespace

BasePage::BasePage(std::unique_ptr<BasePageState> state, QWidget* parent)
    : QWidget(parent),
      m_host(*this, std::move(state), [this] { rebuild(); }),
      m_content(new QWidget(this)) {
    setObjectName(pageState().typeName());
    pageState().setPopRequest([this] { popPage(); });
    pageState().setWarningToastRequest(
        [this](const QString& text) { showToast(ui(), initWarningToastOptions(text), this); });
    m_content->setObjectName(QStringLiteral("pageContent"));
    // Made here once, which lets rebuild() cast the state to LightPageState whenever m_overlay is
    // set.
    if (dynamic_cast<LightPageState*>(&pageState())) {
        m_overlay = new LightStateOverlay(ui(), this);
    }
}

BasePage::~BasePage() {
    // The subclass part is already gone here, so passPageClose() would no longer reach its
    // override.
    m_passesHooks = false;
    m_host.dispose();
}

// The state's show at mount and its close at the end are the page's own; only
// the hosts' calls in between are passed on.
void BasePage::mount() {
    m_host.mount(this);
    m_passesHooks = true;
}

void BasePage::onPageShow() {
    qCDebug(lcPageHooks).noquote() << "onPageShow()--" << pageState().typeName();
    pageState().onPageShow();
    if (m_passesHooks) {
        passPageShow();
    }
}

void BasePage::onPageClose() {
    qCDebug(lcPageHooks).noquote() << "onPageClose()--" << pageState().typeName();
    pageState().onPageClose();
    if (m_passesHooks) {
        passPageClose();
    }
}

void BasePage::popPage() {
    // The search starts at the parent; with no navigator found, the page stays as it is.
    if (PageNavigator* navigator = PageNavigator::nearest(parentWidget())) {
        navigator->popRoute(pageState().backButtonResult());
    }
}

void BasePage::rebuild() {
    layOutLayers();
    updatePage();
    if (m_overlay) {
        const auto& light = static_cast<const LightPageState&>(pageState());
        m_overlay->setOverlay(light.lightOverlay());
    }
    // Made at the first build that asks for it, then kept and shown or hidden as the state says.
    if (pageState().isShowBack() && !m_backButton) {
        m_backButton = new QvImageView(
            ui(), ImageSourceType::asset, QStringLiteral("assets/images/back.png"),
            QSizeF(scaleWidth(style::kBackButtonSize), scaleHeight(style::kBackButtonSize)),
            ImageFit::contain, this);
        m_backButton->setObjectName(QStringLiteral("backButton"));
        m_backButton->setTappable(true);
        m_backButton->move(qRound(scaleWidth(style::kBackButtonLeft)),
                           qRound(scaleHeight(style::kBackButtonTop)));
        connect(m_backButton, &QvImageView::tapped, this, &BasePage::popPage);
    }
    if (m_backButton) {
        m_backButton->setVisible(pageState().isShowBack());
        // Keeps the button above the content and the overlay, where it can be tapped.
        m_backButton->raise();
    }
}

// A hidden page gets its resize event only when shown; the layers follow
// its size at every build as well.
void BasePage::layOutLayers() {
    m_content->setGeometry(rect());
    if (m_overlay) {
        m_overlay->setGeometry(rect());
    }
}

void BasePage::resizeEvent(QResizeEvent*) {
    layOutLayers();
}

}  // namespace kelto

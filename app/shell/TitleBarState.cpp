/*
 * Holds the title bar's decisions: which tab is lit, what the logo block shows, how the window is
 * dragged and what minimise and close do. The owner's titles and callback arrive through
 * setTitles, and a chosen tab is passed back through that callback. Product and configuration data
 * are looked up in the thread's context when needed. A drag needs onTitleBarPanStart before
 * onTitleBarPanUpdate, because the start decides who moves the window and records the grab point.
 */
#include "shell/TitleBarState.h"

#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "shell/AppExitController.h"
#include "shell/AppHost.h"
#include "shell/TrayController.h"
#include "ui/AppText.h"
#include "ui/NumberedNames.h"
#include "ui/base/ClickThrottle.h"
#include "ui/base/LayoutScale.h"

namespace kelto {

namespace {
constexpr auto kUnknownProductName = "Kelto-Product";
}

// Hiding needs all three conditions. With the first two on but no way to hide to the tray, closing
// exits, so the window is not put where the user cannot get it back.
CloseAction closeActionFor(const CloseOptions& options) {
    return options.isSysTray && options.sysTrayHandleOption && options.canHideToTray
               ? CloseAction::hideToTray
               : CloseAction::exitApp;
}

TitleBarState::TitleBarState(ThreadContext& context)
    : BasePageState(context),
      logoWidth(layoutScaling(context).scaleWidth(165)),
      logoHeight(layoutScaling(context).scaleHeight(35)),
      linkLogoWidth(layoutScaling(context).scaleWidth(38)),
      linkLogoHeight(layoutScaling(context).scaleHeight(38)),
      nameLabelHeight(layoutScaling(context).scaleHeight(30)) {}

void TitleBarState::setTitles(QStringList titles, int entryCount, int selectedIndex,
                              TitleTap onTitleTap) {
    m_titles = std::move(titles);
    m_entryCount = entryCount;
    m_selectedIndex = selectedIndex;
    m_onTitleTap = std::move(onTitleTap);
}

// The selected index counts all entries, while position counts the visible tabs. With 3 entries
// and 2 titles, index 2 lights position 1 and index 1 lights position 0; index 0 is not shifted
// and lights position 0 too. When all are visible the two counts agree.
bool TitleBarState::isTabSelected(int position) const {
    if (m_titles.size() < m_entryCount && m_selectedIndex > 0) {
        return m_selectedIndex == position + 1;
    }
    return position == m_selectedIndex;
}

QString TitleBarState::tabLabel(const QString& title) {
    return appText(title);
}

// The index is stored before the callback runs, so code called from it already sees the new
// selection. Positions outside the titles are ignored.
void TitleBarState::onTabSelected(int position) {
    if (position < 0 || position >= m_titles.size()) {
        return;
    }
    m_selectedIndex = position;
    if (m_onTitleTap) {
        m_onTitleTap(position, m_titles.at(position));
    }
}

// A linked group comes first and hides any product name. Otherwise the current product's name
// decides, with pid -1 looked up when there is no current product.
LogoBlock TitleBarState::logoBlock() const {
    if (runTimeSelectionState(context()).isLinkage) {
        return {LogoBlock::Kind::linked, {}};
    }
    RunTimeProductVariable& registry = runTimeProductVariable(context());
    const auto current = registry.getCurrentOneProductModel();
    const QString& name = getProductName(current ? current->pid : -1);
    if (name == QLatin1String(kUnknownProductName)) {
        return {LogoBlock::Kind::logoOnly, {}};
    }
    // Numbered as the product list numbers it when another product has its name.
    QStringList names;
    // Names and keys run in parallel, one pair per product, and position remembers the current
    // one's place. The whole list is passed on because a number depends on the other products with
    // the same name. If the current product is not in the list, its plain name is used.
    QStringList keys;
    qsizetype position = -1;
    for (const auto& product : registry.allProductModelList()) {
        if (product->getIdentityID() == current->getIdentityID()) {
            position = names.size();
        }
        names.push_back(getProductName(product->pid));
        keys.push_back(product->getIdentityID());
    }
    return {LogoBlock::Kind::logoWithName,
            position < 0 ? name
                         : numberedNames(context().service<NameNumbers>(), names, keys)[position]};
}

void TitleBarState::onTitleBarPanStart(const QPointF& pointer) {
    m_panStartX = pointer.x();
    m_panStartY = pointer.y();
    AppExitController& window = appExitController(context());
    // The window system is asked first. The window's position is read only if it declines, since
    // only then does this class move the window itself.
    m_isSystemMove = window.startSystemMove();
    if (!m_isSystemMove) {
        m_windowPosition = window.getWindowPosition();
    }
}

void TitleBarState::onTitleBarPanUpdate(const QPointF& pointer) {
    if (m_isSystemMove) {
        return;  // the window system moves it until the button is up
    }
    AppExitController& window = appExitController(context());
    // The grab point stays under the pointer.
    window.setWindowPosition(QPointF(pointer.x() - m_panStartX + m_windowPosition.x(),
                                     pointer.y() - m_panStartY + m_windowPosition.y()));
    // Read back rather than assumed, so the next step builds on where the window really is.
    m_windowPosition = window.getWindowPosition();
}

// Minimise passes its own interval to the throttle. Without a native host the click has no effect.
void TitleBarState::onTitleBarMinimise() {
    ThreadContext& ctx = context();
    clickThrottle(ctx).runWithin(
        [&ctx]() {
            if (NativeHost* host = nativeHost(ctx)) {
                host->windowManager().minimize();
            }
        },
        kMinimiseThrottleMs);
}

// The settings and the tray are asked inside the throttled action, so a changed preference counts
// from the next click.
void TitleBarState::onTitleBarClose() {
    ThreadContext& ctx = context();
    clickThrottle(ctx).run([&ctx]() {
        ConfigReadWrite& config = ctx.service<ConfigReadWrite>();
        const CloseAction action =
            closeActionFor({.isSysTray = config.getIsSysTray(),
                            .sysTrayHandleOption = config.getSysTrayHandleOption(),
                            .canHideToTray = trayController(ctx).canHideToTray()});
        if (action == CloseAction::hideToTray) {
            appExitController(ctx).hideWindow();
        } else {
            appExitController(ctx).exitApp();
        }
    });
}

}  // namespace kelto

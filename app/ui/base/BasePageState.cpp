/*
 * Runs the life of a page's state and its calls back to the page. initBasePageState() marks it
 * mounted, calls the element's show hook and then onPageStart(); disposeBasePageState() calls the
 * close hook and then cuts the links. Rebuilds, pops and warnings go out through the stored
 * requests and are dropped while the state is not mounted or the request is unset.
 */
#include "ui/base/BasePageState.h"

#include "core/ErrorLogHandler.h"
#include "ui/AppText.h"

#include <QLoggingCategory>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace kelto {
namespace {

Q_LOGGING_CATEGORY(lcPages, "kelto.pages", QtInfoMsg)

QString demangled(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle() allocates with malloc, hence std::free; if it fails, the mangled name is
    // used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    QString text = QString::fromLatin1(status == 0 && name ? name.get() : type.name());
    // kelto::BackgroundPictureState becomes BackgroundPictureState.
    const qsizetype scope = text.lastIndexOf(QLatin1String("::"));
    return scope < 0 ? text : text.mid(scope + 2);
}

}  // namespace

BasePageState::BasePageState(ThreadContext& context) : m_context(context) {}

BasePageState::~BasePageState() = default;

QString BasePageState::typeName() const {
    // typeid of the object, not of the pointer, gives the most derived class.
    return demangled(typeid(*this));
}

void BasePageState::showBackButton(bool popWithResult) {
    setState([&] {
        m_isShowBack = true;
        m_popWithResult = popWithResult;
    });
}

void BasePageState::setPopWithResult() {
    setState([&] { m_popWithResult = true; });
}

std::optional<QVariant> BasePageState::backButtonResult() const {
    if (!m_popWithResult) {
        return std::nullopt;
    }
    // Without a valid result of its own, a page that pops with one reports true.
    return m_pageResult.isValid() ? m_pageResult : QVariant(true);
}

void BasePageState::refreshPage() {
    if (!m_mounted) {
        return;
    }
    setState([&] { m_refreshFlag = !m_refreshFlag; });
}

void BasePageState::popPage() {
    if (m_mounted && m_popRequest) {
        m_popRequest();
    }
}

void BasePageState::reportFailedSave(const Error& error, const QString& path) {
    reportError(error.message);
    showWarning(saveFailedText(path));
}

void BasePageState::showWarning(const QString& text) {
    if (m_mounted && m_warningToastRequest && !text.isEmpty()) {
        m_warningToastRequest(text);
    }
}

void BasePageState::popIfSaved(const Expected<void>& saved, const QString& path) {
    if (!saved) {
        reportFailedSave(saved.error(), path);
        return;
    }
    // Set before popPage(), since the page asks backButtonResult() for the route's result during
    // the pop.
    setPopWithResult();
    popPage();
}

void BasePageState::initBasePageState(PageElement* element) {
    qCDebug(lcPages).noquote() << "初始化()--" << typeName() << "mounted" << m_mounted
                               << static_cast<const void*>(this);
    m_element = element;
    // Set before the hooks, which may ask for a rebuild or a warning.
    m_mounted = true;
    if (m_element) {
        m_element->onPageShow();
    }
    onPageStart();
}

void BasePageState::disposeBasePageState() {
    qCDebug(lcPages).noquote() << "销毁dispose()--" << typeName();
    if (m_element) {
        // Called while still mounted, so the hook can still use the requests cleared below.
        m_element->onPageClose();
    }
    m_mounted = false;
    m_element = nullptr;
    m_rebuildRequest = nullptr;
    m_popRequest = nullptr;
    m_warningToastRequest = nullptr;
}

void BasePageState::markNeedsBuild() {
    if (m_mounted && m_rebuildRequest) {
        m_rebuildRequest();
    }
}

TimerId BasePageState::after(int delayMs, std::function<void()> step) {
    return m_context.scheduler().after(delayMs, m_lifetime.context(), std::move(step));
}

void BasePageState::cancel(TimerId id) {
    m_context.scheduler().cancel(id);
}

}  // namespace kelto

#pragma once

#include "runtime/Expected.h"
#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace kelto {

// What a host tells the page it shows or leaves (the page element's hooks).
class PageElement {
public:
    virtual ~PageElement() = default;
    virtual void onPageShow() = 0;
    virtual void onPageClose() = 0;
};

// The base of every page's state: the plain class that holds a page's rules.
// Tests drive it without widgets; the page widget reads it and forwards input.
// A state is mounted from initBasePageState to disposeBasePageState; the
// widget that owns it asks for a rebuild through setRebuildRequest.
class BasePageState {
public:
    explicit BasePageState(ThreadContext& context);
    BasePageState(const BasePageState&) = delete;
    BasePageState& operator=(const BasePageState&) = delete;
    virtual ~BasePageState();

    // The name of the state's class in the debug log.
    virtual QString typeName() const;
    // The thread the state was made on; its page builds its widgets with it.
    ThreadContext& context() const { return m_context; }

    bool isShowBack() const { return m_isShowBack; }
    bool popWithResult() const { return m_popWithResult; }
    bool refreshFlag() const { return m_refreshFlag; }
    const QVariant& pageResult() const { return m_pageResult; }
    void setPageResult(const QVariant& result) { m_pageResult = result; }

    void showBackButton(bool popWithResult);
    void setPopWithResult();
    // What the back button completes the route with: nothing without
    // popWithResult; true when it is set and there is no pageResult; else
    // the pageResult.
    std::optional<QVariant> backButtonResult() const;
    // Rebuilds the page; does nothing once the state is no longer mounted.
    void refreshPage();
    // Completes the page's route with backButtonResult, as the back button
    // does (an editor's Save); nothing while no widget has set up the pop.
    void popPage();
    void setPopRequest(std::function<void()> request) { m_popRequest = std::move(request); }

    // A save the user asked for did not reach the disk at path: logged, and
    // the page warns that the file was not written. The caller leaves the
    // page as it was, so the user's work is still there.
    void reportFailedSave(const Error& error, const QString& path);
    // An editor's Save: the route completes with true once the save reached
    // the disk at path; else reportFailedSave and the editor stays open.
    void popIfSaved(const Expected<void>& saved, const QString& path);
    // A warning toast with text, while the page is mounted.
    void showWarning(const QString& text);
    // How the widget shows a warning toast with a text.
    void setWarningToastRequest(std::function<void(const QString& text)> request) {
        m_warningToastRequest = std::move(request);
    }

    // The page element's hooks land here; a page's own rules override them.
    virtual void onPageShow() {}
    virtual void onPageClose() {}
    // Runs once at the end of initBasePageState, before the first build.
    virtual void onPageStart() {}

    // Start and end of the state, run by its widget. element is null when
    // the widget is no page element: then neither hook is called.
    void initBasePageState(PageElement* element);
    void disposeBasePageState();
    bool isMounted() const { return m_mounted; }

    void setRebuildRequest(std::function<void()> request) { m_rebuildRequest = std::move(request); }

protected:
    // A change the page shows: applies it and asks for one (coalesced) rebuild.
    template <class Change>
    void setState(Change&& change) {
        std::forward<Change>(change)();
        markNeedsBuild();
    }
    void markNeedsBuild();

    // A delayed step of the page. It is bound to the state, so it never runs
    // once the page (which owns the state) is gone.
    TimerId after(int delayMs, std::function<void()> step);
    void cancel(TimerId id);

private:
    ThreadContext& m_context;
    Lifetime m_lifetime;
    PageElement* m_element = nullptr;
    std::function<void()> m_rebuildRequest;
    std::function<void()> m_popRequest;
    std::function<void(const QString&)> m_warningToastRequest;
    bool m_mounted = false;

    bool m_isShowBack = false;
    bool m_popWithResult = false;
    bool m_refreshFlag = true;
    QVariant m_pageResult;
};

}  // namespace kelto

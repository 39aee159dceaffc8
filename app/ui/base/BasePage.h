#pragma once

#include "ui/base/BasePageState.h"
#include "ui/base/PageStateHost.h"
#include "ui/base/UiContext.h"

#include <QWidget>

#include <memory>
#include <utility>

namespace kelto {

class LightStateOverlay;
class QvImageView;

// The base of every page widget: a thin widget over its state. It owns the
// state, starts it when made (create) and ends it when destroyed, refreshes
// whenever the state or AppState asks (one coalesced zero-delay call that
// updates the widgets in place), and above the page's own content shows the
// light-state overlay (for a LightPageState) and the back button.
//
// A subclass builds its widgets inside content() in its constructor and
// updates them from the state in updatePage(). Make pages with create(), so
// that the first build sees the whole subclass.
class BasePage : public QWidget, public PageElement {
    Q_OBJECT

public:
    ~BasePage() override;

    template <class Page, class... Args>
    static Page* create(Args&&... args) {
        Page* page = new Page(std::forward<Args>(args)...);
        static_cast<BasePage*>(page)->mount();
        return page;
    }

    // The hooks of the hosts; the page's rules for them live in its state.
    void onPageShow() final;
    void onPageClose() final;

    BasePageState& pageState() const { return m_host.state(); }
    // What the page's widgets are built with: its state's thread.
    UiContext ui() const { return UiContext(pageState().context()); }
    bool hasLightOverlay() const { return m_overlay != nullptr; }

    // Updates the widgets from the state once the current event is done;
    // several calls before then give one update.
    void refresh() { m_host.refresh(); }
    bool isRefreshPending() const { return m_host.isRefreshPending(); }

    // The back button: completes this page's route on the nearest navigator
    // with the state's backButtonResult.
    void popPage();

protected:
    explicit BasePage(std::unique_ptr<BasePageState> state, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    virtual void updatePage() {}
    // After the state's own hook, for the hosts' calls between mount and
    // destruction: a page that holds pages passes the hook on.
    virtual void passPageShow() {}
    virtual void passPageClose() {}

    void resizeEvent(QResizeEvent* event) override;

private:
    void mount();
    void rebuild();
    void layOutLayers();

    PageStateHost m_host;
    QWidget* m_content;
    LightStateOverlay* m_overlay = nullptr;
    QvImageView* m_backButton = nullptr;
    bool m_passesHooks = false;
};

// A page with its own state class.
template <class State>
class StatefulPage : public BasePage {
public:
    State& state() const { return static_cast<State&>(pageState()); }

protected:
    explicit StatefulPage(std::unique_ptr<State> state, QWidget* parent = nullptr)
        : BasePage(std::move(state), parent) {}
};

}  // namespace kelto

#pragma once

#include "runtime/ThreadContext.h"

namespace kelto {

class DialogManager;
class LayoutScaling;
class PictureCache;
class TextSizes;

// What a widget draws and lays itself out with: the GUI thread's text sizes,
// layout scaling, picture cache, dialogs and time. A widget takes it in its
// constructor and keeps it (a page passes its own, BasePage::ui()), so that
// its paint and layout code never reach for the calling thread's context.
// It holds a reference: the thread context it was made from outlives it.
class UiContext {
public:
    explicit UiContext(ThreadContext& thread) : m_thread(thread) {}

    TextSizes& textSizes() const;
    LayoutScaling& layout() const;
    PictureCache& pictures() const;
    DialogManager& dialogs() const;
    // What a dialog's close and cancel buttons do: every open dialog closes.
    void dismissDialogs() const;
    Scheduler& scheduler() const { return m_thread.scheduler(); }
    const MonotonicClock& clock() const { return m_thread.clock(); }

private:
    ThreadContext& m_thread;
};

}  // namespace kelto

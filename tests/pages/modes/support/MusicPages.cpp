/*
 * Drives the music page and music editor states without widgets. Each constructor sets its
 * callbacks before initBasePageState, so nothing the state asks for while starting goes
 * unrecorded, and each destructor ends the state while the recording members still exist.
 */
#include "MusicPages.h"

namespace kelto::test {

OpenedMusicPage::OpenedMusicPage() : state(ThreadContext::current()) {
    state.setListOperations({[this] { ++animations; },
                             [this](int index) { removedItems.push_back(index); },
                             [this] { ++reloads; }});
    state.setEditorPusher(
        [this](const QVariantMap& arguments, MusicPageState::RouteResult onResult) {
            pushedArguments.push_back(arguments);
            pendingResult = std::move(onResult);
        });
    state.initBasePageState(this);
    state.onPageShow();
}

OpenedMusicPage::~OpenedMusicPage() {
    state.disposeBasePageState();
}

void OpenedMusicPage::completeEditor(const std::optional<QVariant>& result) {
    // Moved out and cleared before the call, so a second completion does nothing and a callback
    // that pushes another editor keeps its new pending result.
    MusicPageState::RouteResult onResult = std::move(pendingResult);
    pendingResult = nullptr;
    if (onResult) {
        onResult(result);
    }
}

OpenedMusicEditor::OpenedMusicEditor(QVariantMap arguments)
    : state(std::move(arguments), ThreadContext::current()) {
    state.setPopRequest([this] { popped = state.backButtonResult(); });
    state.initBasePageState(this);
}

OpenedMusicEditor::~OpenedMusicEditor() {
    state.disposeBasePageState();
}

}  // namespace kelto::test

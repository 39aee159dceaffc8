/*
 * Runs the scene page state with this object as its page element. Editor routes are recorded
 * instead of opened, and completeEditor later plays the editor's return.
 */
#include "ScenePages.h"

namespace kelto::test {

OpenedScenePage::OpenedScenePage() : state(ThreadContext::current()) {
    state.setEditorPusher(
        [this](const QVariantMap& arguments, SceneColorPageState::RouteResult onResult) {
            pushedArguments.push_back(arguments);
            pendingResult = std::move(onResult);
        });
    state.initBasePageState(this);
    state.onPageShow();
}

OpenedScenePage::~OpenedScenePage() {
    state.disposeBasePageState();
}

void OpenedScenePage::completeEditor(const std::optional<QVariant>& result) {
    // Cleared before the call, so each push is answered at most once.
    SceneColorPageState::RouteResult onResult = std::move(pendingResult);
    pendingResult = nullptr;
    if (onResult) {
        onResult(result);
    }
}

}  // namespace kelto::test

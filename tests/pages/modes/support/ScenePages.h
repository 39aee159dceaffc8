#pragma once

#include "pages/modes/ColorCardDiyPageState.h"
#include "pages/modes/EffectDiyPageState.h"
#include "pages/modes/SceneColorPageState.h"

#include <optional>
#include <vector>

namespace kelto::test {

// The scene page's state made as its tab's navigator makes it: mounted
// (shown once, then started) and shown once more. It records the editor
// routes it pushes.
class OpenedScenePage final : public PageElement {
public:
    OpenedScenePage();
    ~OpenedScenePage() override;
    OpenedScenePage(const OpenedScenePage&) = delete;
    OpenedScenePage& operator=(const OpenedScenePage&) = delete;

    void onPageShow() override { state.onPageShow(); }
    void onPageClose() override { state.onPageClose(); }

    // The editor route pushed last, popped with result.
    void completeEditor(const std::optional<QVariant>& result);

    SceneColorPageState state;
    std::vector<QVariantMap> pushedArguments;
    SceneColorPageState::RouteResult pendingResult;
};

// An editor's state started on route arguments; its pop (Save, back)
// records the result it pops with.
template <class State>
class OpenedEditor final : public PageElement {
public:
    explicit OpenedEditor(QVariantMap arguments)
        : state(std::move(arguments), ThreadContext::current()) {
        state.setPopRequest([this] { popped = state.backButtonResult(); });
        state.initBasePageState(this);
    }
    ~OpenedEditor() override { state.disposeBasePageState(); }
    OpenedEditor(const OpenedEditor&) = delete;
    OpenedEditor& operator=(const OpenedEditor&) = delete;

    void onPageShow() override { state.onPageShow(); }
    void onPageClose() override { state.onPageClose(); }
    // The back button: pops with what the state's back result is.
    void back() { popped = state.backButtonResult(); }

    State state;
    std::optional<std::optional<QVariant>> popped;  // outer: popped at all
};

using OpenedSceneEditor = OpenedEditor<SceneDiyPageState>;
using OpenedColorCardEditor = OpenedEditor<ColorCardDiyPageState>;

}  // namespace kelto::test

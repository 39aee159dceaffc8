#pragma once

#include "pages/modes/EffectDiyPageState.h"
#include "pages/modes/MusicPageState.h"

#include <optional>
#include <vector>

namespace kelto::test {

// The music page's state made as its tab's navigator makes it: mounted
// (shown once, then started) and shown once more. It records what it asks
// of its grid and the editor routes it pushes.
class OpenedMusicPage final : public PageElement {
public:
    OpenedMusicPage();
    ~OpenedMusicPage() override;
    OpenedMusicPage(const OpenedMusicPage&) = delete;
    OpenedMusicPage& operator=(const OpenedMusicPage&) = delete;

    void onPageShow() override { state.onPageShow(); }
    void onPageClose() override { state.onPageClose(); }

    // The editor route pushed last, popped with result.
    void completeEditor(const std::optional<QVariant>& result);

    MusicPageState state;
    std::vector<int> removedItems;
    int reloads = 0;
    int animations = 0;
    std::vector<QVariantMap> pushedArguments;
    MusicPageState::RouteResult pendingResult;
};

// The editor's state started on route arguments; its pop (Save, back)
// records the result it pops with.
class OpenedMusicEditor final : public PageElement {
public:
    explicit OpenedMusicEditor(QVariantMap arguments);
    ~OpenedMusicEditor() override;
    OpenedMusicEditor(const OpenedMusicEditor&) = delete;
    OpenedMusicEditor& operator=(const OpenedMusicEditor&) = delete;

    void onPageShow() override { state.onPageShow(); }
    void onPageClose() override { state.onPageClose(); }
    // The back button: pops with what the state's back result is.
    void back() { popped = state.backButtonResult(); }

    MusicDiyPageState state;
    std::optional<std::optional<QVariant>> popped;  // outer: popped at all
};

}  // namespace kelto::test

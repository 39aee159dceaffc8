/*
 * Turns presses and releases into the results of registered combinations. Each new press, and the
 * release of a mouse button, triggers one search over the combinations against the keys held at
 * that moment. A match is queued, and takeResult hands the queue out oldest first. Replacing the
 * combinations leaves held keys and queued results alone; resetInput does the reverse.
 */
#include "platform/keylistener/KeyCombinationMatcher.h"

#include <algorithm>

namespace kelto {

namespace {

std::optional<int> upCodeOf(int buttonDown) {
    if (buttonDown == kLeftButtonDown) {
        return kLeftButtonUp;
    }
    if (buttonDown == kRightButtonDown) {
        return kRightButtonUp;
    }
    return std::nullopt;
}

}  // namespace

// Sorting serves the binary search in recognise, and dropping duplicates keeps the size comparison
// fair: {65, 17, 65} becomes {17, 65} and counts as two keys.
void KeyCombinationMatcher::setCombinations(std::vector<KeyCombination> combinations) {
    m_combinations.clear();
    m_combinations.reserve(combinations.size());
    for (KeyCombination& combination : combinations) {
        std::vector<int> keys(combination.keys.begin(), combination.keys.end());
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        m_combinations.push_back({std::move(keys), combination.result});
    }
}

bool KeyCombinationMatcher::isHeld(int code) const {
    return std::any_of(m_held.begin(), m_held.end(),
                       [code](const HeldKey& held) { return held.code == code; });
}

void KeyCombinationMatcher::press(int code) {
    for (HeldKey& held : m_held) {
        if (held.code == code) {
            ++held.count;  // the code was down already: nothing new is pressed
            return;
        }
    }
    // Added before the search, so that the trigger itself counts as held.
    m_held.push_back({code, 1});
    recognise(code, std::nullopt);
}

void KeyCombinationMatcher::release(int code) {
    const auto it = std::find_if(m_held.begin(), m_held.end(),
                                 [code](const HeldKey& held) { return held.code == code; });
    if (it == m_held.end()) {
        return;  // went down before the listener started
    }
    if (--it->count > 0) {
        return;
    }
    // Removed before the search: the up code is passed as transient because it is never held, and
    // a combination with both -10 and -12 does not match on this release.
    m_held.erase(it);
    if (const std::optional<int> up = upCodeOf(code)) {
        recognise(*up, up);
    }
}

void KeyCombinationMatcher::resetInput() {
    m_held.clear();
    m_pending.clear();
}

std::optional<int> KeyCombinationMatcher::takeResult() {
    if (m_pending.empty()) {
        return std::nullopt;
    }
    const int result = m_pending.front();
    m_pending.pop_front();
    return result;
}

void KeyCombinationMatcher::recognise(int trigger, std::optional<int> transient) {
    const Combination* best = nullptr;
    for (const Combination& combination : m_combinations) {
        if (!std::binary_search(combination.keys.begin(), combination.keys.end(), trigger)) {
            continue;  // an empty combination never matches
        }
        const bool allDown = std::all_of(combination.keys.begin(), combination.keys.end(),
                                         [&](int key) { return key == transient || isHeld(key); });
        // The strict comparison keeps the first registered among equals. With 17 held and 65
        // pressed, {17, 65} beats {65}.
        if (allDown && (best == nullptr || combination.keys.size() > best->keys.size())) {
            best = &combination;
        }
    }
    if (best == nullptr || best->result < 0) {
        return;  // a negative result could not be told from "nothing pressed"
    }
    // With 8 results waiting, the oldest gives way to the new one.
    if (m_pending.size() == kMaxPendingResults) {
        m_pending.pop_front();
    }
    m_pending.push_back(best->result);
}

}  // namespace kelto

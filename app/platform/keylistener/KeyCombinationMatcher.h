#pragma once

#include "platform/keylistener/KeyListener.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace kelto {

// The recognition rule of KeyListener over a stream of key and button
// transitions in virtual-key codes. Not thread-safe: the listeners hold it
// behind their lock.
class KeyCombinationMatcher {
public:
    // Results not yet taken beyond this many drop the oldest.
    static constexpr std::size_t kMaxPendingResults = 8;

    void setCombinations(std::vector<KeyCombination> combinations);
    std::size_t combinationCount() const { return m_combinations.size(); }

    // A real transition of one physical key or button (the caller filters
    // auto-repeat). Two physical keys with one code (both Shift keys) count
    // as held until both are up. Releasing a mouse button also recognises
    // its "up" code.
    void press(int code);
    void release(int code);
    // Forgets held keys and unread results.
    void resetInput();

    std::optional<int> takeResult();

private:
    struct Combination {
        std::vector<int> keys;  // sorted, unique
        int result = 0;
    };
    struct HeldKey {
        int code = 0;
        int count = 0;
    };

    bool isHeld(int code) const;
    void recognise(int trigger, std::optional<int> transient);

    std::vector<Combination> m_combinations;
    std::vector<HeldKey> m_held;
    std::deque<int> m_pending;
};

}  // namespace kelto

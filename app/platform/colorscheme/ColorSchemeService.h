#pragma once

#include <functional>

namespace kelto {

enum class ColorScheme { noPreference, dark, light };

// The desktop's light or dark preference for application windows.
class ColorSchemeService {
public:
    using Callback = std::function<void(ColorScheme)>;

    virtual ~ColorSchemeService() = default;
    virtual ColorScheme colorScheme() = 0;
    // onChange runs on the calling thread whenever the desktop switches, and
    // once with the preference of now when it is known (never before watch
    // returns, so the caller's start waits for nothing).
    virtual void watch(Callback onChange) = 0;
};

}  // namespace kelto

#pragma once

#include "platform/colorscheme/ColorSchemeService.h"

namespace kelto {

// For tests: answers the scheme it holds; change() plays a desktop switch.
class FakeColorSchemeService final : public ColorSchemeService {
public:
    ColorScheme colorScheme() override { return scheme; }
    void watch(Callback onChange) override { m_onChange = std::move(onChange); }
    void change(ColorScheme next) {
        scheme = next;
        if (m_onChange) {
            m_onChange(next);
        }
    }

    ColorScheme scheme = ColorScheme::noPreference;

private:
    Callback m_onChange;
};

}  // namespace kelto

#pragma once

#include <QLatin1StringView>

namespace kelto {

// Identity of the linked group and of every message meant for it.
inline constexpr QLatin1StringView kLinkageIdentityId{"999999-linkName"};
// No product: the default selection and the default of every identity field.
inline constexpr QLatin1StringView kNoProductIdentityId{"---"};

}  // namespace kelto

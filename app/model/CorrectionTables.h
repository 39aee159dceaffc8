#pragma once

#include <array>
#include <memory>

namespace kelto {

// Output value for every channel value 0..255.
using CorrectionTable = std::array<int, 256>;

// The default colour-correction tables, computed once and shared read-only by
// every model (red and green use the same table).
const std::shared_ptr<const CorrectionTable>& redGreenCorrectionTable();
const std::shared_ptr<const CorrectionTable>& blueCorrectionTable();

}  // namespace kelto

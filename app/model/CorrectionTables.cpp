/*
 * Builds the two default correction curves by one formula and hands out references to shared,
 * read-only tables. Each table is built on the first call of its accessor and lives until the
 * program ends.
 */
#include "model/CorrectionTables.h"

#include <cmath>
#include <initializer_list>

namespace kelto {

namespace {

constexpr double kGamma = 1.665;
constexpr double kRedGreenPeak = 178.5;
constexpr double kBluePeak = 191.0;

// A gamma curve scaled to peak, rounded halves up, with the entries the
// products were calibrated to moved by adjust.
std::shared_ptr<const CorrectionTable> buildTable(double peak, std::initializer_list<int> adjusted,
                                                  int adjust) {
    auto table = std::make_shared<CorrectionTable>();
    for (int v = 0; v < 256; ++v) {
        (*table)[static_cast<std::size_t>(v)] =
            static_cast<int>(std::floor(peak * std::pow(v / 255.0, kGamma) + 0.5));
    }
    // Applied after rounding, so each listed entry moves by exactly one step; an index listed
    // twice would move twice.
    for (int v : adjusted) {
        (*table)[static_cast<std::size_t>(v)] += adjust;
    }
    return table;
}

}  // namespace

const std::shared_ptr<const CorrectionTable>& redGreenCorrectionTable() {
    // A function-local static is initialised once even when several threads make the first call.
    static const std::shared_ptr<const CorrectionTable> table =
        buildTable(kRedGreenPeak, {28, 38, 41, 83, 90, 141, 146, 187, 232}, -1);
    return table;
}

const std::shared_ptr<const CorrectionTable>& blueCorrectionTable() {
    static const std::shared_ptr<const CorrectionTable> table = buildTable(
        kBluePeak, {146, 154, 166, 199, 200, 212, 220, 227, 233, 239, 244, 248, 252}, +1);
    return table;
}

}  // namespace kelto

#pragma once

#include "model/ProductModel.h"
#include "ui/Style.h"

#include <QRgb>
#include <QString>

namespace kelto {

class ColorPageHelper;

// The select-all buttons' fills.
inline constexpr QRgb kSelectAllOnColor = style::kAccent;
inline constexpr QRgb kSelectAllOffColor = style::kInactive;

// The product's stored colour mode (single colour or colour card) copied
// onto it; the first view a page controller builds then applies that mode
// once. Returns product (none stays none).
BaseProductModel* loadColorCardChoice(ColorPageHelper& helper, BaseProductModel* product);

// The product back in single-colour mode with its own auto-saved colours,
// sent ungated: a wired product its cells, a sub-device (and each
// sub-device of a manager) its LEDs, the linked group each member's. A
// sub-device never saved takes the picker's colour.
void applySingleColor(ColorPageHelper& helper, BaseProductModel& product);

// The switch between single colour (true) and colour card: stored at once
// in colorCardProductConfig.json. Returns what to tell the user when that
// file was not written (the mode stays switched); empty otherwise.
[[nodiscard]] QString switchColorMode(ColorPageHelper& helper, BaseProductModel& product,
                                      bool isSingleColor);

}  // namespace kelto

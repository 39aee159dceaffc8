#pragma once

#include "ui/base/BaseAlertDialog.h"

#include <QFrame>
#include <QLabel>
#include <QString>

#include <vector>

namespace kelto {

// The parts of the help cards (a question, its answer and the ways out, each
// with its pictures) on the white dialog card, 800 design units wide.

// A translation's text in dark ink at the body size, wrapped.
QLabel* helpCardText(const UiContext& ui, const QString& key, bool bold);
// A thin line between the card's sections.
QFrame* helpCardDivider();
// A blue dot, the text (750 design units wide) and, under it, its pictures
// side by side, 150 high, each as wide as its own shape asks.
QWidget* helpCardSolutionRow(const UiContext& ui, const QString& key,
                             const std::vector<QString>& pictures);
// The card around content: no title, small gaps, the side paddings that keep
// the 750-unit texts inside; the caller adds the buttons. A card with fewer
// rows passes a smaller height (design units).
AlertDialogOptions helpCardOptions(QWidget* content, double designHeight = 1010);

}  // namespace kelto

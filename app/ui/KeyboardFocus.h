#pragma once

#include <vector>

class QWidget;

namespace kelto {

// Keyboard use of the pages: Tab walks the controls in reading order and
// the arrows move within a group of controls.

// The controls under root that Tab reaches, in reading order: the children
// of each widget in rows from the top (a child that starts above the middle
// of the row's first one joins that row; of two that start together the
// shorter leads), each row from the left, and each container's controls
// together, the container placed where they stand (a background without a
// control takes no part). Hidden and disabled widgets, and the scroll areas
// around lists, are passed over.
std::vector<QWidget*> keyboardFocusOrder(QWidget* root);

// The control after (before) current in that order, wrapping round; current
// may be outside it (none: the first or last). None when root holds no
// control.
QWidget* nextKeyboardFocus(QWidget* root, QWidget* current, bool forward);

// Tab within root: the focus goes to the next (previous) control. A move
// that follows a control just hidden (a click opened another page) is not
// the keyboard's, and the control it lands on shows no ring. false when
// root holds no control.
bool moveKeyboardFocus(QWidget* root, bool forward);

// Marks a layer laid over its parent's other children (a dialog's barrier,
// the layer over a page whose light is off): while it is shown, Tab and the
// arrows reach nothing beneath it, only it and what lies above it.
void setCoversSiblings(QWidget* layer);

// Arrow keys within a group (the controls that share a parent): the nearest
// reachable sibling in the arrow's direction (Qt::Key_Left, _Right, _Up,
// _Down), or none. A row has no neighbour up or down, a column none to
// the side.
QWidget* arrowNeighbour(QWidget* from, int key);

}  // namespace kelto

#pragma once

#include "runtime/ThreadContext.h"

#include <QString>

class QWidget;

namespace kelto {

// Where the named widgets are, for a test that drives the program from
// outside: while KELTO_WIDGET_MAP names a file, every visible widget of the
// window with an objectName is written there as "name, x, y, width, height,
// accessible name" (tab-separated, window pixels; the accessible name tells
// what a painted widget says, empty for most), five times a second, and
// last the same line after "@focus" for the widget that has the keyboard
// focus. Nothing is written without it.
void startWidgetMap(ThreadContext& context, QWidget* root);

// The lines of the map for root's window.
QString widgetMapOf(const QWidget* root);

}  // namespace kelto

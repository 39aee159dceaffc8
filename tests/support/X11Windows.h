#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>

namespace kelto::test {

// Top-level windows of the X display (the test display unless one is given),
// through xdotool and xwininfo.
QString xdotool(const QStringList& arguments, const QByteArray& display = {});
// The visible top-level window of a process, once there is one ("" after
// the timeout).
QString visibleWindowOf(qint64 pid, int timeoutMs = 10000, const QByteArray& display = {});
// The window's place on the screen; an invalid rect when it is unknown.
QRect geometryOf(const QString& window, const QByteArray& display = {});
// Asks the window to close as a window manager's close button does
// (WM_DELETE_WINDOW); false when the request could not be sent.
bool askWindowToClose(const QString& window, const QByteArray& display = {});

}  // namespace kelto::test

#include "X11Windows.h"

#include "KeltoProcess.h"

#include <QRegularExpression>
#include <QTest>

namespace kelto::test {

namespace {

int fieldOf(const QString& text, const QString& name) {
    const QRegularExpression pattern(name + QStringLiteral(":\\s+(-?\\d+)"));
    const auto match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}  // namespace

QString xdotool(const QStringList& arguments, const QByteArray& display) {
    return runCommand(QStringLiteral("xdotool"), arguments, 10000, display).trimmed();
}

QString visibleWindowOf(qint64 pid, int timeoutMs, const QByteArray& display) {
    QString window;
    [[maybe_unused]] const bool found = QTest::qWaitFor(
        [&]() {
            window = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--pid"), QString::number(pid)},
                             display)
                         .section(u'\n', 0, 0);
            return !window.isEmpty();
        },
        timeoutMs);
    return window;
}

QRect geometryOf(const QString& window, const QByteArray& display) {
    const QString info =
        runCommand(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, 10000, display);
    const int width = fieldOf(info, QStringLiteral("Width"));
    const int height = fieldOf(info, QStringLiteral("Height"));
    if (width <= 0 || height <= 0) {
        return {};
    }
    return {fieldOf(info, QStringLiteral("Absolute upper-left X")),
            fieldOf(info, QStringLiteral("Absolute upper-left Y")), width, height};
}

}  // namespace kelto::test

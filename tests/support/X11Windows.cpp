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

void dragInWindow(const QString& window, QPoint from, QPoint to, const QByteArray& display) {
    const auto moveTo = [&](QPoint point) {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                 QString::number(point.x()), QString::number(point.y())},
                display);
        QTest::qWait(15);  // the motion reaches the program before the next
    };
    moveTo(from);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}, display);
    QTest::qWait(50);
    constexpr int kSteps = 12;
    for (int step = 1; step <= kSteps; ++step) {
        moveTo(from + (to - from) * step / kSteps);
    }
    // A drag target answers a position a moment after it gets it.
    moveTo(to + QPoint(1, 0));
    moveTo(to);
    QTest::qWait(100);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}, display);
    QTest::qWait(50);
}

}  // namespace kelto::test

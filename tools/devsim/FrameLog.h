#pragma once

// The simulator's log for people: one line per received frame with its time,
// the command by name and what it asks for. A colour frame shows its LED
// count and its first colours as runs of equal RGB values (a wireless
// manager's, per sub-device block); a frame equal to the one before it is
// named a repeat instead of being spelled out again.
//
//   1520 ms  colour  42 LEDs: 12 x (255,0,0), 30 x (0,0,255)
//   1560 ms  colour  repeat of the frame before (2nd)
//   2300 ms  change area: sub-device 2 to area 5, MAC 12-34-00-FF-07-09

#include <QByteArray>
#include <QString>

#include <optional>

namespace kelto::devsim {

// How a colour frame's payload reads: the colours of a wired product
// (00 then R G B per LED) or a wireless manager's per-sub-device blocks.
// automatic: blocks when the byte after the length is not 00.
enum class ColourLayout { wired, wirelessManager, automatic };

class FrameLog {
public:
    explicit FrameLog(ColourLayout layout) : m_layout(layout) {}

    // The line of a whole frame received at atMs; it remembers the frame to
    // name the next one a repeat.
    QString line(const QByteArray& frame, qint64 atMs);

    // A line of the raw log ("<ms> AA 55 01 ...", as `devsim --raw` writes)
    // as its readable line; none for a line that holds no frame.
    std::optional<QString> decodeRawLine(const QByteArray& rawLine);

    // What the frame asks for, without time or repeat note.
    static QString describe(const QByteArray& frame, ColourLayout layout);

    // Colours shown in full before the rest of a frame is cut off.
    static constexpr int kShownRuns = 4;

private:
    ColourLayout m_layout;
    QByteArray m_previous;
    int m_repeats = 0;
};

}  // namespace kelto::devsim

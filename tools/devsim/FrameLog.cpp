/*
 * Turns received frames into readable log lines. line() adds the time and folds repeats, and
 * decodeRawLine() parses a logged line back into bytes and hands them to line(), so both ways in
 * share one repeat memory. describe() does the wording without touching that memory: it checks the
 * envelope first, then picks a text by command and payload length, and falls back to a hex dump
 * when the two don't fit. The helpers index straight into the frame, so they rely on describe()
 * having checked sizes before it calls them.
 */
#include "FrameLog.h"

#include "DeviceSimulator.h"
#include "SimFrames.h"

#include <QStringList>

#include <cctype>
#include <span>

namespace kelto::devsim {

namespace {

// Caps the hex dumps of malformed frames and unrecognised payloads: of 20 bytes, the first 16 are
// shown, followed by " ...".
constexpr int kShownStrayBytes = 16;

// The cast matters where char is signed: 0xAA would otherwise read as -86 and fail the header
// comparison. The caller must keep i inside the array.
std::uint8_t byteAt(const QByteArray& bytes, qsizetype i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

QString hexOf(const QByteArray& bytes, qsizetype limit) {
    QString text = QString::fromLatin1(bytes.left(limit).toHex(' ').toUpper());
    if (bytes.size() > limit) {
        text += QStringLiteral(" ...");
    }
    return text;
}

// Takes the six bytes from at onwards; mid() would silently return fewer near the end, so
// describe() checks the payload length before calling this.
QString macAt(const QByteArray& frame, qsizetype at) {
    return QString::fromLatin1(frame.mid(at, 6).toHex('-').toUpper());
}

// Equal neighbours as one run: "12 x (255,0,0), (0,0,255)", the first
// kShownRuns runs and a count of the LEDs left.
QString colourRuns(std::span<const Rgb> colours) {
    QStringList runs;
    std::size_t i = 0;
    // i moves on by whole runs, so when the limit of runs stops the loop it stands at the first
    // LED not shown. Runs of 3, 1, 2, 4 and 10 LEDs stop at i = 10, and the text ends with "(10
    // more)".
    while (i < colours.size() && runs.size() < FrameLog::kShownRuns) {
        std::size_t end = i + 1;
        while (end < colours.size() && colours[end] == colours[i]) {
            ++end;
        }
        const Rgb& c = colours[i];
        const QString rgb = QStringLiteral("(%1,%2,%3)").arg(c[0]).arg(c[1]).arg(c[2]);
        runs.push_back(end - i == 1 ? rgb : QStringLiteral("%1 x %2").arg(end - i).arg(rgb));
        i = end;
    }
    QString text = runs.join(QStringLiteral(", "));
    if (i < colours.size()) {
        text += QStringLiteral(", ... (%1 more)").arg(colours.size() - i);
    }
    return text;
}

// Zero takes the plural too: "0 LEDs", "1 LED", "2 LEDs".
QString counted(std::size_t count, const QString& one) {
    return QStringLiteral("%1 %2%3").arg(count).arg(one).arg(count == 1 ? "" : "s");
}

QString ledCount(std::size_t count) {
    return counted(count, QStringLiteral("LED"));
}

// Needs a whole frame with at least one payload byte, since byte 5 is read without a check.
QString wiredColours(const QByteArray& frame) {
    const qsizetype payload = frame.size() - 7;
    // Reached only when the layout is set to wired: with the automatic layout, describe() sends a
    // non-zero byte 5 to managerColours().
    if (byteAt(frame, 5) != 0x00) {
        return QStringLiteral("colour, byte 5 is %1, not 00")
            .arg(byteAt(frame, 5), 2, 16, QLatin1Char('0'));
    }
    std::vector<Rgb> colours;
    colours.reserve(static_cast<std::size_t>((payload - 1) / 3));
    // Payload bytes start at 5 and colours at 6, so 5 + payload is the index of the trailer. With
    // a payload of 8 (00, two colours, one byte over), at = 6 and 9 are read, and at = 12 stops
    // because 15 > 13; the leftover byte is reported below.
    for (qsizetype at = 6; at + 3 <= 5 + payload; at += 3) {
        colours.push_back(Rgb{byteAt(frame, at), byteAt(frame, at + 1), byteAt(frame, at + 2)});
    }
    QString text = QStringLiteral("colour  ") + ledCount(colours.size());
    if (!colours.empty()) {
        text += QStringLiteral(": ") + colourRuns(colours);
    }
    if ((payload - 1) % 3 != 0) {
        text += QStringLiteral(" (and %1)")
                    .arg(counted(static_cast<std::size_t>((payload - 1) % 3),
                                 QStringLiteral("stray byte")));
    }
    return text;
}

QString managerColours(const QByteArray& frame) {
    // The time is not used here, so 0 stands in for it.
    const WirelessColourFrame blocks = readWirelessColourFrame(frame, 0);
    QStringList parts;
    for (const ColourBlock& block : blocks.blocks) {
        QString part = QStringLiteral("#%1 %2")
                           .arg(block.deviceIndex)
                           .arg(ledCount(static_cast<std::size_t>(block.ledCount)));
        if (!block.colours.empty()) {
            part += QStringLiteral(": ") + colourRuns(block.colours);
        }
        // A block can announce more LEDs than it carries colours for; both numbers are shown then,
        // for example "#2 30 LEDs: 12 x (255,0,0) (12 written)".
        if (static_cast<int>(block.colours.size()) < block.ledCount) {
            part += QStringLiteral(" (%1 written)").arg(block.colours.size());
        }
        parts.push_back(part);
    }
    // This count is the one the frame announces in byte 5, not the number of blocks listed after
    // it, so a difference between the two stays visible in the log.
    QString text =
        QStringLiteral("colour  ") + counted(byteAt(frame, 5), QStringLiteral("sub-device"));
    if (!parts.isEmpty()) {
        text += QStringLiteral(": ") + parts.join(QStringLiteral("; "));
    }
    if (!blocks.wellFormed) {
        text += QStringLiteral(" (blocks and length disagree)");
    }
    return text;
}

// The frame's envelope holds: header, a length that fits and the trailer.
bool isWhole(const QByteArray& frame) {
    // The size test has to come first, as it makes the fixed offsets after it valid. The length
    // field counts payload only and the envelope adds 7: a length of 00 08 requires a frame of
    // exactly 15 bytes.
    return frame.size() >= 7 && byteAt(frame, 0) == 0xAA && byteAt(frame, 1) == 0x55 &&
           (byteAt(frame, 3) << 8 | byteAt(frame, 4)) + 7 == frame.size() &&
           byteAt(frame, frame.size() - 2) == 0x0D && byteAt(frame, frame.size() - 1) == 0x0A;
}

QString commandName(int command) {
    switch (command) {
        case sim::kIdentify:
            return QStringLiteral("identify");
        case sim::kColour:
            return QStringLiteral("colour");
        case sim::kScan:
            return QStringLiteral("scan for sub-devices");
        case sim::kQueryDeviceList:
            return QStringLiteral("query the sub-device list");
        case sim::kChangeArea:
            return QStringLiteral("change area");
        case sim::kUnbind:
            return QStringLiteral("unbind");
        case sim::kQueryMac:
            return QStringLiteral("query MAC");
        case sim::kWin11Dl:
            return QStringLiteral("Dynamic Lighting");
        case sim::kLedNumber:
            return QStringLiteral("LED number");
        default:
            // Unnamed codes appear as two hex digits, so 0x2A gives "command 2a".
            return QStringLiteral("command %1").arg(command, 2, 16, QLatin1Char('0'));
    }
}

}  // namespace

// Each case returns only for a payload shape it recognises; any other shape breaks out of the
// switch to the hex dump at the end, so no field is read from a payload too short to hold it.
QString FrameLog::describe(const QByteArray& frame, ColourLayout layout) {
    if (!isWhole(frame)) {
        return QStringLiteral("malformed frame (%1 bytes): %2")
            .arg(frame.size())
            .arg(hexOf(frame, kShownStrayBytes));
    }
    const int command = byteAt(frame, 2);
    const qsizetype payload = frame.size() - 7;
    const auto at = [&frame](qsizetype i) { return static_cast<int>(byteAt(frame, i)); };
    switch (command) {
        case sim::kIdentify:
        case sim::kScan:
        case sim::kQueryDeviceList:
            if (payload == 0) {
                return commandName(command);
            }
            break;
        case sim::kColour:
            if (payload == 0) {
                break;
            }
            // An explicit layout decides by itself; only automatic looks at byte 5. The payload
            // was found non-empty above, so byte 5 is not yet the trailer.
            if (layout == ColourLayout::wirelessManager ||
                (layout == ColourLayout::automatic && at(5) != 0x00)) {
                return managerColours(frame);
            }
            return wiredColours(frame);
        case sim::kChangeArea:
            // One byte of index, one of area and six of MAC make 8, which puts the MAC at frame
            // offset 7.
            if (payload == 8) {
                return QStringLiteral("change area: sub-device %1 to area %2, MAC %3")
                    .arg(at(5))
                    .arg(at(6))
                    .arg(macAt(frame, 7));
            }
            break;
        case sim::kUnbind:
            // Byte 5 selects the form: 01 with six more bytes means all, while 00 is followed by
            // an index and a MAC, one byte longer. The six bytes of the first form are not
            // printed.
            if (payload == 7 && at(5) == 0x01) {
                return QStringLiteral("unbind all sub-devices");
            }
            if (payload == 8 && at(5) == 0x00) {
                return QStringLiteral("unbind sub-device %1, MAC %2")
                    .arg(at(6))
                    .arg(macAt(frame, 7));
            }
            break;
        case sim::kQueryMac:
            if (payload == 1) {
                return QStringLiteral("query MAC of sub-device %1").arg(at(5));
            }
            break;
        case sim::kWin11Dl:
            if (payload == 1 && (at(5) == 0x01 || at(5) == 0x02)) {
                return at(5) == 0x02 ? QStringLiteral("Dynamic Lighting on")
                                     : QStringLiteral("Dynamic Lighting off");
            }
            break;
        case sim::kLedNumber:
            if (payload == 2) {
                return QStringLiteral("LED number: sub-device %1 has %2")
                    .arg(at(5))
                    .arg(ledCount(static_cast<std::size_t>(at(6))));
            }
            break;
        default:
            break;
    }
    // An unknown command, or a known one with a payload it never has.
    return QStringLiteral("%1, %2 payload bytes: %3")
        .arg(commandName(command))
        .arg(payload)
        .arg(hexOf(frame.mid(5, payload), kShownStrayBytes));
}

QString FrameLog::line(const QByteArray& frame, qint64 atMs) {
    QString text;
    // Only the frame directly before counts: A, A, A logs A in full, then repeat 1 and repeat 2,
    // while A, B, A spells out all three. The empty test keeps the initial state from matching an
    // empty frame.
    if (!m_previous.isEmpty() && frame == m_previous) {
        ++m_repeats;
        // The whole-frame check guards the read of byte 2, because malformed frames are remembered
        // and repeated as well.
        text = QStringLiteral("%1  same as the frame before (repeat %2)")
                   .arg(isWhole(frame) ? commandName(byteAt(frame, 2))
                                       : QStringLiteral("malformed frame"))
                   .arg(m_repeats);
    } else {
        m_previous = frame;
        m_repeats = 0;
        text = describe(frame, m_layout);
    }
    // The time is padded to eight columns, so the texts line up up to 99999999 ms.
    return QStringLiteral("%1 ms  %2").arg(atMs, 8).arg(text);
}

// "1520 AA 55 00 00 00 0D 0A" splits at the first space into the time 1520 and the hex, and comes
// out as an identify line. A rejected line returns before line() is called, so it doesn't break a
// series of repeats.
std::optional<QString> FrameLog::decodeRawLine(const QByteArray& rawLine) {
    const QByteArray trimmed = rawLine.trimmed();
    const qsizetype space = trimmed.indexOf(' ');
    if (space <= 0) {
        return std::nullopt;
    }
    bool isTime = false;
    const qint64 atMs = trimmed.left(space).toLongLong(&isTime);
    const QByteArray hex = trimmed.mid(space + 1);
    // Only hex pairs and spaces: anything else is another kind of line.
    for (const char c : hex) {
        // isxdigit() is undefined for negative values other than EOF, hence the cast for bytes
        // above 0x7F.
        if (c != ' ' && !std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
    }
    if (!isTime || hex.isEmpty()) {
        return std::nullopt;
    }
    // fromHex() steps over the spaces. The envelope is not checked here; describe() reports a
    // broken one as malformed.
    return line(QByteArray::fromHex(hex), atMs);
}

}  // namespace kelto::devsim

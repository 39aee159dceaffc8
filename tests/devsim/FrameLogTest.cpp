/*
 * Checks how frames become readable log text, at three levels. FrameLog::describe words a single
 * frame from its bytes and a colour layout, with no memory of earlier ones. FrameLog::line adds
 * the time and compares with the previous frame, so the order of its calls decides the result. The
 * last test runs the devsim program with --decode on a raw log, which needs the executable to be
 * in the same directory as the test binary.
 */
#include "FrameLog.h"
#include "SimFrames.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelto {
namespace {

using devsim::ColourLayout;
using devsim::FrameLog;
namespace sim = devsim::sim;

// With an empty payload the result is still a frame of 7 bytes: the head with a zero length, and
// the trailer.
QByteArray frameOf(int command, std::vector<std::uint8_t> payload) {
    return sim::encode(command, payload);
}

// Ten LEDs in six runs: the first four are shown, the other LEDs counted.
std::vector<std::uint8_t> tenLedsInSixRuns() {
    // The leading 0 belongs to the wired layout; three bytes per LED follow, 31 bytes in all. The
    // run lengths are 2, 1, 3, 1, 1 and 2, so cutting after four runs leaves 1 + 2 = 3 LEDs for
    // the "3 more".
    std::vector<std::uint8_t> payload{0x00};
    const std::vector<std::array<std::uint8_t, 3>> leds = {
        {1, 1, 1}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {3, 3, 3},
        {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}, {6, 6, 6}};
    for (const auto& led : leds) {
        payload.insert(payload.end(), led.begin(), led.end());
    }
    return payload;
}

TEST(FrameLogTest, EachCommandReadsAsWhatItAsks) {
    struct Case {
        const char* name;
        QByteArray frame;
        // Decides how a colour payload is read: as one strip or as blocks per sub-device. With
        // automatic the first payload byte decides, 0 for a strip and a block count otherwise.
        ColourLayout layout;
        const char* expected;
    };
    QByteArray badTrailer = frameOf(sim::kIdentify, {});
    // Only the last byte changes, from 0A to 0B, so the trailer alone makes this frame malformed.
    badTrailer[badTrailer.size() - 1] = 0x0B;
    // Incomplete input is described, not dropped. In {0, 9, 9, 9, 7} four bytes follow the 0,
    // which makes one LED and one stray byte. In {2, 2, 3, 1, 2, 3, 5, 4} sub-device 2 announces 3
    // LEDs but has one colour, and 5 announces 4 with none, hence the "written" counts. A payload
    // that doesn't fit its command, such as two bytes for a MAC query, is listed as hex after the
    // command's name.
    const std::vector<Case> cases = {
        {"identify", frameOf(sim::kIdentify, {}), ColourLayout::wired, "identify"},
        {"wired colours in runs", frameOf(sim::kColour, {0, 255, 0, 0, 255, 0, 0, 0, 0, 255}),
         ColourLayout::wired, "colour  3 LEDs: 2 x (255,0,0), (0,0,255)"},
        {"a long strip is cut after four runs", frameOf(sim::kColour, tenLedsInSixRuns()),
         ColourLayout::wired,
         "colour  10 LEDs: 2 x (1,1,1), (2,2,2), 3 x (3,3,3), (4,4,4), ... (3 more)"},
        {"a colour frame with stray bytes", frameOf(sim::kColour, {0, 9, 9, 9, 7}),
         ColourLayout::wired, "colour  1 LED: (9,9,9) (and 1 stray byte)"},
        {"a manager's blocks per sub-device",
         frameOf(sim::kColour, {2, 2, 2, 1, 2, 3, 1, 2, 3, 5, 1, 9, 9, 9}),
         ColourLayout::wirelessManager,
         "colour  2 sub-devices: #2 2 LEDs: 2 x (1,2,3); #5 1 LED: (9,9,9)"},
        {"a manager frame that ran out of colours", frameOf(sim::kColour, {2, 2, 3, 1, 2, 3, 5, 4}),
         ColourLayout::wirelessManager,
         "colour  2 sub-devices: #2 3 LEDs: (1,2,3) (1 written); #5 4 LEDs (0 written)"},
        {"automatic: 00 after the length is a wired frame", frameOf(sim::kColour, {0, 4, 5, 6}),
         ColourLayout::automatic, "colour  1 LED: (4,5,6)"},
        {"automatic: a block count is a manager frame", frameOf(sim::kColour, {1, 7, 1, 4, 5, 6}),
         ColourLayout::automatic, "colour  1 sub-device: #7 1 LED: (4,5,6)"},
        {"change area", frameOf(sim::kChangeArea, {2, 5, 0x12, 0x34, 0x00, 0xFF, 0x07, 0x09}),
         ColourLayout::wirelessManager,
         "change area: sub-device 2 to area 5, MAC 12-34-00-FF-07-09"},
        {"unbind all", frameOf(sim::kUnbind, {1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         ColourLayout::wirelessManager, "unbind all sub-devices"},
        {"unbind one", frameOf(sim::kUnbind, {0, 3, 1, 2, 3, 4, 5, 6}),
         ColourLayout::wirelessManager, "unbind sub-device 3, MAC 01-02-03-04-05-06"},
        {"query MAC", frameOf(sim::kQueryMac, {4}), ColourLayout::wirelessManager,
         "query MAC of sub-device 4"},
        {"Dynamic Lighting", frameOf(sim::kWin11Dl, {2}), ColourLayout::wired,
         "Dynamic Lighting on"},
        {"LED number", frameOf(sim::kLedNumber, {1, 48}), ColourLayout::wirelessManager,
         "LED number: sub-device 1 has 48 LEDs"},
        {"a known command with an odd payload", frameOf(sim::kQueryMac, {4, 5}),
         ColourLayout::wired, "query MAC, 2 payload bytes: 04 05"},
        {"an unknown command", frameOf(0x0E, {0xAB}), ColourLayout::wired,
         "command 0e, 1 payload bytes: AB"},
        {"a bad trailer", badTrailer, ColourLayout::wired,
         "malformed frame (7 bytes): AA 55 00 00 00 0D 0B"},
        {"a length that runs past the frame", QByteArray::fromHex("AA5501FFFF000D0A"),
         ColourLayout::wired, "malformed frame (8 bytes): AA 55 01 FF FF 00 0D 0A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameLog::describe(c.frame, c.layout).toStdString(), c.expected) << c.name;
    }
}

TEST(FrameLogTest, LinesCarryTheTimeAndNameRepeats) {
    // One log serves all five calls, since the repeat count lives in it.
    FrameLog log(ColourLayout::wired);
    const QByteArray red = frameOf(sim::kColour, {0, 255, 0, 0});
    const QByteArray blue = frameOf(sim::kColour, {0, 0, 0, 255});
    EXPECT_EQ(log.line(red, 1520), QStringLiteral("    1520 ms  colour  1 LED: (255,0,0)"));
    // The times differ but the frame bytes are equal, so this is a repeat. The count starts at 1
    // with the second sighting and grows until another frame comes between.
    EXPECT_EQ(log.line(red, 1560),
              QStringLiteral("    1560 ms  colour  same as the frame before (repeat 1)"));
    EXPECT_EQ(log.line(red, 1600),
              QStringLiteral("    1600 ms  colour  same as the frame before (repeat 2)"));
    EXPECT_EQ(log.line(blue, 1640), QStringLiteral("    1640 ms  colour  1 LED: (0,0,255)"));
    EXPECT_EQ(log.line(red, 1680), QStringLiteral("    1680 ms  colour  1 LED: (255,0,0)"))
        << "a repeat is of the frame just before, not of any earlier one";
}

TEST(FrameLogTest, DecodesARawLogAndKeepsItsOtherLines) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString raw = dir.filePath(QStringLiteral("raw.log"));
    QFile file(raw);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A raw frame line is a time in milliseconds followed by the bytes in hex. Lines of another
    // form, like the first two, must come out unchanged.
    file.write(
        "devsim: /dev/pts/7\n"
        "KELTO_SERIAL_PORTS=/dev/pts/7\n"
        "40 AA 55 00 00 00 0D 0A\n"
        "80 AA 55 01 00 04 00 0A 0B 0C 0D 0A\n"
        "120 AA 55 01 00 04 00 0A 0B 0C 0D 0A\n");
    // Closing flushes the buffered text to disk, so it has to happen before the child process
    // opens the file.
    file.close();

    QProcess devsim;
    devsim.start(QCoreApplication::applicationDirPath() + QStringLiteral("/devsim"),
                 {QStringLiteral("--decode"), raw});
    // The exit code and the complete output are there only after the process has ended.
    ASSERT_TRUE(devsim.waitForFinished(10000));
    EXPECT_EQ(devsim.exitCode(), 0) << devsim.readAllStandardError().toStdString();
    // In the second frame the length 04 covers 00 0A 0B 0C: the wired marker and one colour,
    // (10,11,12). Times are right-aligned to eight columns, as in FrameLog::line.
    EXPECT_EQ(QString::fromUtf8(devsim.readAllStandardOutput()),
              QStringLiteral("devsim: /dev/pts/7\n"
                             "KELTO_SERIAL_PORTS=/dev/pts/7\n"
                             "      40 ms  identify\n"
                             "      80 ms  colour  1 LED: (10,11,12)\n"
                             "     120 ms  colour  same as the frame before (repeat 1)\n"));

    // This log was never created, so the program must report the failure on standard error and
    // exit with 1.
    QProcess missing;
    missing.start(QCoreApplication::applicationDirPath() + QStringLiteral("/devsim"),
                  {QStringLiteral("--decode"), dir.filePath(QStringLiteral("none.log"))});
    ASSERT_TRUE(missing.waitForFinished(10000));
    EXPECT_EQ(missing.exitCode(), 1);
    EXPECT_TRUE(missing.readAllStandardError().contains("cannot read"));
}

}  // namespace
}  // namespace kelto

/*
 * Starts the effectview program from the test binary's own directory as a child process and checks
 * its exit code, its text and the coloured cells it prints. effectview() gathers one run into a
 * ToolRun, and rows() reduces the terminal colour escapes in its output to a string of letters per
 * frame, so that a test can compare a frame with one literal. The tests look at the exit code
 * first, since the texts mean little after a failed run.
 */
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    // Stays -1 when the program never finished, so a check for 0 or 2 fails instead of passing on
    // an unset value.
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun effectview(const QStringList& arguments) {
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/effectview"),
                  arguments);
    ToolRun run;
    // False on a timeout as well as when the program could not be started; the run then goes back
    // with -1 and empty texts.
    if (!process.waitForFinished(20000)) {
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Each frame row as one letter per segment: R, G, B for the pure colours at
// full value, '.' for black, '?' for anything else.
QStringList rows(const QString& out) {
    // Matches the escape that sets a 24-bit background: ESC[48;2;255;0;0m gives the captures 255,
    // 0 and 0, hence R.
    static const QRegularExpression cell(QStringLiteral("\x1b\\[48;2;(\\d+);(\\d+);(\\d+)m"));
    QStringList result;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        QString row;
        auto it = cell.globalMatch(line);
        while (it.hasNext()) {
            const auto match = it.next();
            const QString rgb = match.captured(1) + QLatin1Char(',') + match.captured(2) +
                                QLatin1Char(',') + match.captured(3);
            row += rgb == QLatin1StringView("255,0,0")   ? QLatin1Char('R')
                   : rgb == QLatin1StringView("0,255,0") ? QLatin1Char('G')
                   : rgb == QLatin1StringView("0,0,255") ? QLatin1Char('B')
                   : rgb == QLatin1StringView("0,0,0")   ? QLatin1Char('.')
                                                         : QLatin1Char('?');
        }
        // Lines without a coloured cell are left out, so the size of the list counts frames and
        // not lines of text.
        if (!row.isEmpty()) {
            result.push_back(row);
        }
    }
    return result;
}

TEST(EffectviewTest, PrintsAMusicTemplateAtSilenceAndFullLevel) {
    const ToolRun run =
        effectview({QStringLiteral("TwoSidesUpAudioTemplate"), QStringLiteral("--areas"),
                    QStringLiteral("0,6,12,6,0"), QStringLiteral("--colors"),
                    QStringLiteral("FF0000,0000FF"), QStringLiteral("--levels"),
                    QStringLiteral("0,5000"), QStringLiteral("--frames"), QStringLiteral("3")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList frames = rows(run.out);
    // Two levels over three frames: the third frame takes the first level again, which is why it
    // must equal frames[0]. The areas add up to 24 segments, the length of each row.
    ASSERT_EQ(frames.size(), 3);
    // Silence: a third of each side; full level at count 1 fills the frame.
    EXPECT_EQ(frames[0], QStringLiteral("RRR..................BBB"));
    EXPECT_EQ(frames[1], QStringLiteral("RRRRRRRRRRRRBBBBBBBBBBBB"));
    EXPECT_EQ(frames[2], frames[0]);
    EXPECT_TRUE(run.out.contains(QStringLiteral("p 1.00")));
}

// The row count follows from the length: ticks at 0, 20 and so on to 400 make 21, and the one past
// the end makes 22.
TEST(EffectviewTest, KeyEffectsRunTheirLengthAndSeedsRepeat) {
    const ToolRun key =
        effectview({QStringLiteral("OneLoopLightKeyTemplate"), QStringLiteral("--leds"),
                    QStringLiteral("12"), QStringLiteral("--speed"), QStringLiteral("100")});
    ASSERT_EQ(key.exitCode, 0) << key.err.toStdString();
    // Speed 100: 20 ms ticks over 400 ms, the tick past the end included.
    EXPECT_EQ(rows(key.out).size(), 22);
    EXPECT_TRUE(key.out.contains(QStringLiteral("400 ms long")));

    const QStringList stars{QStringLiteral("NorthStarSceneTemplate"), QStringLiteral("--frames"),
                            QStringLiteral("25"), QStringLiteral("--seed"), QStringLiteral("4")};
    const ToolRun first = effectview(stars);
    ASSERT_EQ(first.exitCode, 0);
    // The whole output is compared, not just its letters, so a shade that rows() would show as '?'
    // must repeat too.
    EXPECT_EQ(first.out, effectview(stars).out);
}

TEST(EffectviewTest, RejectsUnknownNamesAndExplainsItsOptions) {
    const ToolRun unknown = effectview({QStringLiteral("NoSuchTemplate")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("NoSuchTemplate")));
    const ToolRun help = effectview({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--frames", "--seed", "--levels", "--speed", "--colors"}) {
        EXPECT_TRUE(help.out.contains(QLatin1StringView(option))) << option;
    }
}

}  // namespace

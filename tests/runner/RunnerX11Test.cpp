#include "support/KeltoProcess.h"
#include "support/X11Painter.h"
#include "support/X11Windows.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kelto {
namespace {

constexpr auto kAlreadyRunning = "You have already opened the software.";

// Within a few steps of each channel (the X server may dither nothing, but
// the box's edges are antialiased).
bool isNear(QRgb pixel, QRgb expected) {
    return std::abs(qRed(pixel) - qRed(expected)) <= 6 &&
           std::abs(qGreen(pixel) - qGreen(expected)) <= 6 &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= 6;
}

using test::geometryOf;
using test::visibleWindowOf;
using test::xdotool;

class RunnerX11Test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(painter.isConnected()); }

    std::unique_ptr<test::KeltoProcess> startKelto() {
        auto kelto = std::make_unique<test::KeltoProcess>(world.path());
        kelto->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        kelto->start();
        EXPECT_TRUE(kelto->process().waitForStarted(5000));
        return kelto;
    }

    // Closes the message box of a second start with the keyboard and waits
    // for that start to end; the key is pressed again until the box has
    // taken it (a loaded machine maps the box before it takes keys).
    static bool confirmMessageBoxAndWait(test::KeltoProcess& second) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QString box = visibleWindowOf(second.pid(), 2000);
            if (!box.isEmpty()) {
                xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
                xdotool({QStringLiteral("key"), QStringLiteral("--window"), box,
                         QStringLiteral("Return")});
            }
            if (second.waitForExit(500)) {
                return true;
            }
        }
        return false;
    }

    QTemporaryDir world;
    test::X11Painter painter;
};

// The first look of the program: a frameless 16:9 window of fixed size,
// centred on the 1920 x 1080 display, with the title bar over the dark frame.
TEST_F(RunnerX11Test, TheMainWindowIsAFramelessCentredFixedSixteenByNineWindowWithItsTitleBar) {
    auto kelto = startKelto();
    const QString window = visibleWindowOf(kelto->pid());
    ASSERT_FALSE(window.isEmpty()) << kelto->errors().toStdString();

    // Mapped first, then placed and sized.
    QRect geometry;
    const bool placed = QTest::qWaitFor(
        [&] {
            geometry = geometryOf(window);
            return geometry == QRect((1920 - 1363) / 2, (1080 - 767) / 2, 1363, 767);
        },
        5000);
    EXPECT_TRUE(placed) << "the window was not placed and sized in time";
    EXPECT_EQ(geometry.width(), 1363);
    EXPECT_EQ(geometry.height(), 767);
    EXPECT_EQ(geometry.x(), (1920 - 1363) / 2);
    EXPECT_EQ(geometry.y(), (1080 - 767) / 2);

    const QString hints = test::runCommand(
        QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_NORMAL_HINTS"),
                                  QStringLiteral("_MOTIF_WM_HINTS"), QStringLiteral("WM_NAME")});
    EXPECT_TRUE(hints.contains(QStringLiteral("program specified minimum size: 1363 by 767")))
        << hints.toStdString();
    EXPECT_TRUE(hints.contains(QStringLiteral("program specified maximum size: 1363 by 767")))
        << hints.toStdString();
    // Decorations given (flags 0x2) and none (the third field 0).
    EXPECT_TRUE(hints.contains(QRegularExpression(
        QStringLiteral("_MOTIF_WM_HINTS\\(_MOTIF_WM_HINTS\\) = 0x2, 0x[0-9a-f]+, 0x0"))))
        << hints.toStdString();
    EXPECT_TRUE(hints.contains(QStringLiteral("\"Kelto\"")));

    // The splash first; then the bar draws over the frame: the selected tab
    // is an accent pill, and the close control at the right is lighter.
    QImage shot;
    int accent = 0;
    int light = 0;
    const bool framed = QTest::qWaitFor(
        [&]() {
            const QImage screen = painter.grabScreen();
            if (screen.isNull()) {
                return false;
            }
            shot = screen.copy(geometry.x(), geometry.y(), geometry.width(), geometry.height());
            accent = 0;
            light = 0;
            for (int y = 0; y < shot.height() / 6; ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QRgb pixel = shot.pixel(x, y);
                    accent += pixel == 0xFF475DD5 ? 1 : 0;
                    light += x > shot.width() * 0.9 && qGray(pixel) > 200 ? 1 : 0;
                }
            }
            return accent > 500 && light > 50;
        },
        8000);
    QDir().mkpath(QStringLiteral("screenshots"));
    ASSERT_TRUE(shot.save(QStringLiteral("screenshots/kelto-main-window.png")));
    EXPECT_TRUE(framed) << "accent " << accent << ", light " << light;
    // Under the bar: the product column on the panel colour.
    EXPECT_EQ(shot.pixel(5, shot.height() * 3 / 4), 0xFF192231u);
}

// A second start: the message, the first window brought back, exit code 1.
TEST_F(RunnerX11Test, ASecondStartShowsTheMessageBringsTheFirstForwardAndExitsWithOne) {
    auto first = startKelto();
    const QString window = visibleWindowOf(first->pid());
    ASSERT_FALSE(window.isEmpty());
    xdotool({QStringLiteral("windowunmap"), QStringLiteral("--sync"), window});
    ASSERT_TRUE(visibleWindowOf(first->pid(), 300).isEmpty());

    auto second = startKelto();
    ASSERT_TRUE(second->waitForErrors(QLatin1String(kAlreadyRunning), 8000))
        << second->errors().toStdString();
    {
        SCOPED_TRACE("the box is drawn as Kelto's dialogs are: the dark panel, an accent button");
        const QString box = visibleWindowOf(second->pid(), 8000);
        ASSERT_FALSE(box.isEmpty());
        const QRect place = geometryOf(box);
        ASSERT_TRUE(place.isValid());
        QImage shot;
        int accent = 0;
        // The box paints after it maps: look until its button is there.
        for (int attempt = 0; attempt < 50 && accent < 200; ++attempt, QTest::qWait(100)) {
            shot = painter.grabScreen().copy(place);
            accent = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    accent += isNear(shot.pixel(x, y), 0x475DD5) ? 1 : 0;
                }
            }
        }
        QDir().mkpath(QStringLiteral("screenshots"));
        shot.save(QStringLiteral("screenshots/kelto-second-start-box.png"));
        EXPECT_GE(accent, 200) << "an OK button in the accent colour";
        EXPECT_TRUE(isNear(shot.pixel(3, 3), 0x192231)) << std::hex << shot.pixel(3, 3);
        EXPECT_TRUE(isNear(shot.pixel(shot.width() - 4, shot.height() / 2), 0x192231));
    }
    ASSERT_TRUE(confirmMessageBoxAndWait(*second));
    EXPECT_EQ(second->process().exitCode(), 1);
    EXPECT_EQ(visibleWindowOf(first->pid(), 5000), window);
    EXPECT_EQ(first->process().state(), QProcess::Running);
}

// The library is loaded from the executable's own folder: a copy of the
// runner without libapp.so beside it says what failed and exits with 1.
TEST_F(RunnerX11Test, WithoutItsLibraryBesideItTheRunnerSaysWhyAndExitsWithOne) {
    const QString folder = world.path() + QStringLiteral("/alone");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + QStringLiteral("/Kelto");
    ASSERT_TRUE(QFile::copy(test::KeltoProcess::executablePath(), copy));
    test::KeltoProcess kelto(world.path());
    kelto.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    kelto.setProgram(copy, {});
    kelto.start();
    ASSERT_TRUE(kelto.waitForExit(10000));
    EXPECT_EQ(kelto.process().exitCode(), 1);
    EXPECT_TRUE(kelto.errors().contains(folder + QStringLiteral("/libapp.so")))
        << kelto.errors().toStdString();
}

// Two starts at the same moment: exactly one runs on.
TEST_F(RunnerX11Test, TwoStartsAtOnceLeaveOneRunning) {
    auto a = startKelto();
    auto b = startKelto();
    test::KeltoProcess* loser = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() {
            loser = a->errors().contains(QLatin1String(kAlreadyRunning))   ? a.get()
                    : b->errors().contains(QLatin1String(kAlreadyRunning)) ? b.get()
                                                                           : nullptr;
            return loser != nullptr;
        },
        10000));
    test::KeltoProcess* winner = loser == a.get() ? b.get() : a.get();
    ASSERT_TRUE(confirmMessageBoxAndWait(*loser));
    EXPECT_EQ(loser->process().exitCode(), 1);
    EXPECT_EQ(winner->process().state(), QProcess::Running);
    EXPECT_FALSE(winner->errors().contains(QLatin1String(kAlreadyRunning)));
}

}  // namespace
}  // namespace kelto

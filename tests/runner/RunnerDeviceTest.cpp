/*
 * Runs the program offscreen against a simulated serial light bar and checks how SIGTERM ends it.
 * The simulator's port path reaches the program through its environment, and the signal goes out
 * only after the product is identified and listed, so there are lights to switch off. Exit status
 * and output are checked first, then the frames the simulator recorded after the signal.
 */
#include "DeviceSimulator.h"
#include "support/KeltoProcess.h"
#include "support/WiredFrames.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace kelto {
namespace {

using devsim::DeviceSimulator;

using test::isBlackColourFrame;

constexpr int kIdentifyCommand = 0x00;

// The end of the session on Linux: SIGTERM leads to one "appWillTerminate",
// the lights-off frames reach the product, and the process ends by itself
// in time with code 0.
TEST(RunnerDeviceTest, TerminationSwitchesTheLightsOffAndEndsWithinFourSeconds) {
    // Declared first and so destroyed last: the folder outlives the simulator's link and the
    // process that use it.
    QTemporaryDir world;
    DeviceSimulator simulator;
    simulator.setLinkPath(world.filePath(QStringLiteral("ttyKELTO0")));
    ASSERT_TRUE(simulator.plug()) << simulator.errorText().toStdString();
    devsim::LedProductProfile profile;
    profile.typeId = 1;
    simulator.setLedProduct(profile);

    test::KeltoProcess kelto(world.path());
    kelto.setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    kelto.setEnvironment(QStringLiteral("KELTO_SERIAL_PORTS"), simulator.portPath());
    kelto.setEnvironment(QStringLiteral("QT_LOGGING_RULES"),
                         QStringLiteral("kelto.devices.debug=true"));
    kelto.start();
    ASSERT_TRUE(kelto.process().waitForStarted(5000));

    // Identified, and listed by the worker's next scan a second later.
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() { return !simulator.framesWithCommand(kIdentifyCommand).empty(); }, 10000));
    ASSERT_TRUE(kelto.waitForErrors(QStringLiteral("products listed: 1"), 10000))
        << kelto.errors().toStdString();
    // Frames already recorded are left out of the search below, so a black one among them cannot
    // pass the test. With 40 recorded, the search starts at index 40, the 41st frame.
    const std::size_t framesBefore = simulator.frames().size();

    QElapsedTimer sinceTerm;
    sinceTerm.start();
    ::kill(static_cast<pid_t>(kelto.pid()), SIGTERM);
    ASSERT_TRUE(kelto.waitForExit(4000)) << "still running 4 s after SIGTERM";
    EXPECT_LT(sinceTerm.elapsed(), 4000);
    EXPECT_EQ(kelto.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kelto.process().exitCode(), 0);
    EXPECT_EQ(kelto.output().count(QStringLiteral("session end: appWillTerminate")), 1)
        << kelto.output().toStdString();

    // The last bytes the program wrote are read off the line.
    const bool sawBlack = QTest::qWaitFor(
        [&] {
            // Waits briefly for one more frame, then scans again from the mark whatever the
            // result, since the black frame may already have arrived.
            simulator.waitForFrames(simulator.frames().size() + 1, 50);
            for (std::size_t i = framesBefore; i < simulator.frames().size(); ++i) {
                if (isBlackColourFrame(simulator.frames()[i])) {
                    return true;
                }
            }
            return false;
        },
        1000);
    // For the failure message: one line per frame, its first 12 bytes in hex, with a bar before
    // the first frame past the mark.
    std::string seen;
    for (std::size_t i = 0; i < simulator.frames().size(); ++i) {
        seen += (i == framesBefore ? "| " : "") +
                simulator.frames()[i].bytes.left(12).toHex(' ').toStdString() + "\n";
    }
    EXPECT_TRUE(sawBlack) << "no black colour frame after SIGTERM:\n"
                          << seen << kelto.errors().toStdString();
}

}  // namespace
}  // namespace kelto

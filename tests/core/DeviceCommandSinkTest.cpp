/*
 * Posts extra commands through a test context, first with no sink and then with a recording one,
 * and reads the captured "kelto.devices" warnings after each stage. Commands posted early are gone
 * for good: installing the sink replays none of them, so it holds only the later one.
 */
#include "core/DeviceCommandSink.h"

#include "support/CapturedLog.h"
#include "support/RecordingDeviceCommandSink.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// A command posted before the device sender has installed itself is a wiring
// mistake: it is dropped, and its first drop says which command it was.
TEST(DeviceCommandSinkTest, ACommandPostedBeforeASinkIsDroppedAndLoggedOncePerCommand) {
    test::TestContext env;
    const QString manager = QStringLiteral("10-ttyUSB2-USB-BLE");
    const test::CapturedLog log("kelto.devices");
    // Three drops but two distinct commands, so two warnings are expected, in the order in which
    // each command was first dropped.
    postExtraCommand(env.context(), manager, ExtraSendCommandEnum::wirelessManagerScan, {});
    postExtraCommand(env.context(), manager, ExtraSendCommandEnum::wirelessManagerScan, {});
    postExtraCommand(env.context(), manager, ExtraSendCommandEnum::spotLampSwitch,
                     LampSwitchData{});
    const QStringList warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 2) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("wirelessManagerScan")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("spotLampSwitch")))
        << warnings[1].toStdString();

    test::RecordingDeviceCommandSink& sink =
        test::RecordingDeviceCommandSink::install(env.context());
    postExtraCommand(env.context(), manager, ExtraSendCommandEnum::wirelessManagerQueryDeviceMac,
                     3);
    ASSERT_EQ(sink.commands.size(), 1U) << "only what is posted after the sink is there";
    EXPECT_EQ(sink.commands[0].extraSendCommandEnum,
              ExtraSendCommandEnum::wirelessManagerQueryDeviceMac);
    // Still the two early warnings: a command that reaches a sink logs nothing.
    EXPECT_EQ(log.warnings().size(), 2);
}

}  // namespace
}  // namespace kelto

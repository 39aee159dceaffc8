/*
 * Fixes the number and text of selected extra send commands, so that a change to the declared
 * order or spelling is noticed.
 */
#include "model/ExtraSendCommand.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

TEST(ExtraSendCommandTest, CommandsKeepTheirDeclaredPositionsAndTexts) {
    // The rows sample positions 0 to 11 and leave gaps. A value inserted before position 6, for
    // example, would shift the four later rows and fail them, while the first would still pass.
    const struct {
        ExtraSendCommandEnum value;
        int index;
        const char* text;
    } cases[] = {
        {ExtraSendCommandEnum::wirelessManagerScan, 0, "ExtraSendCommandEnum.wirelessManagerScan"},
        {ExtraSendCommandEnum::wirelessManagerSendLedNumber, 6,
         "ExtraSendCommandEnum.wirelessManagerSendLedNumber"},
        {ExtraSendCommandEnum::lightDirectionAndReversalColor, 7,
         "ExtraSendCommandEnum.lightDirectionAndReversalColor"},
        {ExtraSendCommandEnum::ambientLampSwitch, 9, "ExtraSendCommandEnum.ambientLampSwitch"},
        {ExtraSendCommandEnum::win11DlSend, 11, "ExtraSendCommandEnum.win11DlSend"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toIndex(c.value), c.index);
        EXPECT_EQ(enumText(c.value), QString::fromLatin1(c.text));
    }
}

}  // namespace
}  // namespace kelto

/*
 * Feeds hand-written reply bytes to the identification parser and checks the product model that
 * comes out, or the null result and the error log entry when a reply is too short. The type byte
 * decides which model is made. The last test covers the serial log, which folds quick repeats of
 * an entry into a count.
 */
#include "device/SerialPortAdapter.h"

#include "core/ErrorLogHandler.h"
#include "device/SerialLog.h"
#include "model/ProductWirelessManagerModel.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

FrameData bytes(const char* hex) {
    // fromHex() skips characters that are not hex digits, so the spaces some tests put between
    // groups do no harm.
    const QByteArray raw = QByteArray::fromHex(hex);
    return FrameData(raw.begin(), raw.end());
}

TEST(SerialPortAdapterTest, IdentificationRepliesMakeTheModelOfTheirType) {
    test::TestContext env;
    // An LED product: type 13, direction 9, company 0, kind 1, rates 50/60/70 %,
    // reversal byte 2 (not reversed), counts 1..5.
    const auto spot = SerialPortAdapter::parseIdentification(
        bytes("aa5500000d0d0900013c46320201020304050d0a"), QStringLiteral("ttyUSB3"));
    ASSERT_NE(spot, nullptr);
    const auto* led = dynamic_cast<const LedProductModel*>(spot.get());
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->getIdentityID(), QStringLiteral("13-ttyUSB3-Kelto 3W ARGB+Nolva Spot 2"));
    EXPECT_EQ(led->linkageDirectionEnum, LightEffectDirectionEnum::rightBottom);
    EXPECT_FALSE(led->isReversal);
    // The rate bytes 3c 46 32 are 60, 70 and 50 per cent, in the order red, green, blue.
    EXPECT_DOUBLE_EQ(led->redRate, 0.6);
    EXPECT_DOUBLE_EQ(led->greenRate, 0.7);
    EXPECT_DOUBLE_EQ(led->blueRate, 0.5);
    EXPECT_EQ(led->leftBottomLightNum, 1);
    EXPECT_EQ(led->rightBottomLightNum, 2);
    EXPECT_EQ(led->rightLightNum, 3);
    EXPECT_EQ(led->topLightNum, 4);
    EXPECT_EQ(led->leftLightNum, 5);
    EXPECT_EQ(led->allLightNum, 16) << "five counts and the type's spot LED";

    // Type 0a is 10, the wireless manager, and the byte after it, 01, selects the company.
    const auto manager = SerialPortAdapter::parseIdentification(bytes("aa55000002 0a01 0d0a"),
                                                                QStringLiteral("ttyUSB4"));
    ASSERT_NE(std::dynamic_pointer_cast<ProductWirelessManagerModel>(manager), nullptr);
    EXPECT_EQ(manager->company, CompanyEnum::quinVeld);
    EXPECT_EQ(manager->portName, QStringLiteral("ttyUSB4"));
    EXPECT_EQ(env.errorLogEntryCount(), 0);
}

TEST(SerialPortAdapterTest, AShortReplyGivesNoProductAndNamesTheParserInTheErrorLog) {
    test::TestContext env;
    ErrorLogHandler().init(QStringLiteral("DeviceCommunicateThread"));
    const struct {
        const char* hex;
        const char* reason;  // what the error log must say
    } cases[] = {
        {"aa55000000", "without a type id"},
        {"aa550000020d00010d0a", "LED product reply too short"},
        {"aa550000010a0d0a", "wireless manager reply too short"},
    };
    int entries = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(SerialPortAdapter::parseIdentification(bytes(c.hex), QStringLiteral("ttyUSB0")),
                  nullptr);
        // Each short reply must add exactly one entry, so the expected total grows by one per
        // case.
        EXPECT_EQ(env.errorLogEntryCount(), ++entries);
        EXPECT_TRUE(env.errorLog().contains(c.reason));
    }
    // The handler was set up with a thread name above, yet the parser's entries carry its class
    // name.
    EXPECT_TRUE(env.errorLog().contains("Thread-class SerialPortAdapter->"));
    EXPECT_FALSE(env.errorLog().contains("Thread-DeviceCommunicateThread->"));
}

TEST(SerialPortAdapterTest, TheSerialLogCountsAnEntryRepeatedWithinASecond) {
    test::TestContext env;
    for (int i = 0; i < 3; ++i) {
        writeSerialLog(QStringLiteral("F--Result=3 --pageCode==0"));
    }
    // The three equal writes happen at one instant, so only the first is written in full. After a
    // second the next write puts out the count of the two held back, and then its own entry, each
    // under a new heading.
    env.scheduler().advance(1000);
    writeSerialLog(QStringLiteral("F--Result=3 --pageCode==0"));
    const QByteArray head =
        "2026-05-01 09:03:07  -- F=Device return - serial data interpretation F----------\n";
    EXPECT_EQ(env.readUserFile(kSerialLogFileName),
              head + "F--Result=3 --pageCode==0 \n\n" + head +
                  "previous entry repeated 2 more times \n\n" + head +
                  "F--Result=3 --pageCode==0 \n\n");
}

}  // namespace
}  // namespace kelto

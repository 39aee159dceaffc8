/*
 * Runs a SerialPortFinder against two simulated LED products and checks the reports its listener
 * receives and the connections it holds. The finder scans once a second of virtual time: a scan
 * opens new ports and asks them to identify themselves, the replies are read by a poll every 800
 * ms, and the next scan lists what they described. A product asked at 1 s is therefore read at 1.8
 * s and listed at 2 s, and the waits in the tests are built on these moments. Faults are set on
 * the simulators or on the device access service, some before the finder starts and some while it
 * runs.
 */
#include "device/SerialPortFinder.h"

#include "DeviceSimulator.h"
#include "device/DeviceFrameProtocol.h"
#include "device/SerialLog.h"
#include "model/ProductWirelessManagerModel.h"
#include "platform/serialports/FakeSerialDeviceAccess.h"
#include "platform/serialports/LinuxSerialPortLister.h"
#include "support/TestContext.h"

#include <QCoreApplication>

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

namespace kelto {
namespace {

using devsim::DeviceSimulator;
using devsim::LedProductProfile;

constexpr int kBarType = 0;    // "Kelto 3"
constexpr int kSpotType = 13;  // a bar with a centre-bottom spot LED

// The five light counts add up to 36, the allLightNum expected of the listed bar, and the
// percentages come back as the rates 0.9, 0.8 and 0.7.
LedProductProfile barProfile() {
    LedProductProfile profile;
    profile.typeId = kBarType;
    profile.direction = 3;  // left
    profile.redPercent = 90;
    profile.greenPercent = 80;
    profile.bluePercent = 70;
    profile.reversal = 1;
    profile.leftBottomLightNum = 6;
    profile.rightBottomLightNum = 6;
    profile.topLightNum = 12;
    profile.leftLightNum = 6;
    profile.rightLightNum = 6;
    return profile;
}

// The counts here add up to 44; the listed product has 45, because its type brings one
// centre-bottom LED that the profile does not mention.
LedProductProfile spotProfile() {
    LedProductProfile profile;
    profile.typeId = kSpotType;
    profile.leftBottomLightNum = 4;
    profile.rightBottomLightNum = 5;
    profile.topLightNum = 20;
    profile.leftLightNum = 7;
    profile.rightLightNum = 8;
    return profile;
}

// Two simulated products on ptys, found through the Linux lister of their
// link paths, and a finder on virtual time.
class SerialPortFinderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (std::size_t i = 0; i < sims.size(); ++i) {
            sims[i].setLinkPath(env.root() + QStringLiteral("/ttyKELTO%1").arg(i));
            sims[i].setClock([this] { return env.scheduler().nowMs(); });
            ASSERT_TRUE(sims[i].plug()) << sims[i].errorText().toStdString();
            // Appended in simulator order, so one index serves both sims and paths, and nameOf(i)
            // names the port of sims[i].
            paths << sims[i].portPath();
        }
        sims[0].setLedProduct(barProfile());
        sims[1].setLedProduct(spotProfile());
        env.context().setService<SerialPortLister>(
            std::make_unique<LinuxSerialPortLister>(SerialPortListing{false, paths}));
    }

    // Kept out of SetUp() so that a test can first make a simulator busy, silent or corrupt, or
    // replace a service in the context. The listener appends each report, so reports.size() counts
    // the scans that have reported.
    void startFinder() {
        finder = std::make_unique<SerialPortFinder>(env.context());
        finder->setListener([this](const FindStatusMessage& m) { reports.push_back(m); });
    }

    // Virtual time in 10 ms steps; the simulators answer between the steps.
    void runFor(int ms) {
        // The last step takes the remainder, so runFor(999) makes 99 steps of 10 ms and one of 9
        // and stops just short of a scan at 1000. One big advance would run scans and polls with
        // no turn of the event loop between them.
        for (int left = ms; left > 0; left -= 10) {
            env.scheduler().advance(std::min(left, 10));
            QCoreApplication::processEvents();
        }
    }

    QString nameOf(std::size_t sim) const { return portNameForDevicePath(paths[sim]); }

    // Needs at least one report, so call it only after the first scan at 1 s; back() on an empty
    // vector is undefined.
    const FindStatusMessage& lastReport() const { return reports.back(); }

    // Returns the first product on the port, or null when there is none, so it serves checks for
    // presence and for absence. It can't reveal a duplicate.
    std::shared_ptr<ProductModel> listedOn(std::size_t sim) const {
        for (const auto& product : lastReport().productModelList) {
            if (product->portName == nameOf(sim)) {
                return product;
            }
        }
        return nullptr;
    }

    // The finder is declared after the context and the simulators, so it is destroyed before them,
    // while the context it was built on still exists.
    test::TestContext env;
    std::array<DeviceSimulator, 2> sims;
    QStringList paths;
    std::unique_ptr<SerialPortFinder> finder;
    std::vector<FindStatusMessage> reports;
};

TEST_F(SerialPortFinderDeviceTest, BothProductsAreListedWithTheFieldsOfTheirReplies) {
    startFinder();
    runFor(999);
    EXPECT_TRUE(reports.empty()) << "the first scan runs one second after start";
    runFor(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(lastReport().productModelList.empty()) << "identification takes a read";
    runFor(1000);
    ASSERT_EQ(reports.size(), 2u);
    const ProductModelList& list = lastReport().productModelList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(lastReport().statusText.isEmpty());

    // The list holds base class pointers in the order of the ports; the cast gives null for
    // another product type, which the next line stops on.
    const auto* bar = dynamic_cast<const LedProductModel*>(list[0].get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getIdentityID(), QStringLiteral("0-") + nameOf(0) + QStringLiteral("-Kelto 3"));
    EXPECT_FALSE(bar->portName.contains(u'/'));
    EXPECT_EQ(bar->linkageDirectionEnum, LightEffectDirectionEnum::left);
    EXPECT_TRUE(bar->isReversal);
    EXPECT_DOUBLE_EQ(bar->redRate, 0.9);
    EXPECT_DOUBLE_EQ(bar->greenRate, 0.8);
    EXPECT_DOUBLE_EQ(bar->blueRate, 0.7);
    EXPECT_EQ(bar->leftBottomLightNum, 6);
    EXPECT_EQ(bar->rightBottomLightNum, 6);
    EXPECT_EQ(bar->topLightNum, 12);
    EXPECT_EQ(bar->leftLightNum, 6);
    EXPECT_EQ(bar->rightLightNum, 6);
    EXPECT_EQ(bar->allLightNum, 36);

    const auto* spot = dynamic_cast<const LedProductModel*>(list[1].get());
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->pid, kSpotType);
    EXPECT_EQ(spot->portName, nameOf(1));
    EXPECT_EQ(spot->exeCenterBottomLightNum, 1);
    EXPECT_EQ(spot->allLightNum, 4 + 5 + 20 + 7 + 8 + 1) << "the type's spot LED counts too";

    // Scans at 3, 4 and 5 s pass here, and the single identify frame must still be the one from
    // the first scan.
    runFor(3000);
    EXPECT_EQ(sims[0].framesWithCommand(frame::kIdentify).size(), 1u)
        << "an identified port is not asked again";
}

TEST_F(SerialPortFinderDeviceTest, AnUnpluggedProductIsGoneAtTheNextScan) {
    startFinder();
    runFor(2000);
    ASSERT_EQ(lastReport().productModelList.size(), 2u);
    sims[0].unplug();
    runFor(1000);
    ASSERT_EQ(lastReport().productModelList.size(), 1u);
    EXPECT_EQ(lastReport().productModelList[0]->portName, nameOf(1));
    ASSERT_EQ(finder->serialPortAdapter().connections().size(), 1u);

    SCOPED_TRACE("the spot announces itself again, read with the list of the first scan");
    // Nobody asked for this reply. It is sent at 3 s, read by the poll at 3.4 s and followed by
    // two scans, so a bar brought back by handling it would show in the last report.
    sims[1].sendRaw(QByteArray::fromHex("aa5500000d0d0000016464640104051407080d0a"));
    runFor(2000);
    ASSERT_EQ(lastReport().productModelList.size(), 1u) << "the bar stays gone";
    EXPECT_EQ(listedOn(0).get(), nullptr);

    ASSERT_TRUE(sims[0].plug());
    // Exactly enough for a new round: the scan at 6 s opens and asks, the reply is read at 6.8 s
    // and the scan at 7 s lists the product.
    runFor(2000);
    EXPECT_EQ(lastReport().productModelList.size(), 2u) << "plugged in again, found again";
}

TEST_F(SerialPortFinderDeviceTest, ABusyPortIsReportedAndNothingStaysOpenForIt) {
    sims[1].setBusy(true);
    startFinder();
    runFor(3000);
    ASSERT_EQ(reports.size(), 3u);
    for (const FindStatusMessage& report : reports) {
        EXPECT_EQ(report.statusText, FindStatusMessage::kUsbOccupy) << "the last port tried";
    }
    ASSERT_EQ(lastReport().productModelList.size(), 1u);
    EXPECT_EQ(lastReport().productModelList[0]->portName, nameOf(0));
    EXPECT_TRUE(finder->serialPortAdapter().openConnectionsOf(nameOf(1)).empty());

    // The port is free from 3 s on: the scan at 4 s can open it, and the one at 5 s lists its
    // product and no longer carries the busy text.
    sims[1].setBusy(false);
    runFor(2000);
    EXPECT_TRUE(lastReport().statusText.isEmpty());
    EXPECT_EQ(lastReport().productModelList.size(), 2u);
}

// The tests run as root, who may open any device: the port layer is told to
// deny one, as the system does for a user outside the device's group.
TEST_F(SerialPortFinderDeviceTest, AMissingPermissionIsReportedWithTheDeviceAndItsGroupNotAsBusy) {
    // The cast gives back the fake just installed, and the reference lets the test change its
    // rules while the finder runs. It is installed before the finder is created.
    auto& access = static_cast<FakeSerialDeviceAccess&>(
        env.context().setService<SerialDeviceAccess>(std::make_unique<FakeSerialDeviceAccess>()));
    access.deny(paths[1], QStringLiteral("dialout"));
    startFinder();
    runFor(3000);
    ASSERT_EQ(reports.size(), 3u);
    // The device itself, not the link the port is listed by.
    const PortAccessDenial denial{QFileInfo(paths[1]).canonicalFilePath(),
                                  QStringLiteral("dialout")};
    // The link and the device behind it must have different paths, or the comparison below could
    // not tell which of them was reported.
    ASSERT_NE(denial.devicePath, paths[1]);
    for (const FindStatusMessage& report : reports) {
        EXPECT_EQ(report.statusText, FindStatusMessage::kUsbNoPermission);
        EXPECT_EQ(report.accessDenial, denial);
    }
    EXPECT_EQ(lastReport().productModelList.size(), 1u);
    // The log names the port by its link path, unlike the report, which carries the resolved
    // device path.
    const QString entry = QStringLiteral("Open port failed: permission denied on ") + paths[1] +
                          QStringLiteral(", which belongs to group dialout \n\n");
    EXPECT_EQ(QString::fromUtf8(env.readUserFile(kSerialLogFileName)).count(entry), 1)
        << "once for three scans";

    // Two more scans are refused with the new group, yet the count rises only from 1 to 2: a
    // repeated cause is logged once, a changed one again.
    access.deny(paths[1], QStringLiteral("plugdev"));
    runFor(2000);
    EXPECT_EQ(QString::fromUtf8(env.readUserFile(kSerialLogFileName)).count(u"permission denied"),
              2)
        << "again when the cause changes";
    EXPECT_EQ(lastReport().accessDenial->group, QStringLiteral("plugdev"));

    // The port is now allowed but busy, so opening still fails for a different reason, and the
    // earlier denial must not linger in the report.
    access.allow(paths[1]);
    sims[1].setBusy(true);
    runFor(2000);
    EXPECT_EQ(lastReport().statusText, FindStatusMessage::kUsbOccupy) << "busy is busy again";
    EXPECT_FALSE(lastReport().accessDenial);

    sims[1].setBusy(false);
    runFor(2000);
    EXPECT_TRUE(lastReport().statusText.isEmpty());
    EXPECT_EQ(lastReport().productModelList.size(), 2u);
}

TEST_F(SerialPortFinderDeviceTest, AForeignBrandIsNotListedAndItsPortIsAskedAgain) {
    LedProductProfile foreign = barProfile();
    foreign.company = 1;
    sims[0].setLedProduct(foreign);
    startFinder();
    // Scans fall at 1, 2, 3 and 4 s. The check below asks for at least three identify frames, as
    // it runs at the very moment of the fourth scan.
    runFor(4000);
    ASSERT_EQ(lastReport().productModelList.size(), 1u);
    EXPECT_EQ(lastReport().productModelList[0]->portName, nameOf(1));
    EXPECT_EQ(finder->serialPortAdapter().openConnectionsOf(nameOf(0)).size(), 1u)
        << "its port stays open";
    EXPECT_GE(sims[0].framesWithCommand(frame::kIdentify).size(), 3u)
        << "identified again every scan";
}

TEST_F(SerialPortFinderDeviceTest, ACorruptReplyClosesThatPortOnly) {
    sims[0].corruptNextReply();
    startFinder();
    // Stopping at 1.9 s shows the state between the read that rejects the reply and the scan at 2
    // s, which works on the connections again.
    runFor(1900);  // both replies read at 1.8 s
    EXPECT_TRUE(finder->serialPortAdapter().openConnectionsOf(nameOf(0)).empty());
    EXPECT_EQ(finder->serialPortAdapter().openConnectionsOf(nameOf(1)).size(), 1u);
    runFor(100);
    ASSERT_EQ(lastReport().productModelList.size(), 1u);
    EXPECT_EQ(lastReport().productModelList[0]->portName, nameOf(1));

    runFor(2000);  // removed, opened and identified again
    EXPECT_EQ(lastReport().productModelList.size(), 2u);
}

TEST_F(SerialPortFinderDeviceTest, AReplySplitAcrossTwoReadsStillIdentifiesTheProduct) {
    // Nine bytes are less than the whole reply, so the first read can't complete the frame. The
    // port has to keep them until the rest arrives, or the product would not be listed at 3 s.
    sims[0].splitNextReply(9);
    startFinder();
    runFor(1900);  // the first read (at 1.8 s) got only the head of the reply
    sims[0].releasePending();
    runFor(1100);  // the next read brings the rest
    ASSERT_EQ(lastReport().productModelList.size(), 2u);
    const auto bar = listedOn(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->topLightNum, 12);
    EXPECT_EQ(sims[0].framesWithCommand(frame::kIdentify).size(), 2u)
        << "asked again by the second scan on the same connection, never closed";
    EXPECT_EQ(finder->serialPortAdapter().connections().size(), 2u);
}

TEST_F(SerialPortFinderDeviceTest, ASecondIdentificationReplyOfAPortAddsNoSecondProduct) {
    startFinder();
    runFor(2000);
    ASSERT_EQ(lastReport().productModelList.size(), 2u);
    // The bar answers again, unasked, with a top count of 20.
    sims[0].sendRaw(QByteArray::fromHex("aa5500000d000300016464640106060614060d0a"));
    runFor(1000);
    const ProductModelList& list = lastReport().productModelList;
    // Counts the entries itself, because listedOn() stops at the first match and would hide a
    // second product on the port.
    const auto onBar = std::count_if(list.begin(), list.end(), [&](const auto& product) {
        return product->portName == nameOf(0);
    });
    EXPECT_EQ(onBar, 1);
    EXPECT_EQ(list.size(), 2u);
    ASSERT_NE(listedOn(0), nullptr);
    // 12 is the top count of barProfile(), so the object made from the first reply was neither
    // replaced nor updated.
    EXPECT_EQ(std::dynamic_pointer_cast<LedProductModel>(listedOn(0))->topLightNum, 12)
        << "the first reply's product stays";
}

// The spot stays silent at the first scan and is found at the second, after
// the bar. The bar then announces itself again: its reply is read with the
// list of the first scan, which knew no spot.
TEST_F(SerialPortFinderDeviceTest, AReplyOfAPortFoundEarlierKeepsWhatWasFoundSince) {
    // Set before the finder starts, so the identify frame of the first scan goes unanswered and
    // the spot is found one scan later than the bar.
    sims[1].setSilent(true);
    startFinder();
    runFor(1100);  // both asked at 1 s
    sims[1].setSilent(false);
    runFor(1900);  // the bar read at 1.8 s; the spot asked again at 2 s, read at 2.6 s
    ASSERT_NE(listedOn(0), nullptr);
    ASSERT_NE(listedOn(1), nullptr);

    // Sent at 3 s, when both are listed, and read at 3.4 s. The three scans that follow would each
    // show a spot lost by handling this reply.
    sims[0].sendRaw(QByteArray::fromHex("aa5500000d000300016464640106060614060d0a"));
    for (int scan = 0; scan < 3; ++scan) {
        runFor(1000);
        SCOPED_TRACE(scan);
        EXPECT_EQ(lastReport().productModelList.size(), 2u);
        EXPECT_NE(listedOn(1), nullptr) << "the spot stays listed";
    }
    // One unanswered and one answered request. A third would mean that the spot had been dropped
    // and identified anew, which the list alone might not show.
    EXPECT_EQ(sims[1].framesWithCommand(frame::kIdentify).size(), 2u)
        << "the spot is not identified and made again";
}

TEST_F(SerialPortFinderDeviceTest, ACorruptedLengthFieldCostsOnlyThePollThatBroughtIt) {
    sims[0].setSilent(true);
    startFinder();
    runFor(1010);  // opened and asked at 1 s; the bar says nothing yet
    // The length bytes f0 0d stand for 61,453, and the seven bytes around a payload make it
    // 61,460. Only seven bytes really come, so a reader that waited for the rest would swallow the
    // bar's later reply too.
    sims[0].sendRaw(QByteArray::fromHex("aa5504f00d0102"));  // announces 61,460 bytes
    runFor(890);                                             // read at 1.8 s
    sims[0].setSilent(false);
    runFor(1100);  // asked again at 2 s, its reply read at 2.6 s
    ASSERT_NE(listedOn(0), nullptr) << "the reply of the next poll is read";
    EXPECT_EQ(finder->serialPortAdapter().openConnectionsOf(nameOf(0)).size(), 1u)
        << "no frame came out to fail validation";
}

TEST_F(SerialPortFinderDeviceTest, AResultReportGoesToTheSerialLog) {
    startFinder();
    runFor(2000);
    // Set before the report is sent, because the log entry prints it next to the result.
    finder->serialPortAdapter().pageCode = 1;
    sims[0].sendRaw(QByteArray::fromHex("aa55020001070d0a"));
    runFor(1000);
    const QByteArray log = env.readUserFile(kSerialLogFileName);
    // Compares the whole file, so finding the two products must not have logged anything before.
    // The payload byte 07 is the logged result.
    EXPECT_EQ(log,
              "2026-05-01 09:03:07  -- F=Device return - serial data interpretation F----------\n"
              "F--Result=7 --pageCode==1 \n\n");
}

// A product that answers garbage: the first goes to the serial log at once,
// the rest as one line a minute while they come, with the port and how the
// first of them began.
TEST_F(SerialPortFinderDeviceTest, GarbageFromAProductIsCountedInTheSerialLog) {
    startFinder();
    runFor(2000);
    const QByteArray first = QByteArray::fromHex("123456789abcdef01122");
    const QByteArray second = QByteArray::fromHex("fefefefefefefe");
    for (const QByteArray& noise : {first, second, first}) {
        sims[0].sendRaw(noise);
        runFor(1000);  // one poll reads it
    }
    // Reads the file anew at each call and keeps only these lines, so other log entries don't
    // disturb the counts.
    const auto lines = [this] {
        QStringList found;
        for (const QString& line :
             QString::fromUtf8(env.readUserFile(kSerialLogFileName)).split(u'\n')) {
            if (line.startsWith(QStringLiteral("Bad replies"))) {
                found << line.trimmed();
            }
        }
        return found;
    };
    const QString port = nameOf(0);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("Bad replies on %1: 1 in the last minute, the "
                                                  "first began 12 34 56 78 9a bc de f0 11 22")
                                       .arg(port)});
    // The second and third noise were only counted. They come out together as one line with the
    // count 2, which quotes the earlier of the two.
    runFor(60000);
    EXPECT_EQ(lines().size(), 2);
    // value() gives an empty string when the line is missing, so a failed count above leads to a
    // plain mismatch here and not to an access out of range.
    EXPECT_EQ(lines().value(1), QStringLiteral("Bad replies on %1: 2 in the last minute, the first "
                                               "began fe fe fe fe fe fe fe")
                                    .arg(port));
    runFor(60000);
    EXPECT_EQ(lines().size(), 2) << "nothing while none come";
    ASSERT_NE(listedOn(0), nullptr) << "noise that is no frame leaves the product listed";
}

TEST_F(SerialPortFinderDeviceTest, StoppingClosesEveryPortAndNothingOpensAgain) {
    startFinder();
    runFor(2000);
    ASSERT_EQ(finder->serialPortAdapter().connections().size(), 2u);
    finder->stop();
    // Stopped connections stay in the adapter's list, so they can still be checked here; the size
    // asserted above keeps this loop from passing on an empty list.
    for (const auto& connection : finder->serialPortAdapter().connections()) {
        EXPECT_FALSE(connection->serialPort().isOpened());
        EXPECT_FALSE(connection->isSending());
    }
    const std::size_t reportsBefore = reports.size();
    // Long enough for three more scans, any of which would add a report or open a port again.
    runFor(3000);
    EXPECT_EQ(reports.size(), reportsBefore) << "no scan after stop";
    for (const auto& connection : finder->serialPortAdapter().connections()) {
        EXPECT_FALSE(connection->serialPort().isOpened());
    }
}

}  // namespace
}  // namespace kelto

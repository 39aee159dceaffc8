/*
 * Feeds hand-built reply frames straight into handleWirelessReply, without a port or simulator,
 * and checks the manager's model and the frames handed back for sending. A test builds a manager,
 * may give it sub-devices that count as already bound, and passes replies in the order the manager
 * would send them. The model carries state from one reply to the next, so that order decides the
 * outcome. The last fixture adds notification countdowns driven by a virtual clock.
 */
#include "core/ProductCatalogue.h"
#include "device/WirelessManagerReplies.h"
#include "support/FrameHex.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

using namespace kelto;

namespace {

// The port name is what sets two managers in one test apart, so each needs its own.
std::shared_ptr<ProductWirelessManagerModel> manager(const QString& port) {
    auto model = std::make_shared<ProductWirelessManagerModel>();
    model->pid = 10;
    model->portName = port;
    model->productName = QStringLiteral("Manager");
    return model;
}

std::shared_ptr<SubDeviceModel> bound(int typeId, int deviceIndex, std::vector<int> mac) {
    auto model = std::make_shared<SubDeviceModel>();
    model->pid = typeId;
    model->deviceIndex = deviceIndex;
    model->mac = std::move(mac);
    return model;
}

// The numbers are copied out of the view because it refers to the local byte array, which is gone
// once the function returns.
FrameData replyFrame(int code, const std::vector<int>& payload) {
    const QByteArray bytes = buildFrame(code, payload);
    const FrameView view = frameView(bytes);
    return {view.begin(), view.end()};
}

std::vector<std::string> identities(const SubDeviceModelList& list) {
    std::vector<std::string> out;
    for (const auto& subDevice : list) {
        out.push_back(subDevice->getIdentityID().toStdString());
    }
    return out;
}

// Catches what a reply produces. The outlet holds pointers to this very object, so an instance
// must stay where it was created and not be copied or moved.
struct Outlet {
    std::vector<QByteArray> sent;
    AreaChangeResult areaResult = AreaChangeResult::none;
    WirelessReplyOutlet outlet{[this](QByteArray frame) { sent.push_back(std::move(frame)); },
                               &areaResult, nullptr};
};

}  // namespace

TEST(WirelessManagerRepliesTest, ScanResultListsOnlyNewSubDevices) {
    test::TestContext context;
    auto m = manager(QStringLiteral("ttyUSB0"));
    m->wirelessDeviceList = {bound(14, 1, {1, 1, 1, 1, 1, 1})};
    Outlet out;
    // Five records announced, four in the frame: bound, tree lamp, wired type, new.
    handleWirelessReply(replyFrame(0x03, {0,  5,                    //
                                          14, 1, 1, 1, 1, 1, 1, 1,  //
                                          32, 2, 2, 2, 2, 2, 2, 2,  //
                                          1,  3, 3, 3, 3, 3, 3, 3,  //
                                          14, 4, 4, 4, 4, 4, 4, 4}),
                        m, out.outlet);
    EXPECT_EQ(identities(m->findWirelessDeviceList), (std::vector<std::string>{"32-2", "14-4"}));
    const auto& lamp = m->findWirelessDeviceList[0];
    EXPECT_EQ(lamp->mac, (std::vector<int>{2, 2, 2, 2, 2, 2}));
    // A scan record has no area, so the sub-device gets 255.
    EXPECT_EQ(lamp->areaIndex, 255);
    EXPECT_EQ(lamp->wirelessManager.lock(), m);
    EXPECT_TRUE(m->isNeedFindNotify);
    // This outlet has no countdowns, so nothing lowers the count again.
    EXPECT_EQ(m->findNotifyNum, 1);
    // Of the two new sub-devices only the tree lamp is sent its LED count.
    ASSERT_EQ(out.sent.size(), 1u);
    EXPECT_EQ(out.sent[0], buildLedNumberFrame(2, getAllLightNum(*lamp)));
    EXPECT_EQ(m->wirelessDeviceList.size(), 1u);
}

TEST(WirelessManagerRepliesTest, DeviceListCarriesMacsAndQueriesUnknownOnesUntilAnswered) {
    test::TestContext context;
    auto m = manager(QStringLiteral("ttyUSB0"));
    // Both sub-devices already have a MAC, so a query in the first round can come from 14-5 alone.
    m->wirelessDeviceList = {bound(14, 1, {9, 9, 9, 9, 9, 9}), bound(32, 2, {8, 8, 8, 8, 8, 8})};
    // Records: 14-1 in area 3, the tree lamp, 14-5 not yet known, then a wired
    // type that ends the list before 14-7.
    const FrameData list = replyFrame(0x04, {5,                     //
                                             14, 1, 3,   0, 20, 0,  //
                                             32, 2, 255, 0, 0,  0,  //
                                             14, 5, 0,   0, 20, 0,  //
                                             1,  6, 0,   0, 20, 0,  //
                                             14, 7, 0,   0, 20, 0});
    Outlet out;
    handleWirelessReply(list, m, out.outlet);
    EXPECT_EQ(identities(m->wirelessDeviceList),
              (std::vector<std::string>{"14-1", "32-2", "14-5"}));
    EXPECT_EQ(m->wirelessDeviceList[0]->mac, (std::vector<int>{9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(m->wirelessDeviceList[0]->areaIndex, 3);
    EXPECT_EQ(m->wirelessDeviceList[0]->batteryLevel, 20);
    EXPECT_EQ(m->wirelessDeviceList[1]->batteryLevel, 0);
    EXPECT_FALSE(m->wirelessDeviceList[1]->needSendLedNum);
    // The frames follow the record order: the LED count for device 2, then the MAC query for
    // device 5.
    ASSERT_EQ(out.sent.size(), 2u);
    EXPECT_EQ(out.sent[0], buildLedNumberFrame(2, getAllLightNum(*m->wirelessDeviceList[1])));
    EXPECT_EQ(out.sent[1], buildQueryMacFrame(5));

    // The next list: no LED count again, the unknown MAC asked for again.
    out.sent.clear();
    handleWirelessReply(list, m, out.outlet);
    // The new list keeps the lamp's mark that its LED count was sent, or the count would go out
    // with each list.
    EXPECT_EQ(out.sent, (std::vector<QByteArray>{buildQueryMacFrame(5)}));

    // A MAC reply too short for its fields changes nothing; a full one is kept.
    handleWirelessReply(replyFrame(0x07, {5, 1, 2, 3, 4, 5}), m, out.outlet);
    EXPECT_EQ(m->wirelessDeviceList[2]->mac, (std::vector<int>(6, 0)));
    handleWirelessReply(replyFrame(0x07, {5, 1, 2, 3, 4, 5, 6}), m, out.outlet);
    EXPECT_EQ(m->wirelessDeviceList[2]->mac, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    out.sent.clear();
    handleWirelessReply(list, m, out.outlet);
    EXPECT_TRUE(out.sent.empty());
    EXPECT_EQ(m->wirelessDeviceList[2]->mac, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(WirelessManagerRepliesTest, AreaResultsKeepAnUnreportedSuccess) {
    test::TestContext context;
    struct Case {
        std::vector<int> codes;
        int result;
    };
    // Code 0x05 gives success and 0x08 failure. In both orders success wins: a later failure does
    // not replace it, and it replaces an earlier failure. Code 0x06 leaves the result at none.
    const std::vector<Case> cases = {
        {{0x05}, 1}, {{0x08}, 2}, {{0x05, 0x08}, 1}, {{0x08, 0x05}, 1}, {{0x06}, 0}};
    for (const Case& c : cases) {
        auto m = manager(QStringLiteral("ttyUSB0"));
        // A new outlet for each case starts from none, so no result leaks into the next case.
        Outlet out;
        for (int code : c.codes) {
            handleWirelessReply(replyFrame(code, {}), m, out.outlet);
        }
        EXPECT_EQ(static_cast<int>(out.areaResult), c.result)
            << c.codes.size() << " codes, first " << c.codes[0];
    }
}

// Scan results of managers whose countdowns run on virtual time.
class FindNotifyTest : public ::testing::Test {
protected:
    // The outlet starts without countdowns; setting them here makes scan results start one.
    FindNotifyTest() { out.outlet.countdowns = &countdowns; }
    void scanResult(const std::shared_ptr<ProductWirelessManagerModel>& m) {
        // The result lists no sub-devices, yet it still raises a notification.
        handleWirelessReply(replyFrame(0x03, {0, 0}), m, out.outlet);
    }
    void advance(int ms) { context.scheduler().advance(ms); }

    test::TestContext context;
    QObject owner;
    FindNotifyCountdowns countdowns{context.scheduler(), &owner};
    Outlet out;
};

TEST_F(FindNotifyTest, CountsDownFromTheLastResult) {
    auto m = manager(QStringLiteral("ttyUSB0"));
    scanResult(m);
    advance(500);
    scanResult(m);
    EXPECT_EQ(m->findNotifyNum, 2);
    // The second result came at 500, so this is virtual time 2502, with one notification left. At
    // 2503 the count reaches zero. A countdown timed from the first result would already be over.
    advance(2002);
    EXPECT_TRUE(m->isNeedFindNotify);
    EXPECT_EQ(m->findNotifyNum, 1);
    advance(1);
    EXPECT_FALSE(m->isNeedFindNotify);
    EXPECT_EQ(m->findNotifyNum, 0);
    EXPECT_FALSE(countdowns.isRunning(m->getIdentityID()));
}

TEST_F(FindNotifyTest, EachManagerHasItsOwnCountdown) {
    auto first = manager(QStringLiteral("ttyUSB0"));
    auto second = manager(QStringLiteral("ttyUSB1"));
    scanResult(first);
    advance(500);
    scanResult(second);
    // The second manager is just 503 ms past its own result and still notifies. It stops at 1503,
    // which is 1003 ms after that result.
    advance(503);  // 1003 ms after the first result
    EXPECT_FALSE(first->isNeedFindNotify);
    EXPECT_TRUE(second->isNeedFindNotify);
    advance(500);
    EXPECT_FALSE(second->isNeedFindNotify);
    EXPECT_EQ(first->findNotifyNum, 0);
    EXPECT_EQ(second->findNotifyNum, 0);
}

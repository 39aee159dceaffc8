/*
 * Feeds port-scan results into the controller and checks whom it tells and when. The fixture
 * registers a product list listener and a stored settings applier, which record what reaches them
 * in values, selectionWhenNotified and appliedTo. Tests send messages through report() and compare
 * those records, so a message that should stay quiet shows up as a record that did not grow. The
 * records accumulate over a test unless it clears them, which makes the order of the reports
 * matter.
 */
#include "device/SerialPortListController.h"

#include "core/RunTimeProductVariable.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

// Builds a new object on each call, so two calls with the same arguments give equal identities but
// different pointers. The identity joins pid, port and name: product(0, "ttyUSB0") becomes
// "0-ttyUSB0-Bar".
std::shared_ptr<ProductModel> product(int pid, const char* port) {
    auto model = std::make_shared<LedProductModel>();
    model->pid = pid;
    model->portName = QString::fromLatin1(port);
    model->productName = QStringLiteral("Bar");
    return model;
}

class SerialPortListControllerTest : public ::testing::Test {
protected:
    SerialPortListControllerTest() {
        controller.addProductListListener(
            QStringLiteral("HomePage"), nullptr,
            [this](const QString& source, AreaChangeResult value) {
                EXPECT_EQ(source, "SerialPortListController");
                values.push_back(static_cast<int>(value));
                // The selection is copied during the callback, because reading it after report()
                // returns could not show whether it changed before or after the notification.
                selectionWhenNotified.push_back(state().currentProductIdentityID);
            });
        controller.setStoredSettingsApplier([this](const ProductModelList& list) {
            for (const auto& p : list) {
                // The new-product flag must still be set when the applier runs. Known products in
                // the list are skipped, so appliedTo grows only for arrivals.
                if (p->isNewProduct) {
                    appliedTo.push_back(p->getIdentityID());
                }
            }
        });
    }

    RunTimeSelectionState& state() { return runTimeSelectionState(env.context()); }
    RunTimeProductVariable& registry() { return runTimeProductVariable(env.context()); }

    // With the defaults a message carries an empty status and area result 0, so a test that passes
    // just a list varies nothing else.
    void report(const ProductModelList& list, const QString& status = {}, int areaResult = 0) {
        FindStatusMessage message;
        message.statusText = status;
        message.productModelList = list;
        message.areaResult = static_cast<AreaChangeResult>(areaResult);
        controller.onMessage(message);
    }

    // Must stay declared before the controller, which is initialised from its context and is
    // destroyed first.
    test::TestContext env;
    SerialPortListController controller{env.context()};
    std::vector<int> values;
    std::vector<QString> selectionWhenNotified;
    std::vector<QString> appliedTo;
};

TEST_F(SerialPortListControllerTest, TheSameProductsAgainRefreshTheModelsQuietly) {
    report({product(0, "ttyUSB0"), product(13, "ttyUSB1")});
    EXPECT_EQ(values, std::vector<int>{0});
    EXPECT_EQ(appliedTo, (std::vector<QString>{"0-ttyUSB0-Bar", "13-ttyUSB1-Bar"}));
    ASSERT_EQ(registry().allProductModelList().size(), 2u);
    const auto registered = registry().allProductModelList()[0];

    // Kept in a variable so that the pointer checks below can tell this object from the equal one
    // registered by the first report.
    const auto again = product(0, "ttyUSB0");
    report({again, product(13, "ttyUSB1")});
    EXPECT_EQ(values, std::vector<int>{0}) << "unchanged: no notification";
    EXPECT_EQ(controller.productModelList()[0], again) << "the controller holds the new model";
    EXPECT_FALSE(again->isNewProduct);
    EXPECT_EQ(registry().allProductModelList()[0], registered) << "the registry is not updated";
    EXPECT_EQ(appliedTo.size(), 2u) << "nothing new: no stored setting re-applied";

    // Both identities are known, so only their order differs: the listener gets a second 0 while
    // appliedTo stays at two entries.
    report({product(13, "ttyUSB1"), product(0, "ttyUSB0")});
    EXPECT_EQ(values, (std::vector<int>{0, 0})) << "another order counts as a change";
    EXPECT_EQ(appliedTo.size(), 2u);
    EXPECT_EQ(controller.productModelList()[0]->pid, 13);
}

TEST_F(SerialPortListControllerTest, AVanishedSelectedProductIsDeselectedBeforeThePagesHear) {
    report({product(0, "ttyUSB0"), product(13, "ttyUSB1")});
    state().currentProductIdentityID = QStringLiteral("0-ttyUSB0-Bar");
    // Stored as switched off, so that the true expected after the product vanishes can only come
    // from the controller's handling of the removal.
    state().lightOpenMap.insert(QStringLiteral("0-ttyUSB0-Bar"), false);

    report({product(13, "ttyUSB1")});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(selectionWhenNotified.back(), kNoProductIdentityId);
    EXPECT_TRUE(state().lightOpenMap.value(QStringLiteral("0-ttyUSB0-Bar")))
        << "it starts switched on when it comes back";
    ASSERT_EQ(registry().allProductModelList().size(), 1u);

    report({product(13, "ttyUSB1"), product(0, "ttyUSB0")});
    EXPECT_EQ(appliedTo.back(), QStringLiteral("0-ttyUSB0-Bar")) << "back again counts as new";
}

TEST_F(SerialPortListControllerTest, InLinkageTheSelectionIsKept) {
    report({product(0, "ttyUSB0")});
    state().isLinkage = true;
    state().currentProductIdentityID = QStringLiteral("0-ttyUSB0-Bar");
    // The empty list removes the selected product, which outside linkage would reset the selection
    // to kNoProductIdentityId.
    report({});
    EXPECT_EQ(state().currentProductIdentityID, QStringLiteral("0-ttyUSB0-Bar"));
}

struct RecordingModeListener final : ModeControllerListener {
    void callBackColorRgbList(const QString& source, const MessageValue& data) override {
        EXPECT_EQ(source, "SerialPortListController");
        // A message that holds no int is recorded as -1, so it fails the comparison of values
        // instead of being dereferenced.
        values.push_back(data.get<int>() ? *data.get<int>() : -1);
    }
    std::vector<int> values;
};

TEST_F(SerialPortListControllerTest, StatusChangesAndAreaResultsAreNotified) {
    RecordingModeListener mode;
    controller.addModeListener(QStringLiteral("mode"), &mode);
    report({}, FindStatusMessage::kUsbOccupy);
    report({}, FindStatusMessage::kUsbOccupy);
    EXPECT_EQ(values, std::vector<int>{0}) << "the same status twice notifies once";
    report({});
    EXPECT_EQ(values, (std::vector<int>{0, 0}));
    EXPECT_TRUE(controller.statusText().isEmpty());

    values.clear();
    // List and status stay unchanged here, so the area result alone decides: 0 adds nothing, while
    // 1 and 2 are passed on as they are.
    report({}, {}, 0);
    report({}, {}, 1);
    report({}, {}, 2);
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    EXPECT_EQ(mode.values, (std::vector<int>{0, 0, 1, 2})) << "mode listeners hear it too";

    // The same text about another device or group is news too.
    values.clear();
    // Holds the status text constant and varies only the denial details. Of the four calls below,
    // the first changes the status, the second repeats it, the third changes the group and the
    // fourth the device, which gives three notifications.
    const auto denied = [this](const char* path, const char* group) {
        FindStatusMessage message;
        message.statusText = FindStatusMessage::kUsbNoPermission;
        message.accessDenial = PortAccessDenial{path, group};
        controller.onMessage(message);
    };
    denied("/dev/ttyUSB0", "dialout");
    denied("/dev/ttyUSB0", "dialout");
    denied("/dev/ttyUSB0", "uucp");
    denied("/dev/ttyUSB1", "uucp");
    EXPECT_EQ(values, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(controller.accessDenial(), (PortAccessDenial{"/dev/ttyUSB1", "uucp"}));
    // A status that comes without denial details must also drop those kept from the previous
    // message.
    report({}, FindStatusMessage::kUsbOccupy);
    EXPECT_FALSE(controller.accessDenial());
}

TEST_F(SerialPortListControllerTest, RemovedAndDestroyedListenersHearNothing) {
    int areaPage = 0;
    auto page = std::make_unique<QObject>();
    // The page is passed as the listener's owner. Destroying it is enough to end the calls, with
    // no removeListener().
    controller.addProductListListener(QStringLiteral("SubDeviceAreaPage"), page.get(),
                                      [&](const QString&, AreaChangeResult) { ++areaPage; });
    controller.onAreaResult(AreaChangeResult::done);
    EXPECT_EQ(areaPage, 1);
    page.reset();
    controller.onAreaResult(AreaChangeResult::done);
    EXPECT_EQ(areaPage, 1) << "its page is gone";

    // This listener was registered with a null owner, so it is removed by its name.
    controller.removeListener(QStringLiteral("HomePage"));
    values.clear();
    controller.onAreaResult(AreaChangeResult::failed);
    EXPECT_TRUE(values.empty());
}

TEST_F(SerialPortListControllerTest, TheNotifierGetsEveryNonEmptyList) {
    int calls = 0;
    controller.setNewSubDeviceNotifier([&](const ProductModelList& list) {
        EXPECT_FALSE(list.empty());
        ++calls;
    });
    report({});
    report({product(0, "ttyUSB0")});
    report({product(0, "ttyUSB0")});
    // The empty report is skipped, but the repeated list counts although it is unchanged. The
    // notifier is therefore not tied to the change check that keeps listeners quiet.
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace kelto

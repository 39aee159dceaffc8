/*
 * Checks that copying a status message also copies the products it points to, by construction and
 * by assignment. Products are held through base-class pointers, so the copy has to keep each one's
 * real class. A wireless manager must come out with its own sub-devices, linked back to the new
 * manager.
 */
#include "model/FindStatusMessage.h"

#include "model/ProductWirelessManagerModel.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

TEST(FindStatusMessageTest, ACopyClonesEveryProductAndRelinksSubDevices) {
    FindStatusMessage message;
    message.statusText = FindStatusMessage::kUsbOccupy;
    message.areaResult = AreaChangeResult::failed;
    auto bar = std::make_shared<LedProductModel>();
    bar->pid = 3;
    bar->portName = QStringLiteral("ttyUSB0");
    bar->topLightNum = 12;
    auto manager = std::make_shared<ProductWirelessManagerModel>();
    manager->pid = 10;
    manager->portName = QStringLiteral("ttyUSB1");
    auto lamp = std::make_shared<SubDeviceModel>();
    lamp->deviceIndex = 4;
    manager->wirelessDeviceList.push_back(lamp);
    // Linking comes after the lamp has joined the list, since the manager links the devices it
    // holds.
    manager->linkSubDevices();
    message.productModelList = {bar, manager};

    const FindStatusMessage copy = message;
    // The originals change after the copy was made; the copy must still read 12 and 4.
    bar->topLightNum = 1;
    lamp->deviceIndex = 9;

    EXPECT_EQ(copy.statusText, FindStatusMessage::kUsbOccupy);
    EXPECT_EQ(copy.areaResult, AreaChangeResult::failed);
    ASSERT_EQ(copy.productModelList.size(), 2u);
    const auto* copiedBar = dynamic_cast<const LedProductModel*>(copy.productModelList[0].get());
    ASSERT_NE(copiedBar, nullptr) << "the class survives the copy";
    EXPECT_NE(copiedBar, bar.get());
    EXPECT_EQ(copiedBar->topLightNum, 12);
    const auto copiedManager =
        std::dynamic_pointer_cast<ProductWirelessManagerModel>(copy.productModelList[1]);
    ASSERT_NE(copiedManager, nullptr);
    ASSERT_EQ(copiedManager->wirelessDeviceList.size(), 1u);
    EXPECT_EQ(copiedManager->wirelessDeviceList[0]->deviceIndex, 4);
    // The back link is weak and has to lead to the copied manager, not to the original.
    EXPECT_EQ(copiedManager->wirelessDeviceList[0]->wirelessManager.lock(), copiedManager);

    // Declared first and assigned on its own line, because initialising from copy would use the
    // copy constructor again instead of the assignment operator.
    FindStatusMessage assigned;
    assigned = copy;
    ASSERT_EQ(assigned.productModelList.size(), 2u);
    EXPECT_NE(assigned.productModelList[0], copy.productModelList[0]);
}

}  // namespace
}  // namespace kelto

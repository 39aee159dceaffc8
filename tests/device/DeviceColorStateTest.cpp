/*
 * Checks how DeviceColorState takes in colour models: takeModel stores a model under the link
 * named by its area model, overwriting the older one, and works out the linkage flag again. Both
 * tests feed a fresh state with models from modelFor and read its public fields directly, so no
 * thread or port is involved.
 */
#include "device/ColorOutputDispatcher.h"

#include "model/ProductIdentity.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// The red value tags the message, so a test can tell from the stored colour which of several
// models for one link was kept.
DeviceLightModel modelFor(const QString& link, int red, bool linkage = false) {
    DeviceLightModel model;
    model.outPutColorAreaModel.emplace(link);
    model.outPutColorAreaModel->topLightList = {ColorRgbModel(red, 0, 0)};
    model.runTimeSelectionState.isLinkage = linkage;
    return model;
}

TEST(DeviceColorStateTest, TheNewestModelPerLinkIsKeptAndLinksKeepTheirFirstOrder) {
    DeviceColorState state;
    const QString bar = QStringLiteral("0-ttyUSB0-Kelto 3");
    const QString spot = QStringLiteral("13-ttyUSB1-Spot");
    state.takeModel(modelFor(bar, 1));
    state.takeModel(modelFor(spot, 2));
    state.takeModel(modelFor(bar, 3));
    EXPECT_EQ(state.linkNames, (std::vector<QString>{bar, spot}));
    ASSERT_EQ(state.latestModels.size(), 2u);
    EXPECT_EQ(state.latestModels.at(bar).outPutColorAreaModel->topLightList[0].r, 3)
        << "two models within a tick: only the second is kept";

    state.takeModel(modelFor(QString(kNoProductIdentityId), 4));
    EXPECT_EQ(state.linkNames.size(), 2u) << "\"---\" is stored but adds no link";
    EXPECT_EQ(state.latestModels.count(QString(kNoProductIdentityId)), 1u);

    state.takeModel(DeviceLightModel{});
    EXPECT_EQ(state.latestModels.size(), 3u) << "a model without area model is ignored";
}

TEST(DeviceColorStateTest, TheLinkageFlagFollowsTheLastMessage) {
    DeviceColorState state;
    state.takeModel(modelFor(QString(kLinkageIdentityId), 1, true));
    EXPECT_TRUE(state.isLinkageMode);
    // The flag needs isLinkage and the group address together and is decided anew by each message,
    // so the true from the message before does not stick.
    state.takeModel(modelFor(QStringLiteral("0-ttyUSB0-Kelto 3"), 1, true));
    EXPECT_FALSE(state.isLinkageMode) << "linkage flag without the group address";
    state.takeModel(modelFor(QString(kLinkageIdentityId), 1, false));
    EXPECT_FALSE(state.isLinkageMode);
}

}  // namespace
}  // namespace kelto

/*
 * Checks the light message as a plain value: its defaults, its independence after copying, and
 * what turning it black does to colours and address. A shared helper fills the optional area model
 * with distinct values so that a lost or shared field shows up. Group messages depend on two
 * things kept in different members, the linkage flag in the run-time state and the group address
 * in the area model. The black and linkage tests check these both together and apart.
 */
#include "model/DeviceLightModel.h"

#include "model/ProductIdentity.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// Builds a message addressed to the given product, with two colours on each strip. The white
// values 1 to 5 differ from one another, so a test can tell from one element that the list was
// kept.
DeviceLightModel colouredModel(const QString& bindProductId) {
    DeviceLightModel model;
    // The area model is absent by default and has to be created before the reference below can be
    // taken.
    model.outPutColorAreaModel.emplace(bindProductId);
    OutPutColorAreaModel& area = *model.outPutColorAreaModel;
    for (const LightArea side : kStripOrder) {
        area.lightList(side) = {ColorRgbModel(10, 20, 30), ColorRgbModel(40, 50, 60)};
    }
    area.whiteLedModel.whiteLedModeEnum = WhiteLedModeEnum::whiteRgbMixAdjust;
    area.whiteLedModel.warmWhiteLedValueList = {1, 2, 3, 4, 5};
    model.exColorRgbList = {ColorRgbModel(1, 1, 1)};
    return model;
}

TEST(DeviceLightModelTest, DefaultsAndSendTypeTexts) {
    const DeviceLightModel model;
    EXPECT_FALSE(model.outPutColorAreaModel.has_value());
    // Without an area model there is no stored address, so the accessor falls back to the identity
    // that stands for no product.
    EXPECT_EQ(model.bindProductId(), kNoProductIdentityId);
    EXPECT_FALSE(model.isMustSend);
    EXPECT_TRUE(model.isColorCorrection);
    EXPECT_TRUE(model.isSaturationBoost);
    EXPECT_FALSE(model.isBypassProcessing);
    EXPECT_DOUBLE_EQ(model.colorTransitionRate, 0.65);
    EXPECT_EQ(model.deviceLightModelSendType, DeviceLightModelSendType::COMMON);

    // Both the number and the text of each send type are fixed here, so reordering or renaming a
    // value fails the test.
    const struct {
        DeviceLightModelSendType type;
        int index;
        const char* text;
    } cases[] = {
        {DeviceLightModelSendType::COMMON, 0, "DeviceLightModelSendType.COMMON"},
        {DeviceLightModelSendType::KELTO, 1, "DeviceLightModelSendType.KELTO"},
        {DeviceLightModelSendType::WIRELESS, 2, "DeviceLightModelSendType.WIRELESS"},
        {DeviceLightModelSendType::ALLSEND, 3, "DeviceLightModelSendType.ALLSEND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toIndex(c.type), c.index);
        EXPECT_EQ(enumText(c.type), QString::fromLatin1(c.text));
    }
}

TEST(DeviceLightModelTest, ACopySharesNothingWithItsSource) {
    DeviceLightModel source = colouredModel(QStringLiteral("3-ttyUSB0-Bar"));
    source.runTimeSelectionState.lightOpenMap.insert(QStringLiteral("3-ttyUSB0-Bar"), true);
    const DeviceLightModel copy = source;

    // The copy already exists, so each write below probes a different container for sharing: a
    // strip, the nested white list, the extra colours and the map of open lights.
    source.outPutColorAreaModel->topLightList[0].r = 99;
    source.outPutColorAreaModel->whiteLedModel.warmWhiteLedValueList[0] = 77;
    source.exColorRgbList[0].g = 99;
    source.runTimeSelectionState.lightOpenMap[QStringLiteral("3-ttyUSB0-Bar")] = false;

    ASSERT_TRUE(copy.outPutColorAreaModel.has_value());
    EXPECT_EQ(copy.outPutColorAreaModel->topLightList[0], ColorRgbModel(10, 20, 30));
    EXPECT_EQ(copy.outPutColorAreaModel->whiteLedModel.warmWhiteLedValueList[0], 1);
    EXPECT_EQ(copy.exColorRgbList[0], ColorRgbModel(1, 1, 1));
    EXPECT_TRUE(copy.runTimeSelectionState.isLightOpenFor(QStringLiteral("3-ttyUSB0-Bar")));
    EXPECT_EQ(copy.bindProductId(), QStringLiteral("3-ttyUSB0-Bar"));
}

// makeBlack replaces each strip list instead of blackening its entries: two colours go in and one
// black colour comes out. White values stay, and the must-send flag is set.
TEST(DeviceLightModelTest, MakeBlackLeavesOneBlackColourPerAreaAndKeepsWhiteValues) {
    DeviceLightModel model = colouredModel(QStringLiteral("3-ttyUSB0-Bar"));
    DeviceLightModel& result = model.makeBlack(false);
    EXPECT_EQ(&result, &model);
    EXPECT_TRUE(model.isMustSend);
    for (const LightArea side : kStripOrder) {
        EXPECT_EQ(model.outPutColorAreaModel->lightList(side), ColorRgbList{ColorRgbModel()});
    }
    EXPECT_EQ(model.outPutColorAreaModel->whiteLedModel.warmWhiteLedValueList[4], 5);
    EXPECT_EQ(model.bindProductId(), QStringLiteral("3-ttyUSB0-Bar"));
    EXPECT_FALSE(model.runTimeSelectionState.isLinkage);
    EXPECT_FALSE(isLinkageMessage(model));

    // Passing true also readdresses the message to the linkage group and sets the linkage flag;
    // the call with false above left both alone.
    model.makeBlack(true);
    EXPECT_EQ(model.bindProductId(), kLinkageIdentityId);
    EXPECT_TRUE(model.runTimeSelectionState.isLinkage);
    EXPECT_TRUE(isLinkageMessage(model));
}

// With no area model there is nothing to blacken or readdress, and makeBlack must not create one.
TEST(DeviceLightModelTest, MakeBlackWithoutAreaModelOnlySetsMustSend) {
    DeviceLightModel model;
    model.makeBlack(true);
    EXPECT_TRUE(model.isMustSend);
    EXPECT_FALSE(model.outPutColorAreaModel.has_value());
    EXPECT_FALSE(isLinkageMessage(model)) << "no area model: no group address";
}

// Walks through the combinations on one model: address without flag, then both, then flag without
// address. Only the middle one counts as a group message.
TEST(DeviceLightModelTest, LinkageMessageNeedsBothTheFlagAndTheGroupAddress) {
    DeviceLightModel model = colouredModel(QString(kLinkageIdentityId));
    EXPECT_FALSE(isLinkageMessage(model));
    model.runTimeSelectionState.isLinkage = true;
    EXPECT_TRUE(isLinkageMessage(model));
    model.outPutColorAreaModel->bindProductId = QStringLiteral("3-ttyUSB0-Bar");
    EXPECT_FALSE(isLinkageMessage(model));
}

}  // namespace
}  // namespace kelto

#include "device/DeviceLightModelStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelto {
namespace {

const QString kProduct = QStringLiteral("0-ttyKELTO0-Kelto 0");

DeviceLightModel topColour(const ColorRgbModel& color,
                           const QString& modeKey = QStringLiteral("SYNC")) {
    DeviceLightModel model;
    model.outPutColorAreaModel = OutPutColorAreaModel(kProduct);
    model.outPutColorAreaModel->topLightList = {color};
    model.outPutColorAreaModel->modeKey = modeKey;
    return model;
}

ColorRgbModel topOf(const DeviceLightModel* model) {
    return model->outPutColorAreaModel->topLightList.at(0);
}

TEST(DeviceLightModelStoreTest, EachTickBlendsTheNewestModelWithThePreviousFrame) {
    DeviceLightModelStore store;
    EXPECT_EQ(store.latestModelForLink(kProduct), nullptr);
    store.put(topColour({0, 0, 0}));
    EXPECT_EQ(topOf(store.latestModelForLink(kProduct)), ColorRgbModel(0, 0, 0))
        << "the first model is not blended";
    store.put(topColour({255, 0, 0}));
    std::vector<int> reds;
    for (int tick = 0; tick < 14; ++tick) {
        reds.push_back(topOf(store.latestModelForLink(kProduct)).r);
    }
    EXPECT_EQ(reds, (std::vector<int>{89, 147, 184, 208, 224, 234, 241, 245, 248, 250, 251, 252,
                                      253, 253}))
        << "89 then 147: the stored model stays as it came, only its copy is blended";
}

TEST(DeviceLightModelStoreTest, TheBlendUsesTheModelsRateAndBlueForGrownLists) {
    DeviceLightModelStore store;
    store.put(topColour({100, 100, 100}));
    store.latestModelForLink(kProduct);
    DeviceLightModel grown = topColour({0, 0, 0});
    grown.outPutColorAreaModel->topLightList.push_back({0, 0, 0});
    grown.colorTransitionRate = 0.5;
    store.put(grown);
    const DeviceLightModel* out = store.latestModelForLink(kProduct);
    EXPECT_EQ(out->outPutColorAreaModel->topLightList[0], ColorRgbModel(50, 50, 50));
    EXPECT_EQ(out->outPutColorAreaModel->topLightList[1], ColorRgbModel(0, 0, 127));
}

TEST(DeviceLightModelStoreTest, MustSendAndBypassModelsAreNotProcessed) {
    DeviceLightModelStore store;
    store.put(topColour({0, 0, 0}));
    store.latestModelForLink(kProduct);

    DeviceLightModel mustSend = topColour({20, 10, 10});
    mustSend.isMustSend = true;
    store.put(mustSend);
    DeviceLightModel* first = store.latestModelForLink(kProduct);
    EXPECT_EQ(topOf(first), ColorRgbModel(20, 10, 10)) << "neither blended nor cleaned";
    EXPECT_EQ(store.latestModelForLink(kProduct), first) << "the stored model itself";
    first->outPutColorAreaModel->topLightList[0] = {1, 2, 3};
    EXPECT_EQ(topOf(store.latestModelForLink(kProduct)), ColorRgbModel(1, 2, 3));

    DeviceLightModel bypass = topColour({20, 10, 10});
    bypass.isBypassProcessing = true;
    store.put(bypass);
    DeviceLightModel* copy = store.latestModelForLink(kProduct);
    EXPECT_EQ(topOf(copy), ColorRgbModel(20, 10, 10));
    copy->outPutColorAreaModel->topLightList[0] = {9, 9, 9};
    EXPECT_EQ(topOf(store.latestModelForLink(kProduct)), ColorRgbModel(20, 10, 10))
        << "a copy: changing it leaves the store alone";
}

TEST(DeviceLightModelStoreTest, TheCleanUpRunsAfterTheBlend) {
    DeviceLightModelStore store;
    store.put(topColour({20, 10, 10}));
    EXPECT_EQ(topOf(store.latestModelForLink(kProduct)), ColorRgbModel(0, 0, 0));
    const ColorRgbModel hue358 = colorRgbFromHsv(358.0, 0.8, 0.9);
    DeviceLightModelStore sync;
    sync.put(topColour(hue358, QStringLiteral("SYNC")));
    EXPECT_EQ(topOf(sync.latestModelForLink(kProduct)), colorRgbFromHsv(0.0, 0.8, 0.9));
    DeviceLightModelStore scene;
    scene.put(topColour(hue358, QStringLiteral("SCENE")));
    EXPECT_EQ(topOf(scene.latestModelForLink(kProduct)), hue358);
}

}  // namespace
}  // namespace kelto

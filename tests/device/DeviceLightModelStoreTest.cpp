/*
 * Checks how DeviceLightModelStore turns the newest model of a link into the frame for the next
 * tick. Link plays the worker's part: put replaces the newest model and next asks the store for a
 * frame, which it blends with the previous one and then cleans up, unless the model is marked to
 * skip this. The store remembers the last blended frame, so the results depend on the number and
 * order of next calls.
 */
#include "device/DeviceLightModelStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelto {
namespace {

const QString kProduct = QStringLiteral("0-ttyKELTO0-Kelto 0");

DeviceLightModel topColour(const ColorRgbModel& color, ModeKey modeKey = ModeKey::sync) {
    DeviceLightModel model;
    model.outPutColorAreaModel = OutPutColorAreaModel(kProduct);
    model.outPutColorAreaModel->topLightList = {color};
    model.outPutColorAreaModel->modeKey = modeKey;
    return model;
}

// One link's newest model, as the worker's intake keeps it, and the store.
struct Link {
    void put(const DeviceLightModel& model) { latest.insert_or_assign(kProduct, model); }
    DeviceLightModel* next() { return store.latestModelForLink(latest, kProduct); }

    DeviceLightModelStore::LatestModels latest;
    DeviceLightModelStore store;
};

ColorRgbModel topOf(const DeviceLightModel* model) {
    return model->outPutColorAreaModel->topLightList.at(0);
}

// Each step covers about 35 % of the remaining distance and drops the fraction: 255 * 0.35 gives
// 89, then 89 + 166 * 0.35 gives 147. Because of the dropped fraction the red stays at 253, where
// 253 + 2 * 0.35 is cut to 253 again.
TEST(DeviceLightModelStoreTest, EachTickBlendsTheNewestModelWithThePreviousFrame) {
    Link store;
    EXPECT_EQ(store.next(), nullptr);
    store.put(topColour({0, 0, 0}));
    EXPECT_EQ(topOf(store.next()), ColorRgbModel(0, 0, 0)) << "the first model is not blended";
    store.put(topColour({255, 0, 0}));
    std::vector<int> reds;
    for (int tick = 0; tick < 14; ++tick) {
        reds.push_back(topOf(store.next()).r);
    }
    EXPECT_EQ(reds, (std::vector<int>{89, 147, 184, 208, 224, 234, 241, 245, 248, 250, 251, 252,
                                      253, 253}))
        << "89 then 147: the stored model stays as it came, only its copy is blended";
}

// The second LED has no previous colour, so its blend starts from full blue: halfway from 255 to 0
// is 127.5, cut to 127. The first goes from 100 to 50 at the same rate.
TEST(DeviceLightModelStoreTest, TheBlendUsesTheModelsRateAndBlueForGrownLists) {
    Link store;
    store.put(topColour({100, 100, 100}));
    store.next();
    DeviceLightModel grown = topColour({0, 0, 0});
    grown.outPutColorAreaModel->topLightList.push_back({0, 0, 0});
    grown.colorTransitionRate = 0.5;
    store.put(grown);
    const DeviceLightModel* out = store.next();
    EXPECT_EQ(out->outPutColorAreaModel->topLightList[0], ColorRgbModel(50, 50, 50));
    EXPECT_EQ(out->outPutColorAreaModel->topLightList[1], ColorRgbModel(0, 0, 127));
}

// (20, 10, 10) is chosen because the clean-up would turn it black, so its survival shows that the
// step was skipped.
TEST(DeviceLightModelStoreTest, MustSendAndBypassModelsAreNotProcessed) {
    Link store;
    store.put(topColour({0, 0, 0}));
    store.next();

    DeviceLightModel mustSend = topColour({20, 10, 10});
    mustSend.isMustSend = true;
    store.put(mustSend);
    DeviceLightModel* first = store.next();
    EXPECT_EQ(topOf(first), ColorRgbModel(20, 10, 10)) << "neither blended nor cleaned";
    EXPECT_EQ(store.next(), first) << "the stored model itself";
    first->outPutColorAreaModel->topLightList[0] = {1, 2, 3};
    EXPECT_EQ(topOf(store.next()), ColorRgbModel(1, 2, 3));

    DeviceLightModel bypass = topColour({20, 10, 10});
    bypass.isBypassProcessing = true;
    store.put(bypass);
    DeviceLightModel* copy = store.next();
    EXPECT_EQ(topOf(copy), ColorRgbModel(20, 10, 10));
    copy->outPutColorAreaModel->topLightList[0] = {9, 9, 9};
    EXPECT_EQ(topOf(store.next()), ColorRgbModel(20, 10, 10))
        << "a copy: changing it leaves the store alone";
}

TEST(DeviceLightModelStoreTest, TheCleanUpRunsAfterTheBlend) {
    Link store;
    store.put(topColour({20, 10, 10}));
    EXPECT_EQ(topOf(store.next()), ColorRgbModel(0, 0, 0));
    // (60, 0, 0) is bright enough on its own; blended with black it is
    // (21, 0, 0), which the clean-up then blackens.
    Link fromBlack;
    fromBlack.put(topColour({0, 0, 0}));
    fromBlack.next();
    fromBlack.put(topColour({60, 0, 0}));
    EXPECT_EQ(topOf(fromBlack.next()), ColorRgbModel(0, 0, 0)) << "cleaned after the blend";
    // From the blended 21 the step is 21 + 39 * 0.35 = 34. Starting from the cleaned black would
    // give 21 again on every tick, and the colour would stay dark for good.
    EXPECT_EQ(topOf(fromBlack.next()), ColorRgbModel(34, 0, 0))
        << "the next blend starts from the blended frame, not the cleaned one";
    // Hue 358 is close enough to red to be moved to 0 in sync mode, while scene mode keeps it.
    // Each is the first model of its Link, so no blend disturbs the comparison.
    const ColorRgbModel hue358 = colorRgbFromHsv(358.0, 0.8, 0.9);
    Link sync;
    sync.put(topColour(hue358, ModeKey::sync));
    EXPECT_EQ(topOf(sync.next()), colorRgbFromHsv(0.0, 0.8, 0.9));
    Link scene;
    scene.put(topColour(hue358, ModeKey::scene));
    EXPECT_EQ(topOf(scene.next()), hue358);
}

}  // namespace
}  // namespace kelto

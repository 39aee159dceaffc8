// The wired colour component: cells per area, taps and selections, the
// child page's hand-back.
#include "pages/colour/KeltoColorComponent.h"

#include "core/ProductColorAreas.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "model/ColorResampling.h"
#include "pages/colour/ColorPageHelper.h"
#include "support/ColorPageBench.h"
#include "support/NumberedColors.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::ColorPageBench;

// Builds the expected selection: count flags, true at the listed indices. Each index must lie
// below count, since the element access does not check it.
std::vector<bool> flagsFrom(const std::vector<int>& selected, std::size_t count) {
    std::vector<bool> flags(count, false);
    for (const int index : selected) {
        flags[static_cast<std::size_t>(index)] = true;
    }
    return flags;
}

TEST(KeltoColorComponentTest, CellsFollowTheProductsLedsUpToEachAreasCap) {
    // The LED counts go in and the expected cell counts come out. An area left out of an
    // initialiser has no LEDs or no cells. More than one product is listed only for the linked
    // case.
    struct Case {
        const char* name;
        std::vector<std::pair<int, AreaCounts>> products;  // type id, LEDs
        bool linkage;
        AreaCounts cells;
        bool needLongItem2;
        bool noSideItems;
    };
    // The bar shows the caps: 12 LEDs on top become 6 cells, 6 on a bottom side become 2, and 6 on
    // a side become 3. Below the cap each LED has its own cell. The strip of type 31 differs: its
    // bottom sides get 3 cells from a single LED. The linked group takes the larger count area by
    // area, so left 1 and 2 give 2, while top 4 and 5 give 5.
    const std::vector<Case> cases = {
        {"a bar of 12 top and 6 on every side",
         {{0, {.top = 12, .leftBottom = 6, .rightBottom = 6, .left = 6, .right = 6}}},
         false,
         {.top = 6, .leftBottom = 2, .rightBottom = 2, .left = 3, .right = 3},
         false,
         false},
        {"few LEDs",
         {{0, {.top = 4, .rightBottom = 1, .left = 1, .right = 2, .exeCenterBottom = 3}}},
         false,
         {.top = 4, .rightBottom = 1, .left = 1, .right = 2, .exeCenterBottom = 1},
         false,
         false},
        {"the RGBW strip",
         {{31, {.top = 12, .leftBottom = 1, .rightBottom = 1, .left = 6, .right = 6}}},
         false,
         {.top = 6, .leftBottom = 3, .rightBottom = 3, .left = 3, .right = 3},
         false,
         false},
        {"sides only", {{0, {.left = 6, .right = 6}}}, false, {.left = 3, .right = 3}, true, false},
        {"top and bottom only",
         {{0, {.top = 12, .leftBottom = 6, .rightBottom = 6}}},
         false,
         {.top = 6, .leftBottom = 2, .rightBottom = 2},
         false,
         true},
        {"the linked group takes the largest member",
         {{0, {.top = 4, .rightBottom = 1, .left = 1, .right = 2}},
          {0, {.top = 5, .leftBottom = 1, .left = 2, .right = 1}}},
         true,
         {.top = 5, .leftBottom = 1, .rightBottom = 1, .left = 2, .right = 2},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorPageBench bench;
        for (const auto& [typeId, leds] : c.products) {
            bench.select(bench.addWired(leds, typeId));
        }
        if (c.linkage) {
            bench.enterLinkage();
        }
        KeltoColorComponent component(runTimeProductVariable(bench.env.context()));
        // Starts from an empty model, then counts the cells, and sets the side flags last, once
        // the counts are in place.
        component.init(ColorModeModel{});
        component.reSetColorAreaNum();
        component.adjustSideFlags();
        EXPECT_EQ(component.keltoColorModel.areaCounts(), c.cells);
        // The strip has one colour for each cell over all areas, 6 + 2 + 2 + 3 + 3 = 16 for the
        // first bar, and starts in the default colour with nothing selected.
        EXPECT_EQ(component.keltoColorModel.colorRgbList,
                  ColorRgbList(static_cast<std::size_t>(c.cells.sum()), kDefaultColor));
        EXPECT_EQ(component.keltoColorModel.selectColorList,
                  std::vector<bool>(static_cast<std::size_t>(c.cells.sum()), false));
        EXPECT_EQ(component.isNeedLongItem2, c.needLongItem2);
        EXPECT_EQ(component.isNoSideItems, c.noSideItems);
    }
}

TEST(KeltoColorComponentTest, TheStripIsCutIntoTheProductsAreasInStripOrder) {
    ColorPageBench bench;
    bench.select(bench.addWired());
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    KeltoColorComponent& kelto = helper.keltoColorComponent;
    helper.refreshKeltoList(kelto, helper.getAutoSaveColorModel());
    // Each cell gets a colour that tells its position, so the lists below show where every cell
    // went. This comes after the refresh, so that the cut alone brings the numbers to the models.
    kelto.keltoColorModel.colorRgbList = test::numberedColors(16);
    helper.applyStripToKeltoColorModels();
    const OutPutColorAreaModel& area = *kelto.keltoSelectColorModelList[0]->outPutColorAreaModel;
    // The strip runs from the right bottom up the right side, over the top and down the left. The
    // second argument of indexRange is a length: (2, 3) means cells 2, 3 and 4. The lengths 2 + 3
    // + 6 + 3 + 2 use up all 16 cells.
    EXPECT_EQ(test::indicesOf(area.rightBottomLightList), test::indexRange(0, 2));
    EXPECT_EQ(test::indicesOf(area.rightLightList), test::indexRange(2, 3));
    EXPECT_EQ(test::indicesOf(area.topLightList), test::indexRange(5, 6));
    EXPECT_EQ(test::indicesOf(area.leftLightList), test::indexRange(11, 3));
    EXPECT_EQ(test::indicesOf(area.leftBottomLightList), test::indexRange(14, 2));
    EXPECT_TRUE(area.exeCenterBottomLightList.empty());
}

TEST(KeltoColorComponentTest, ATapSelectsOnlyThatCellAndGivesItThePickersColour) {
    ColorPageBench bench;
    bench.select(bench.addWired());
    // Has to come before the helper, whose picker reads the stored hue when it is constructed.
    bench.env.context().service<ConfigReadWrite>().setColorHue(120);
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    int saves = 0;
    int rebuilds = 0;
    helper.setAutoSaveHook([&] { ++saves; });
    helper.setRebuildRequest([&] { ++rebuilds; });
    helper.isShowKelto = true;
    KeltoColorComponent& kelto = helper.keltoColorComponent;
    // All cells start selected, so the tap must clear the other 15 as well as keep its own.
    kelto.keltoColorModel.selectColorList.assign(16, true);

    kelto.onSelectChange(3);
    EXPECT_EQ(kelto.keltoColorModel.selectColorList, flagsFrom({3}, 16));
    // No saved strip for the product: blue cells, of which cell 3 took hue 120.
    ColorRgbList expected(16, kDefaultColor);
    expected[3] = {0, 255, 0};
    EXPECT_EQ(kelto.keltoColorModel.colorRgbList, expected);
    EXPECT_EQ(bench.messages(DeviceLightModelSendType::KELTO).size(), 1u);
    EXPECT_EQ(saves, 1);
    // Only a lower bound: the page may be asked to rebuild more than once for a tap, whereas the
    // message and the save must come exactly once.
    EXPECT_GE(rebuilds, 1);

    // A tap past the cells does nothing.
    kelto.onSelectChange(16);
    // 16 is the first index past the cells. The earlier selection stays, and no second save is
    // asked for.
    EXPECT_EQ(kelto.keltoColorModel.selectColorList, flagsFrom({3}, 16));
    EXPECT_EQ(saves, 1);
}

TEST(KeltoColorComponentTest, TheTwoTilesSelectTheHalvesOfTheStrip) {
    struct Case {
        std::size_t cells;
        int tile;
        std::vector<int> selected;
    };
    // With an odd count the middle cell goes to the first tile: of 5 cells, tile 0 takes 0 to 2
    // and tile 1 takes 3 and 4.
    const std::vector<Case> cases = {
        {10, 1, {5, 6, 7, 8, 9}},
        {10, 0, {0, 1, 2, 3, 4}},
        {5, 1, {3, 4}},
        {5, 0, {0, 1, 2}},
    };
    ColorPageBench bench;
    KeltoColorComponent component(runTimeProductVariable(bench.env.context()));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cells) + " cells, tile " + std::to_string(c.tile));
        // The component is shared by all cases, so the selection and the colours are reset to the
        // case's cell count each time.
        component.keltoColorModel.selectColorList.assign(c.cells, false);
        component.keltoColorModel.colorRgbList.assign(c.cells, kDefaultColor);
        component.selectHalf(c.tile);
        EXPECT_EQ(component.keltoColorModel.selectColorList, flagsFrom(c.selected, c.cells));
        // Unlike a tap on a single cell, choosing a half leaves the colours alone, and the check
        // after the loop shows that nothing was sent either.
        EXPECT_EQ(component.keltoColorModel.colorRgbList, ColorRgbList(c.cells, kDefaultColor));
    }
    EXPECT_TRUE(bench.sender.lightModels.empty());
}

TEST(KeltoColorComponentTest, ASavedStripOfAnOlderCellCountIsFittedSideBySide) {
    // 16 saved colours for a product that now has 14 cells: each bottom side
    // had two and now has one.
    ColorPageBench bench(
        R"([{"name":"0-ttyW0-Bar",)"
        R"("rightBottomLightList":[{"r":1,"g":0,"b":0},{"r":2,"g":0,"b":0}],)"
        R"("rightLightList":[{"r":3,"g":0,"b":0},{"r":4,"g":0,"b":0},{"r":5,"g":0,"b":0}],)"
        R"("topLightList":[{"r":6,"g":0,"b":0},{"r":7,"g":0,"b":0},{"r":8,"g":0,"b":0},)"
        R"({"r":9,"g":0,"b":0},{"r":10,"g":0,"b":0},{"r":11,"g":0,"b":0}],)"
        R"("leftLightList":[{"r":12,"g":0,"b":0},{"r":13,"g":0,"b":0},{"r":14,"g":0,"b":0}],)"
        R"("leftBottomLightList":[{"r":15,"g":0,"b":0},{"r":16,"g":0,"b":0}],)"
        R"("exeCenterBottomLightList":[]}])");
    // As the first wired product, this bar is the one the saved record is for. It has 1 + 3 + 6 +
    // 3 + 1 = 14 cells against 16 saved colours.
    bench.select(
        bench.addWired({.top = 6, .leftBottom = 1, .rightBottom = 1, .left = 3, .right = 3}));
    // Building the helper is enough to load and fit the saved strip; the test makes no refresh
    // call. Each side is fitted by itself, so the bottom sides keep 1 and 15 and drop 2 and 16,
    // and the other sides stay as saved.
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    KeltoColorComponent& kelto = helper.keltoColorComponent;
    // Cut in strip order as saved, the left bottom cell would show the left
    // side's last colour (14).
    EXPECT_EQ(test::indicesOf(kelto.keltoColorModel.colorRgbList),
              (std::vector<int>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(kelto.keltoColorModel.selectColorList, std::vector<bool>(14, false));
    helper.setKeltoAllSelect(true);
    EXPECT_EQ(kelto.keltoColorModel.selectColorList, std::vector<bool>(14, true));
    EXPECT_TRUE(kelto.isAllSegmentSelected());
}

// Every side of every linked member gets colours for all its cells, however
// long the saved sides are: cut in strip order as saved, the last sides got
// none and the member's last LEDs went dark.
TEST(KeltoColorComponentTest, EveryLinkedMemberGetsColoursOnEverySide) {
    // The bar's own record as a saved configuration writes it: one colour a side.
    ColorPageBench bench(
        R"([{"name":"0-ttyW0-Bar",)"
        R"("rightBottomLightList":[{"r":0,"g":255,"b":0}],"rightLightList":[{"r":0,"g":255,"b":0}],)"
        R"("topLightList":[{"r":0,"g":255,"b":0}],"leftLightList":[{"r":0,"g":255,"b":0}],)"
        R"("leftBottomLightList":[{"r":0,"g":255,"b":0}],"exeCenterBottomLightList":[]}])");
    const auto bar = bench.addWired();
    // The second member is smaller and has no bottom sides, so the members differ both in their
    // counts and in which sides they have.
    bench.addWired({.top = 4, .left = 2, .right = 2});
    bench.select(bar);
    bench.enterLinkage();
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    KeltoColorComponent& kelto = helper.keltoColorComponent;
    // The group's cells are counted before the refresh, which hands each member its share of
    // colours.
    kelto.reSetColorAreaNum();
    helper.refreshKeltoList(kelto, helper.getAutoSaveColorModel());
    ASSERT_EQ(kelto.keltoSelectColorModelList.size(), 2u);
    const ColorRgbModel green{0, 255, 0};
    for (const auto& model : kelto.keltoSelectColorModelList) {
        const QString identity = model->identity();
        SCOPED_TRACE(identity.toStdString());
        ASSERT_TRUE(model->outPutColorAreaModel);
        const AreaCounts cells =
            productAreaCounts(runTimeProductVariable(bench.env.context()), identity);
        // A side without cells must come out empty, as the second member's bottom sides do; every
        // other side needs exactly as many colours as cells.
        for (const LightArea area : kStripOrder) {
            const ColorRgbList& side = model->outPutColorAreaModel->lightList(area);
            EXPECT_EQ(side.size(), static_cast<std::size_t>(cells.of(area)))
                << "side " << static_cast<int>(area);
            // Only the bar has a saved record with known colours, so the other member is checked
            // for the lengths alone.
            if (model->productModel == bar) {
                EXPECT_EQ(side, ColorRgbList(side.size(), green))
                    << "side " << static_cast<int>(area);
            }
        }
    }

    // The group's own saved sides, one colour each, reach all of its cells at
    // a replay; each side keeps its colour.
    const ColorModeModel saved = helper.getAutoSaveColorModel();
    const ColorRgbList strip = KeltoColorComponent::fittedSavedStrip(
        runTimeProductVariable(bench.env.context()), QString(kLinkageIdentityId), saved);
    const AreaCounts groupCells =
        productAreaCounts(runTimeProductVariable(bench.env.context()), QString(kLinkageIdentityId));
    ASSERT_EQ(strip.size(), static_cast<std::size_t>(groupCells.sum()));
    // Cut back into sides so that each can be compared with its own saved colour; a strip of the
    // right length could still have its colours on the wrong sides.
    const OutPutColorAreaModel sides =
        splitStripToAreaModel(QString(kLinkageIdentityId), strip, groupCells);
    EXPECT_EQ(sides.topLightList,
              ColorRgbList(static_cast<std::size_t>(groupCells.top), ColorPageBench::kSavedTop));
    EXPECT_EQ(sides.leftBottomLightList,
              ColorRgbList(static_cast<std::size_t>(groupCells.leftBottom),
                           ColorPageBench::kSavedLeftBottom));
}

// The group's cells grow when a larger member arrives: the strip grows with
// them, each side keeping its colours.
TEST(KeltoColorComponentTest, TheStripFollowsTheCellsWhenAMemberArrives) {
    ColorPageBench bench;
    bench.select(bench.addWired({.top = 4, .left = 2, .right = 2}));
    bench.enterLinkage();
    KeltoColorComponent kelto(runTimeProductVariable(bench.env.context()));
    kelto.init(ColorModeModel{});
    kelto.reSetColorAreaNum();
    // A copy, because the model's own counts change when the second product arrives.
    const AreaCounts small = kelto.keltoColorModel.areaCounts();
    ASSERT_EQ(small, (AreaCounts{.top = 4, .left = 2, .right = 2}));
    const ColorRgbModel red{255, 0, 0};
    // Paints all 8 cells, so that any cell that is not red later on was added without a side to
    // copy from.
    std::fill(kelto.keltoColorModel.colorRgbList.begin(), kelto.keltoColorModel.colorRgbList.end(),
              red);

    bench.addWired();
    // The same call that set up the strip now has to resize it: the colours already there must be
    // stretched and not reset to the default.
    kelto.reSetColorAreaNum();
    const AreaCounts cells = kelto.keltoColorModel.areaCounts();
    ASSERT_EQ(cells, productAreaCounts(runTimeProductVariable(bench.env.context()),
                                       QString(kLinkageIdentityId)));
    ASSERT_GT(cells.sum(), small.sum());
    EXPECT_EQ(kelto.keltoColorModel.colorRgbList.size(), static_cast<std::size_t>(cells.sum()));
    // The selection is resized along with the colours and comes back empty, so both lists keep one
    // entry for each cell.
    EXPECT_EQ(kelto.keltoColorModel.selectColorList,
              std::vector<bool>(static_cast<std::size_t>(cells.sum()), false));
    const OutPutColorAreaModel sides = splitStripToAreaModel(
        QString(kLinkageIdentityId), kelto.keltoColorModel.colorRgbList, cells);
    // These are the sides the small group already had. Their added cells are red too, for instance
    // when the top grows from 4 cells to 6.
    for (const LightArea area : {LightArea::top, LightArea::left, LightArea::right}) {
        EXPECT_EQ(sides.lightList(area),
                  ColorRgbList(static_cast<std::size_t>(cells.of(area)), red))
            << "side " << static_cast<int>(area);
    }
    // The group had no bottom cells before, so there was no colour to carry on and the new ones
    // take the default.
    EXPECT_EQ(sides.rightBottomLightList,
              ColorRgbList(static_cast<std::size_t>(cells.rightBottom), kDefaultColor));
}

TEST(KeltoColorComponentTest, TheChildPagesModelBringsItsColoursBack) {
    ColorPageBench bench;
    bench.addWired();
    bench.addWired();
    bench.enterLinkage();
    ColorPageHelper helper(bench.env.context(), bench.colorModeController());
    KeltoColorComponent& kelto = helper.keltoColorComponent;
    helper.refreshKeltoList(kelto, helper.getAutoSaveColorModel());

    std::vector<std::pair<QString, ColorRouteResult>> pushed;
    // Stands in for the navigator: it checks that the tapped model itself travels in the
    // arguments, then keeps the result callback so the test can decide when the child page closes
    // and with what.
    const ChildPageOpener opener = [&](const QString& route, const QVariantMap& arguments,
                                       ColorRouteResult onResult) {
        EXPECT_EQ(colorModelOf<KeltoColorModel>(arguments.value(kModelArgument)),
                  kelto.keltoSelectColorModelList[1]);
        pushed.emplace_back(route, std::move(onResult));
    };
    // Holds a share of the model, which keeps it alive and editable after the list below is
    // rebuilt with new objects.
    const auto edited = kelto.keltoSelectColorModelList[1];
    // Opened twice to get two callbacks, one for an early close and one for a proper hand-back.
    kelto.gotoChildrenPage(opener, edited);
    kelto.gotoChildrenPage(opener, edited);
    ASSERT_EQ(pushed.size(), 2u);
    EXPECT_EQ(pushed[0].first, QStringLiteral("/childrenKeltoColoPage"));

    // The list is rebuilt while the child is open; the child edits its model.
    helper.refreshKeltoList(kelto, helper.getAutoSaveColorModel());
    const auto rebuilt = kelto.keltoSelectColorModelList[1];
    // Makes sure the rebuild really made a new object; otherwise the edit below would show in the
    // list without any hand-back.
    ASSERT_NE(rebuilt, edited);
    const OutPutColorAreaModel before = *rebuilt->outPutColorAreaModel;
    edited->outPutColorAreaModel->topLightList = {{1, 2, 3}};

    // The result is a plain bool and carries no model, so the list must stay as it was.
    pushed[0].second(QVariant(true));  // popped too early
    EXPECT_EQ(*rebuilt->outPutColorAreaModel, before);
    const OutPutColorAreaModel other = *kelto.keltoSelectColorModelList[0]->outPutColorAreaModel;
    // The returned model is no longer in the list, so its entry cannot be found by pointer. The
    // colours must still reach the rebuilt entry, and the first product must keep its own.
    pushed[1].second(QVariant::fromValue(edited));
    EXPECT_EQ(rebuilt->outPutColorAreaModel->topLightList, (ColorRgbList{{1, 2, 3}}));
    EXPECT_EQ(*kelto.keltoSelectColorModelList[0]->outPutColorAreaModel, other);
}

TEST(KeltoColorComponentTest, AChildPagePoppedAfterItsParentIsGoneChangesNothing) {
    ColorPageBench bench;
    bench.select(bench.addWired());
    // The callback and the model are declared outside the block so that both outlive the helper,
    // as they do when a child page closes after its parent.
    ColorRouteResult onResult;
    std::shared_ptr<KeltoColorModel> model;
    {
        ColorPageHelper helper(bench.env.context(), bench.colorModeController());
        helper.refreshKeltoList(helper.keltoColorComponent, helper.getAutoSaveColorModel());
        model = helper.keltoColorComponent.keltoSelectColorModelList[0];
        helper.keltoColorComponent.gotoChildrenPage(
            [&](const QString&, const QVariantMap&, ColorRouteResult result) {
                onResult = std::move(result);
            },
            model);
    }
    // Makes sure the opener really ran and handed over a callback, since calling an empty one
    // would throw.
    ASSERT_TRUE(onResult);
    onResult(QVariant::fromValue(model));  // the sanitizers see a late write
    // The model is kept alive by the test's own share, and its colours are still there after the
    // late callback.
    EXPECT_TRUE(model->outPutColorAreaModel.has_value());
}

}  // namespace
}  // namespace kelto

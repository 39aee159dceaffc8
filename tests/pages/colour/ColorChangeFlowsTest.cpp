// From a change of the picker to the colour models and the one message it
// sends, by the product kinds the page shows.
#include "pages/colour/ColorPageHelper.h"

#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "model/ProductIdentity.h"
#include "support/ColorPageBench.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::ColorPageBench;
using enum DeviceLightModelSendType;

// Checks the fan-out of one picker change: from hsvColorComponent into the strip's cells, the
// wired bar's area lists and the wireless devices' LEDs, then out as a message recorded by the
// bench. open() chooses the product, builds the helper and fills its lists, and has to run before
// device() and cells(), which read through that helper. A test then calls the picker's handler and
// compares models and messages. Virtual time moves when a test advances the scheduler, which makes
// the gating testable to the millisecond.
constexpr ColorRgbModel kDarkRed{100, 0, 0};
constexpr ColorRgbModel kOrange{255, 128, 0};

// A page of one wired bar (16 cells) and a manager with two placed strips,
// the picker at hue 120, full saturation and brightness.
class ColorChangeFlowsTest : public ::testing::Test {
protected:
    // The hue is stored before a helper exists, since open() builds the picker from the settings
    // it finds. The second number of each strip is its LED count, so the manager's message holds 3
    // + 2 = 5 colours.
    void SetUp() override {
        bench.env.context().service<ConfigReadWrite>().setColorHue(120);
        bar = bench.addWired();
        hub = bench.addManager({{16, 3, 0}, {16, 2, 1}});
    }

    // Linked (both kinds) or one of the two as the current product.
    ColorPageHelper& open(bool linkage, bool wired = true) {
        if (linkage) {
            bench.enterLinkage();
        } else {
            bench.select(wired ? std::static_pointer_cast<ProductModel>(bar) : hub);
        }
        helper =
            std::make_unique<ColorPageHelper>(bench.env.context(), bench.colorModeController());
        helper->adjustShowAllLight(ColorPageEnum::ParentColoPage);
        helper->refreshKeltoList(helper->keltoColorComponent, helper->getAutoSaveColorModel());
        helper->refreshWirelessList(helper->wirelessColorComponent);
        ColorRgbList& cells = helper->keltoColorComponent.keltoColorModel.colorRgbList;
        // A colour foreign to the picker's hue 120 makes untouched cells recognisable. The
        // selection list gets the same length as the cells, as it holds one flag for each.
        cells.assign(cells.size(), kDarkRed);
        helper->keltoColorComponent.keltoColorModel.selectColorList.assign(cells.size(), false);
        return *helper;
    }

    WirelessColorModel& device(std::size_t i) {
        return *helper->wirelessColorComponent.wirelessColorModelList[i];
    }
    ColorRgbList& cells() { return helper->keltoColorComponent.keltoColorModel.colorRgbList; }

    // Declared before the helper, which works on the bench's context: members are destroyed in
    // reverse order, so the helper goes first.
    ColorPageBench bench;
    std::shared_ptr<LedProductModel> bar;
    std::shared_ptr<ProductWirelessManagerModel> hub;
    std::unique_ptr<ColorPageHelper> helper;
};

TEST_F(ColorChangeFlowsTest, BothKindsWithoutASelectedCellRecolourEveryProductInOneAllSend) {
    ColorPageHelper& page = open(true);
    ASSERT_TRUE(page.isShowKelto && page.isShowWireless);
    page.hsvColorComponent.onBrightnessChanged(0.5);

    // Hue 120 at full saturation and half brightness is a green at about half strength. With
    // nothing selected it replaces the whole colour in the products' lists, while the strip's
    // cells stay dark red.
    const ColorRgbModel half = colorRgbFromHsv(120, 1, 0.5);
    EXPECT_EQ(cells(), ColorRgbList(16, kDarkRed)) << "no cell was selected";
    const OutPutColorAreaModel& area =
        *page.keltoColorComponent.keltoSelectColorModelList[0]->outPutColorAreaModel;
    EXPECT_EQ(area.topLightList, ColorRgbList(6, half));
    EXPECT_EQ(area.leftBottomLightList, ColorRgbList(2, half));
    EXPECT_EQ(device(0).colorRgbList, ColorRgbList(3, half));
    EXPECT_EQ(device(1).colorRgbList, ColorRgbList(2, half));

    const std::vector<DeviceLightModel> sent = bench.messages(ALLSEND);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bench.sender.lightModels.size(), 1u);
    EXPECT_EQ(sent[0].bindProductId(), QString(kLinkageIdentityId));
    EXPECT_EQ(sent[0].exColorRgbList, ColorRgbList(5, half));
    EXPECT_TRUE(sent[0].isColorCorrection);
    EXPECT_FALSE(sent[0].isBypassProcessing);

    // The red button: the whole colour takes hue 0 from the picker.
    page.hsvColorComponent.onHueTap(0);
    EXPECT_EQ(device(0).colorRgbList, ColorRgbList(3, colorRgbFromHsv(0, 1, 0.5)));
}

TEST_F(ColorChangeFlowsTest, WiredOnlyChangesTheOneMovedPartOfEachSelectedCell) {
    ColorPageHelper& page = open(false);
    ASSERT_TRUE(page.isShowKelto && !page.isShowWireless);
    cells()[0] = kOrange;
    page.keltoColorComponent.keltoColorModel.selectColorList[0] = true;
    page.keltoColorComponent.keltoColorModel.selectColorList[5] = true;
    page.hsvColorComponent.onSatChanged(0.5);

    ColorRgbModel orange = kOrange;
    ColorRgbModel red = kDarkRed;
    ColorRgbList expected(16, kDarkRed);
    // Each selected cell keeps its own hue and brightness and takes the saturation alone: dark red
    // 100, 0, 0 becomes 100, 50, 50. The picker's hue of 120 does not reach the cells.
    expected[0] = withSaturation(orange, 0.5);
    expected[5] = withSaturation(red, 0.5);
    EXPECT_EQ(cells(), expected);
    EXPECT_NEAR(colorRgbToHsv(cells()[0]).hue, colorRgbToHsv(kOrange).hue, 1.0);
    const std::vector<DeviceLightModel> sent = bench.messages(KELTO);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(bench.sender.lightModels.size(), 1u);
    EXPECT_EQ(sent[0].bindProductId(), bar->getIdentityID());
    // The cells start with the two of the right bottom, then three of the right side, so cell 0
    // leads rightBottomLightList and cell 5 is the first of topLightList.
    EXPECT_EQ(sent[0].outPutColorAreaModel->rightBottomLightList,
              (ColorRgbList{expected[0], kDarkRed}));
    EXPECT_EQ(sent[0].outPutColorAreaModel->topLightList[0], expected[5]);
    EXPECT_EQ(page.keltoColorComponent.keltoSelectColorModelList[0]
                  ->outPutColorAreaModel->getProductColorRgbList(),
              sent[0].outPutColorAreaModel->getProductColorRgbList());
}

TEST_F(ColorChangeFlowsTest, AnOperatedDeviceThatIsNotSelectedKeepsItsLedsButIsStillSent) {
    ColorPageHelper& page = open(false, false);
    ASSERT_TRUE(!page.isShowKelto && page.isShowWireless);
    WirelessColorComponent& wireless = page.wirelessColorComponent;
    wireless.isOperateOneProduct = true;
    wireless.operateWirelessColorModel = wireless.wirelessColorModelList[0];
    page.hsvColorComponent.onHueTap(0);

    // The operated device has not been selected, so its LEDs stay at the default. The strip's
    // cells show the new red and a message leaves all the same.
    EXPECT_EQ(device(0).colorRgbList, ColorRgbList(3, kDefaultColor));
    EXPECT_EQ(cells(), ColorRgbList(cells().size(), (ColorRgbModel{255, 0, 0})));
    ASSERT_EQ(bench.messages(WIRELESS).size(), 1u);
    EXPECT_EQ(bench.messages(WIRELESS)[0].bindProductId(), hub->getIdentityID());

    // Selected, a single-colour device takes the change on every LED, a
    // per-LED one only on its flagged LEDs.
    device(0).isSelect = true;
    device(0).isSingleColor = false;
    device(0).colorSelectList = {false, true, false};
    page.hsvColorComponent.onHueTap(120);
    EXPECT_EQ(device(0).colorRgbList, (ColorRgbList{kDefaultColor, {0, 255, 0}, kDefaultColor}));
    // The flags still mark the middle LED alone, yet the red reaches all three: a single-colour
    // device ignores them. The three taps fall at one moment of virtual time and three messages
    // result, so no tap was held back.
    device(0).isSingleColor = true;
    page.hsvColorComponent.onHueTap(0);
    EXPECT_EQ(device(0).colorRgbList, ColorRgbList(3, (ColorRgbModel{255, 0, 0})));
    EXPECT_EQ(bench.messages(WIRELESS).size(), 3u);
}

TEST_F(ColorChangeFlowsTest, GatedChangesPassOncePerFiftyMilliseconds) {
    ColorPageHelper& page = open(false);
    page.keltoColorComponent.keltoColorModel.selectColorList.assign(16, true);
    struct Step {
        int afterMs;
        double value;
        bool sent;
    };
    // The gap counts from the last accepted change, not the last refused one: 0.5 passes at 0 ms,
    // 0.6 fails at 30, and 0.7 passes at 50 although it comes 20 ms after 0.6. At 99 ms 0.8 is one
    // short of the next 50, while 1.0 and 0.1 pass at that same moment.
    const std::vector<Step> steps = {
        {0, 0.5, true},
        {30, 0.6, false},
        {20, 0.7, true},
        // Each end of the range passes, both within 50 ms of the last
        // accepted change.
        {49, 0.8, false},
        {0, 1.0, true},
        {0, 0.1, true},
    };
    std::size_t messages = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("value " + std::to_string(step.value));
        bench.env.scheduler().advance(step.afterMs);
        page.hsvColorComponent.onSatChanged(step.value);
        messages += step.sent ? 1 : 0;
        EXPECT_EQ(bench.messages(KELTO).size(), messages);
        if (step.sent) {
            // The cells' largest component is 100, so one byte step moves the saturation by 0.01,
            // the tolerance here.
            EXPECT_NEAR(colorRgbToHsv(cells()[0]).saturation, step.value, 0.01);
        }
    }
}

TEST_F(ColorChangeFlowsTest, WirelessOnlyWithoutAnOperatedDeviceIsNeverGated) {
    ColorPageHelper& page = open(false, false);
    page.hsvColorComponent.onSatChanged(0.5);
    bench.env.scheduler().advance(5);
    page.hsvColorComponent.onSatChanged(0.6);
    const ColorRgbModel expected = colorRgbFromHsv(120, 0.6, 1);
    EXPECT_EQ(device(0).colorRgbList, ColorRgbList(3, expected));
    EXPECT_EQ(cells(), ColorRgbList(cells().size(), expected));
    const std::vector<DeviceLightModel> sent = bench.messages(WIRELESS);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].exColorRgbList, ColorRgbList(5, expected));
}

TEST(ColorChangeFlowsTreeLampTest, ATreeLampIsStoredOnlyOnceAProductViewHoldsTheLampStore) {
    ColorPageBench bench;
    const auto hub = bench.addManager({{33, 18, 0}});
    bench.select(hub);
    auto lamp = std::dynamic_pointer_cast<TreeLampModel>(hub->wirelessDeviceList[0]);
    ASSERT_NE(lamp, nullptr);
    // The lamp starts in card mode with pattern 4. The first tap has to turn it to single colour
    // in memory without reaching the file; the second, after useTreeLampHelper(), writes the
    // record with the pattern kept.
    lamp->isSingleColorNoColorCard = false;
    lamp->selectPicIndex = 4;
    ColorPageHelper page(bench.env.context(), bench.colorModeController());
    page.adjustShowAllLight(ColorPageEnum::ParentColoPage);
    page.refreshWirelessList(page.wirelessColorComponent);
    const QString lampFile = QStringLiteral("TreeLampUserConfig.json");

    page.hsvColorComponent.onHueTap(0);
    EXPECT_TRUE(lamp->isSingleColorNoColorCard);
    EXPECT_FALSE(bench.env.readUserFile(lampFile).contains(lamp->getMacKey().toUtf8()));

    page.useTreeLampHelper();
    page.hsvColorComponent.onHueTap(60);
    const QByteArray stored = bench.env.readUserFile(lampFile);
    EXPECT_TRUE(stored.contains(lamp->getMacKey().toUtf8())) << stored.constData();
    EXPECT_TRUE(stored.contains("\"index\": 4") || stored.contains("\"index\":4"))
        << stored.constData();
}

TEST_F(ColorChangeFlowsTest, SelectAllWithNothingSelectedGivesAnEmptySelection) {
    // No product is chosen and open() is not used, so the strip has no cells: select all sets its
    // flag and the list of flags stays empty.
    ColorPageHelper page(bench.env.context(), bench.colorModeController());
    page.setKeltoAllSelect(true);
    EXPECT_TRUE(page.keltoColorComponent.isAllSelect);
    EXPECT_TRUE(page.keltoColorComponent.keltoColorModel.selectColorList.empty());
}

}  // namespace
}  // namespace kelto

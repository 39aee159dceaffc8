/*
 * Pins down what is known about products by type id, such as names, type tests and pictures, and
 * how LED counts and drawing cells are worked out for one product or a linked group. The count
 * tests build models with product(), hand them to the registry with updateAllProductModelList,
 * which replaces the previous list, and read the results through areaCells and lightNums. Both
 * helpers use the registry of the current thread's context, so a TestContext has to be alive. A
 * linked group has no counts until enterLinkage has been called.
 */
#include "core/ProductCatalogue.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/TreeLampSelectionReader.h"
#include "model/SubDeviceModel.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelto {
namespace {

// Answers from `records` in place of the stored picture choices and notes each key it is asked
// for, so a test can check both the form of the key and whether a lookup took place at all.
class FakeTreeLampReader final : public TreeLampSelectionReader {
public:
    std::optional<int> selectedPictureIndex(const QString& macKey) override {
        asked.push_back(macKey);
        // find rather than operator[], which would insert a 0 for an unknown key, and 0 is a valid
        // picture index.
        const auto found = records.find(macKey);
        return found != records.end() ? std::optional<int>(found->second) : std::nullopt;
    }
    std::map<QString, int> records;
    std::vector<QString> asked;
};

// `counts` runs top, left bottom, right bottom, left, right, centre bottom, and the total is their
// sum: {12, 6, 6, 6, 6, 1} gives 37. Empty braces stand for six zeros, which suits tests that only
// need the type.
std::shared_ptr<ProductModel> product(int pid, const char* port, std::array<int, 6> counts) {
    auto model = createProductModel(pid);
    model->pid = pid;
    model->portName = QString::fromLatin1(port);
    model->productName = getProductName(pid);
    model->topLightNum = counts[0];
    model->leftBottomLightNum = counts[1];
    model->rightBottomLightNum = counts[2];
    model->leftLightNum = counts[3];
    model->rightLightNum = counts[4];
    model->exeCenterBottomLightNum = counts[5];
    model->allLightNum = counts[0] + counts[1] + counts[2] + counts[3] + counts[4] + counts[5];
    return model;
}

// The counts as the test's own thread registry gives them.
std::array<int, 6> areaCells(const QString& target) {
    // The results come in the same order as `counts` in product(), so input and expectation can be
    // compared place by place.
    const RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    return {
        getTopAreaCount(registry, target),         getLeftBottomAreaCount(registry, target),
        getRightBottomAreaCount(registry, target), getLeftAreaCount(registry, target),
        getRightAreaCount(registry, target),       getExeCenterBottomAreaCount(registry, target)};
}

// Uses the order of areaCells and appends the total as a seventh value. These are LED counts, not
// the capped cells.
std::array<int, 7> lightNums(const QString& target) {
    const RunTimeProductVariable& registry = runTimeProductVariable(ThreadContext::current());
    return {getTopLightNum(registry, target),         getLeftBottomLightNum(registry, target),
            getRightBottomLightNum(registry, target), getLeftLightNum(registry, target),
            getRightLightNum(registry, target),       getExeCenterBottomLightNum(registry, target),
            getProductAllLightNum(registry, target)};
}

TEST(ProductCatalogueTest, EveryDisplayNameExactly) {
    const std::map<int, QString> names = {
        {0, "Kelto 3"},
        {1, "Kelto 2"},
        {2, "Kelto 4"},
        {3, "Kelto 5"},
        {4, "Nolva Tesk1"},
        {6, "Kelto 3W-34U"},
        {7, "Kelto 3W-40U"},
        {8, "Nolva Tesk2J"},
        {9, "Nolva Vantu 1"},
        {10, "USB-BLE"},
        {11, "Kelto 3W-40U-J"},
        {12, "Nolva Vantu 2-27"},
        {13, "Kelto 3W ARGB+Nolva Spot 2"},
        {14, "Nolva Tesk4"},
        {15, "Nolva Screl3M"},
        {16, "Nolva Screl2M"},
        {17, "Nolva Orbel20"},
        {18, "Nolva Vantu 3-27 ARGB"},
        {19, "Kelto 3W-40U-J+Nolva Spot 2"},
        {20, "Nolva Vantu 4-24 ARGB"},
        {21, "Nolva Vantu 5-24"},
        {22, "Kelto 3W ARGB"},
        {23, "Nolva Vantu 2-27 ARGB"},
        {24, "Nolva Vantu 5-24 ARGB"},
        {25, "Kelto 2W+ARGB"},
        {26, QStringLiteral("Kelto 3W-34U ARGB+Nolva Spot 2 ")},
        {27, QStringLiteral("Kelto-2") + QChar(0xFF08) + "DL" + QChar(0xFF09)},
        {28, "Plim-310"},
        {29, "Nolva Tesk2-USB"},
        {30, "Kelto3W ARGB+Nolva Spot 2"},
        {31, "Kelto 7-34(DL)"},
        {32, "Nolva Rosk112"},
        {33, "Nolva Rosk15"},
        {34, "Nolva Rosk19"},
        {35, "Kelto2W ARGB+Nolva Spot 2"},
        {36, "Kelto 8"},
        {37, "Kelto 5 ARGB"},
        {38, "Kelto 9"},
    };
    // The range goes past both ends of the table. The ids without an entry, -1, 5, 39 and 40, must
    // give the general name.
    for (int id = -1; id <= 40; ++id) {
        SCOPED_TRACE("type id " + std::to_string(id));
        const auto found = names.find(id);
        EXPECT_EQ(getProductName(id),
                  found != names.end() ? found->second : QStringLiteral("Kelto-Product"));
    }
    // The space at the end of name 26 belongs to it and is easily lost in an edit, so it gets a
    // check of its own.
    EXPECT_TRUE(getProductName(26).endsWith(u' '));
    EXPECT_EQ(getProductName(27).size(), 11) << "two full-width parentheses, one code unit each";
    // The first seven characters fill indexes 0 to 6, which puts the parentheses at 7 and 10,
    // around the two letters at 8 and 9.
    EXPECT_EQ(getProductName(27).at(7).unicode(), 0xFF08);
    EXPECT_EQ(getProductName(27).at(10).unicode(), 0xFF09);
}

TEST(ProductCatalogueTest, TypeTests) {
    const ProductIdLists& lists = productIdLists();
    // The loop alone would also pass with a shortened list; the fixed size makes a dropped or
    // added id show up.
    EXPECT_EQ(lists.wired.size(), 28u);
    for (int id : lists.wired) {
        EXPECT_TRUE(isWiredProduct(id)) << id;
        EXPECT_FALSE(isSubDeviceType(id)) << id;
    }
    // Besides the sub-device types this takes in the wireless manager, 10, and the ids 5, 39 and
    // -1, which have no name of their own.
    for (int id : {4, 5, 8, 10, 14, 15, 16, 17, 32, 33, 34, 39, -1}) {
        EXPECT_FALSE(isWiredProduct(id)) << id;
    }
    for (int id : {4, 8, 14, 15, 16, 17, 32, 33, 34}) {
        EXPECT_TRUE(isSubDeviceType(id)) << id;
    }
    EXPECT_TRUE(isSpecialPageType(10) && isSpecialPageType(29) && !isSpecialPageType(0));
    EXPECT_TRUE(isSpotType(29) && !isSpotType(14));
    EXPECT_TRUE(isColorViewVariantProduct(24) && !isColorViewVariantProduct(23));
    EXPECT_TRUE(isWin11DlType(27) && isWin11DlType(31) && !isWin11DlType(2));

    EXPECT_TRUE(isTreeLampModel(*product(33, "", {})));
    LedProductModel notALamp;
    notALamp.pid = 33;
    EXPECT_FALSE(isTreeLampModel(notALamp)) << "the type id alone is not enough";
    // The opposite case: the right class with the type id of another product must fail too, so
    // both conditions count.
    TreeLampModel wrongType;
    wrongType.pid = 14;
    EXPECT_FALSE(isTreeLampModel(wrongType));
}

TEST(ProductCatalogueTest, LargeAndSmallPictures) {
    test::TestContext env;
    const QString folder = productPicturesFolder();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/data/app_assets/assets/fake/")));
    // There are two fallbacks: this one for the id -1, and `unknown` for types that have no
    // picture.
    const ProductImageSource link{QStringLiteral("assets/images/link_icon.png"),
                                  ImageSourceType::asset};
    const ProductImageSource unknown{QStringLiteral("assets/images/kelto_product.png"),
                                     ImageSourceType::asset};
    EXPECT_EQ(getProductPicture(-1), link);
    EXPECT_EQ(getProductPicture(2), unknown) << "a known wired type without a picture";
    EXPECT_EQ(getProductPicture(39), unknown);
    EXPECT_EQ(getProductPicture(10),
              (ProductImageSource{folder + "usb_icon.dll", ImageSourceType::file}));
    // Variants share one picture: 12 with 23, and 1 with both 25 and 27.
    EXPECT_EQ(getProductPicture(12), getProductPicture(23));
    EXPECT_EQ(getProductPicture(1), getProductPicture(25));
    EXPECT_EQ(getProductPicture(1).path, folder + "kelto_2/kelto_2.dll");
    EXPECT_EQ(getProductPicture(27), getProductPicture(1));

    EXPECT_EQ(getProductImg(*product(12, "", {})), getProductImg(*product(23, "", {})));
    EXPECT_EQ(getProductImg(*product(12, "", {})).path,
              folder + "nolva_vantu2/nolva_vantu2_small.dll");
    EXPECT_EQ(getProductImg(*product(0, "", {})), unknown);
    EXPECT_EQ(getProductImg(*product(10, "", {})).path, folder + "usb_small.dll");

    auto lamp = std::static_pointer_cast<TreeLampModel>(product(33, "", {}));
    // No picture has been chosen on a new lamp, and that state has an image of its own, different
    // from the one for an index past the end.
    EXPECT_EQ(getProductImg(*lamp).path, folder + "above_pic.dll");
    lamp->selectPicIndex = 4;
    EXPECT_EQ(getProductImg(*lamp),
              (ProductImageSource{folder + "nolva_rosk1_5/nolva_rosk1_5_pic_4.dll",
                                  ImageSourceType::file}));
    lamp->selectPicIndex = 9;  // past the end of the nine shapes
    EXPECT_EQ(getProductImg(*lamp).path, folder + "nolva_rosk1_5/nolva_rosk1_5_small.dll");

    // An asset source holds a relative path that is resolved below the install folder, while a
    // file source already holds its full path and comes back unchanged.
    EXPECT_EQ(imageSourceFilePath(unknown),
              env.root() + "/install/data/app_assets/assets/images/kelto_product.png");
    EXPECT_EQ(imageSourceFilePath(getProductPicture(10)), folder + "usb_icon.dll");
}

TEST(ProductCatalogueTest, TreeLampLedCountComesFromItsStoredPicture) {
    test::TestContext env;
    auto lamp = std::static_pointer_cast<TreeLampModel>(product(33, "", {}));
    // product() with empty counts left this at 0; a distinct value shows when the lamp's own count
    // is used.
    lamp->allLightNum = 18;
    lamp->mac = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(getAllLightNum(*lamp), 18) << "nothing stored: the lamp's own count";

    // The context owns the reader, so the reference is good only while this service stays
    // installed. The cast is needed to reach `records` and `asked`, which the interface does not
    // have.
    auto& reader = static_cast<FakeTreeLampReader&>(
        env.context().setService<TreeLampSelectionReader>(std::make_unique<FakeTreeLampReader>()));
    EXPECT_EQ(getAllLightNum(*lamp), 18) << "no record";
    ASSERT_FALSE(reader.asked.empty());
    EXPECT_EQ(reader.asked.back(), "-1-2-3-4-5-6");
    // An index from 0 to 8 gives the count of that picture, -1 falls back to the lamp's own 18,
    // and anything past the end gives 41, for 9 just as for 100.
    const struct {
        int stored;
        int leds;
    } cases[] = {{4, 11}, {0, 15}, {8, 17}, {-1, 18}, {9, 41}, {100, 41}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stored index " + std::to_string(c.stored));
        reader.records[QStringLiteral("-1-2-3-4-5-6")] = c.stored;
        EXPECT_EQ(getAllLightNum(*lamp), c.leds);
    }
    // Remembered so that the check after the strip shows that no further lookup was made for it.
    const std::size_t asks = reader.asked.size();
    auto strip = product(14, "", {});
    strip->allLightNum = 3;
    EXPECT_EQ(getAllLightNum(*strip), 3);
    EXPECT_EQ(reader.asked.size(), asks) << "only tree lamps read the store";
}

class ProductCatalogueRegistryTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialized in the order of declaration, and the two
    // references below are taken from this context.
    test::TestContext env;
    RunTimeProductVariable& registry = runTimeProductVariable(env.context());
    RunTimeSelectionState& state = runTimeSelectionState(env.context());
    const QString link = QString(kLinkageIdentityId);
};

// Cells are the LED counts cut to the caps 6, 2, 2, 3, 3 and 1. `narrow` has 2 LEDs on the right,
// below the cap of 3, and so gets 2 cells there, while its 6 on the left are cut to 3.
TEST_F(ProductCatalogueRegistryTest, AreaCellsOfOneProductAreCapped) {
    auto bar = product(0, "ttyA", {12, 6, 6, 6, 6, 0});
    auto narrow = product(0, "ttyB", {12, 6, 6, 6, 2, 0});
    auto small = product(22, "ttyC", {4, 1, 1, 1, 1, 0});
    // Reports 2 and 0 LEDs at the bottom yet is expected to show 3 cells on each half, so for this
    // type those cells do not follow the counts.
    auto rgbw = product(31, "ttyD", {12, 2, 0, 6, 6, 0});
    auto spot = product(13, "ttyE", {12, 6, 6, 6, 6, 1});
    registry.updateAllProductModelList({bar, narrow, small, rgbw, spot});

    using Cells = std::array<int, 6>;  // top, leftBottom, rightBottom, left, right, centre
    EXPECT_EQ(areaCells(bar->getIdentityID()), (Cells{6, 2, 2, 3, 3, 0}));
    EXPECT_EQ(getAreaCountSum(registry, bar->getIdentityID()), 16);
    EXPECT_EQ(areaCells(narrow->getIdentityID()), (Cells{6, 2, 2, 3, 2, 0}));
    EXPECT_EQ(areaCells(small->getIdentityID()), (Cells{4, 1, 1, 1, 1, 0}));
    EXPECT_EQ(areaCells(rgbw->getIdentityID()), (Cells{6, 3, 3, 3, 3, 0}))
        << "the RGBW strip has three cells on each bottom half";
    EXPECT_EQ(areaCells(spot->getIdentityID()), (Cells{6, 2, 2, 3, 3, 1}));
    EXPECT_EQ(getAreaCountSum(registry, spot->getIdentityID()), 17);
    // A product that reports no LED is drawn with no cell, the RGBW strip too.
    for (const int type : {0, 31}) {
        auto dark = product(type, "ttyZ", {0, 0, 0, 0, 0, 0});
        registry.updateAllProductModelList({dark});
        EXPECT_EQ(areaCells(dark->getIdentityID()), (Cells{0, 0, 0, 0, 0, 0})) << type;
    }
    // The loop above replaced the list, so the products are put back; the unknown id is then
    // looked up among real ones.
    registry.updateAllProductModelList({bar, narrow, small, rgbw, spot});
    EXPECT_EQ(areaCells(QStringLiteral("9-nowhere-x")), (Cells{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(areaCells(link), (Cells{0, 0, 0, 0, 0, 0})) << "linkage off: no such product";
}

// Each area takes the least of three numbers: the cap, the group's LED count and the largest count
// among the members. For the centre, `first` has 1 LED and `second` none; the largest is 1, so the
// group shows one cell.
TEST_F(ProductCatalogueRegistryTest, LinkedGroupCellsAreTheSmallestOfCapGroupAndLargestMember) {
    auto first = product(13, "ttyA", {12, 8, 8, 9, 9, 1});
    auto second = product(0, "ttyB", {20, 4, 4, 6, 6, 0});
    registry.updateAllProductModelList({first, second});
    // Setting the flag alone creates no group, which is why the first two checks expect zeros.
    state.isLinkage = true;

    using Cells = std::array<int, 6>;
    EXPECT_EQ(areaCells(link), (Cells{0, 0, 0, 0, 0, 0})) << "the group was never made";
    EXPECT_EQ(lightNums(link), (std::array<int, 7>{0, 0, 0, 0, 0, 0, 0}));

    registry.enterLinkage(registry.sharedAllProductModelList());
    EXPECT_EQ(areaCells(link), (Cells{6, 2, 2, 3, 3, 1}));
    EXPECT_EQ(getAreaCountSum(registry, link), 17);

    // Members smaller than the caps bound the cells; managers do not count.
    auto manager = product(10, "ttyM", {12, 6, 6, 6, 6, 1});
    auto tiny = product(22, "ttyT", {4, 1, 1, 1, 0, 0});
    // If the manager counted as a member, the top would give 6 and the centre 1 instead of 4 and
    // 0.
    registry.updateAllProductModelList({tiny, manager});
    EXPECT_EQ(areaCells(link), (Cells{4, 1, 1, 1, 0, 0}));
    registry.updateAllProductModelList({manager});
    EXPECT_EQ(areaCells(link), (Cells{0, 0, 0, 0, 0, 0})) << "only a manager: no member counts";
    EXPECT_EQ(areaCells(manager->getIdentityID()), (Cells{6, 2, 2, 3, 3, 1}))
        << "any other target resolves as a product, linkage or not";
}

TEST_F(ProductCatalogueRegistryTest, LedCountsOfATarget) {
    auto bar = product(13, "ttyA", {20, 7, 7, 9, 9, 1});
    registry.updateAllProductModelList({bar});
    // Outside linkage the counts are those the product reports, with no cap: 20 stays 20, and the
    // total is 53.
    EXPECT_EQ(lightNums(bar->getIdentityID()), (std::array<int, 7>{20, 7, 7, 9, 9, 1, 53}));
    EXPECT_EQ(lightNums(QStringLiteral("1-x-y")), (std::array<int, 7>{0, 0, 0, 0, 0, 0, 0}));

    registry.enterLinkage(registry.sharedAllProductModelList());
    // In linkage the LED counts ignore the target, so even a meaningless id gives the group's
    // values, cut to 12, 6, 6, 6, 6 and 1, 37 in all. Area cells differ here: they still resolve
    // any target but the group's id as a product.
    for (const QString& target : {link, bar->getIdentityID(), QStringLiteral("---")}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(lightNums(target), (std::array<int, 7>{12, 6, 6, 6, 6, 1, 37}));
    }
}

// True needs three things at once: a current product, a type such as 9, and linkage switched off.
// The steps take these away one at a time.
TEST_F(ProductCatalogueRegistryTest, CurrentSpecialProduct) {
    EXPECT_FALSE(isCurrentSpecialProduct(env.context())) << "no current product";
    auto bar = product(9, "ttyA", {12, 6, 6, 6, 6, 0});
    auto plain = product(0, "ttyB", {12, 6, 6, 6, 6, 0});
    registry.updateAllProductModelList({bar, plain});
    state.currentProductIdentityID = bar->getIdentityID();
    EXPECT_TRUE(isCurrentSpecialProduct(env.context()));
    state.isLinkage = true;
    EXPECT_FALSE(isCurrentSpecialProduct(env.context()));
    // Switched off again so that the last result comes from the plain product's type and not from
    // linkage.
    state.isLinkage = false;
    state.currentProductIdentityID = plain->getIdentityID();
    EXPECT_FALSE(isCurrentSpecialProduct(env.context()));
}

}  // namespace
}  // namespace kelto

// Colour cards: the blended expansion, a card spread over each kind of
// product and sent, the pick stored, a lost or deleted user card replaced,
// the add tile's limit and the ids of new cards.
#include "pages/colour/ColorCardComponent.h"

#include "core/ProductModelFactory.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ColorCardConfigStores.h"
#include "model/ProductIdentity.h"
#include "pages/colour/ColorPageHelper.h"
#include "support/ColorPageBench.h"

#include <QSaveFile>

#include <gtest/gtest.h>

#include <memory>

namespace kelto {
namespace {

using test::ColorPageBench;
using enum DeviceLightModelSendType;

constexpr ColorRgbModel kRed{255, 0, 0};
constexpr ColorRgbModel kBlue{0, 0, 255};
constexpr ColorRgbModel kGreen{0, 255, 0};

// The default pair expands to five colours with known ends and a known middle, which later tests
// compare with. An empty list makes a card without colours.
ColorCardModel userCard(int id, ColorRgbList colours = {kRed, kBlue}) {
    ColorCardModel card;
    card.id = id;
    card.colorRgbList = std::move(colours);
    return card;
}

// Two built-in cards of the time category: 21 green, 22 red to blue.
const char* const kBuiltInCards =
    R"({"colorCard":[)"
    R"({"id":21,"colorRgbList":[{"r":0,"g":255,"b":0}],"name":"sunrise","classify":"scene_time"},)"
    R"({"id":22,"colorRgbList":[{"r":255,"g":0,"b":0},{"r":0,"g":0,"b":255}],)"
    R"("name":"morning_mist","classify":"scene_time"}]})";

// The blends weigh the first colour with 70, 50 and 30 percent and cut the fraction: 255 * 0.7 =
// 178.5 becomes 178, 127.5 becomes 127 and 76.5 becomes 76. Rounding would fail here. An empty
// card stays empty and a single colour is not repeated.
TEST(ColorCardExpansionTest, NeighboursGetThreeTruncatedBlendsBetweenThem) {
    EXPECT_TRUE(expandColorCard({}).empty());
    EXPECT_EQ(expandColorCard({kGreen}), ColorRgbList{kGreen});
    EXPECT_EQ(expandColorCard({kRed, kBlue}),
              (ColorRgbList{kRed, {178, 0, 76}, {127, 0, 127}, {76, 0, 178}, kBlue}));
    ColorRgbList eight;
    // The eight colours all differ, so one that lands in a wrong place is noticed.
    for (int i = 0; i < 8; ++i) {
        eight.push_back({i * 30, 255 - i * 30, i});
    }
    const ColorRgbList expanded = expandColorCard(eight);
    // Eight colours have seven gaps with three blends in each: 8 + 7 * 3 = 29. Card colour i
    // therefore sits at 4 * i, the last one at 28.
    ASSERT_EQ(expanded.size(), 29u);
    for (std::size_t i = 0; i < eight.size(); ++i) {
        EXPECT_EQ(expanded[4 * i], eight[i]) << "card colour " << i << " keeps its place";
    }
}

class ColorCardComponentTest : public ::testing::Test {
protected:
    // The built-in cards are written in the constructor so that they are on disk before a test
    // body opens a page and loads its lists.
    ColorCardComponentTest() {
        bench.env.writeInstalledConfig(QStringLiteral("colorCardConfig.json"), kBuiltInCards);
    }

    // A page controller for the current product (or the linked group), its
    // lists made as the colour page makes them.
    ColorCardComponent& openFor(const std::shared_ptr<ProductModel>& product) {
        // A null product leaves the bench's selection as it is, so a test can set up the linked
        // group first.
        if (product) {
            bench.select(product);
        }
        // A second call replaces the helper and destroys the one before it, so references taken
        // through the old page must not be used after that.
        helper =
            std::make_unique<ColorPageHelper>(bench.env.context(), bench.colorModeController());
        helper->adjustShowAllLight(ColorPageEnum::ParentColoPage);
        // Picking a card writes into these wired and wireless lists, and the tests read the result
        // back from them, so they are filled before the component is handed out.
        helper->refreshKeltoList(helper->keltoColorComponent, helper->getAutoSaveColorModel());
        helper->refreshWirelessList(helper->wirelessColorComponent);
        ColorCardComponent& cards = helper->useColorCardComponent();
        cards.loadColorCardLists();
        return cards;
    }
    void storeUserCards(const std::vector<ColorCardModel>& cards) {
        auto& store = bench.env.context().service<UserColorCardConfigFileProxy>();
        for (const ColorCardModel& card : cards) {
            // A failed ASSERT leaves this helper but not the test that called it; the test is
            // marked failed and runs on.
            ASSERT_TRUE(store.saveColorCard(card));
        }
    }
    // The choice as a fresh store reads it from the file.
    std::optional<ColorCardProductModel> storedChoice(const BaseProductModel& product) {
        // A second proxy object is made on purpose: the context's own one could answer from memory
        // and hide a choice that was not written.
        ColorCardProductConfigFileProxy fresh(bench.env.context());
        const auto found = fresh.findByProduct(colorCardProductKey(product));
        // Two layers fold into one: no search result and a result without a record both come back
        // as nullopt, so a caller needs a single check.
        return found ? *found : std::nullopt;
    }
    WirelessColorModelList& wirelessModels() {
        return helper->wirelessColorComponent.wirelessColorModelList;
    }

    // Members are destroyed in reverse order, so the helper goes first, while the context and the
    // mode controller it was built with still exist. Keep bench above helper.
    ColorPageBench bench;
    std::unique_ptr<ColorPageHelper> helper;
};

TEST_F(ColorCardComponentTest, AWiredProductTakesTheCardOverItsCellsInOneMessageShownAtOnce) {
    const auto bar = bench.addWired();  // 2, 3, 6, 3, 2 cells
    ColorCardComponent& cards = openFor(bar);
    cards.selectColorCard(*bar, userCard(60));

    const ColorRgbList& strip = helper->keltoColorComponent.keltoColorModel.colorRgbList;
    // The strip has one colour per cell: 2 + 3 + 6 + 3 + 2 = 16. The card's five expanded colours
    // are spread over these, with its ends on the first and last cell.
    ASSERT_EQ(strip.size(), 16u);
    EXPECT_EQ(strip.front(), kRed);
    EXPECT_EQ(strip.back(), kBlue);
    const auto sent = bench.messages(KELTO);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].colorTransitionRate, 0.0);
    ASSERT_TRUE(sent[0].outPutColorAreaModel);
    // Every side has LEDs for its cells: the areas are the strip, cut.
    ColorRgbList areas;
    // Joining the areas in strip order must give back the strip itself, which shows that no colour
    // is lost, doubled or put on the wrong side at a cut.
    for (const LightArea area : kStripOrder) {
        const ColorRgbList& list = sent[0].outPutColorAreaModel->lightList(area);
        areas.insert(areas.end(), list.begin(), list.end());
    }
    EXPECT_EQ(areas, strip);
    // The product's model on the page follows.
    const auto& model = helper->keltoColorComponent.keltoSelectColorModelList.at(0);
    EXPECT_EQ(model->outPutColorAreaModel->lightList(LightArea::rightBottom).front(), kRed);

    const auto stored = storedChoice(*bar);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isSingleColorNoColorCard);
    EXPECT_EQ(stored->colorCardId, 60);
    // A pick is recorded in two places, the stored file and the product object in memory. Both are
    // checked because the page goes on working with the object.
    EXPECT_EQ(bar->colorCardId, 60);
    EXPECT_FALSE(bar->isSingleColorNoColorCard);
}

TEST_F(ColorCardComponentTest, ASpotLampShowsTheMiddleColourOnEveryLed) {
    for (const int type : {4, 8}) {
        SCOPED_TRACE(type);
        const auto hub = bench.addManager({{type, 5, 0}});
        ColorCardComponent& cards = openFor(hub);
        // The card goes to the sub-device itself here, not to its manager.
        cards.selectColorCard(*hub->wirelessDeviceList[0], userCard(60));
        // Five LEDs take the five expanded colours; the middle is the 50 % blend.
        EXPECT_EQ(wirelessModels().at(0)->colorRgbList,
                  ColorRgbList(5, ColorRgbModel(127, 0, 127)));
        const auto sent = bench.messages(WIRELESS);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().exColorRgbList, ColorRgbList(5, ColorRgbModel(127, 0, 127)));
        // Both rounds share one bench, so the messages are cleared; otherwise the second type
        // could pass on what the first one sent.
        bench.clearMessages();
    }
}

TEST_F(ColorCardComponentTest, ATreeLampShowsTheCardOverItsShapeAndTheLastColourOnTheRest) {
    constexpr int kShape = 0;
    const int shapeLeds = getTreeLampPictureList(32)[kShape].ledNum;
    constexpr int kPanelLeds = 41;
    // The shape must leave LEDs over, or the later check of the rest would compare two empty lists
    // and prove nothing.
    ASSERT_LT(shapeLeds, kPanelLeds);
    // The stored index 0 chooses the same shape as kShape, whose LED count the checks use. The
    // file is written before the hub is added, so it is in place for whatever reads it from then
    // on.
    bench.env.writeUserFile(QStringLiteral("TreeLampUserConfig.json"),
                            R"({"TreeLamp": [{"id": "-7-7-7-7-0-1", "index": 0}]})");
    const auto hub = bench.addManager({{32, kPanelLeds, 0}});
    ColorCardComponent& cards = openFor(hub);
    // Three different colours let the checks tell the card's end from its middle: blue has to
    // reach the shape's last LED and fill the rest of the panel.
    cards.selectColorCard(*hub, userCard(60, {kRed, kGreen, kBlue}));

    const ColorRgbList& leds = wirelessModels().at(0)->colorRgbList;
    ASSERT_EQ(leds.size(), static_cast<std::size_t>(kPanelLeds));
    EXPECT_EQ(leds.front(), kRed);
    // LEDs 0 to shapeLeds - 1 belong to the shape, so its last one is at shapeLeds - 1 and the
    // rest begins at shapeLeds.
    EXPECT_EQ(leds[static_cast<std::size_t>(shapeLeds) - 1], kBlue)
        << "the card ends with the shape";
    EXPECT_EQ(ColorRgbList(leds.begin() + shapeLeds, leds.end()),
              ColorRgbList(static_cast<std::size_t>(kPanelLeds - shapeLeds), kBlue));
    // The lamp's frames carry its shape's LEDs only.
    const auto sent = bench.messages(WIRELESS);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].exColorRgbList, ColorRgbList(leds.begin(), leds.begin() + shapeLeds));
}

TEST_F(ColorCardComponentTest, EachKindOfTargetGetsItsMessages) {
    struct Case {
        const char* name;
        bool linked;
        std::size_t kelto, wireless, allSend;
    };
    const Case cases[] = {
        {"a manager: one message per sub-device", false, 0, 2, 0},
        {"the linked group: one message for all", true, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a bench of its own, so neither the messages nor the linked state of one
        // case reach the next.
        ColorPageBench fresh;
        fresh.env.writeInstalledConfig(QStringLiteral("colorCardConfig.json"), kBuiltInCards);
        // The wired product is there in both cases. For the manager, the expected count of zero
        // wired messages shows that a pick leaves other products alone.
        fresh.addWired();
        const auto hub = fresh.addManager({{16, 3, 0}, {16, 2, 4}});
        if (c.linked) {
            fresh.enterLinkage();
        } else {
            fresh.select(hub);
        }
        ColorPageHelper page(fresh.env.context(), fresh.colorModeController());
        page.adjustShowAllLight(ColorPageEnum::ParentColoPage);
        page.refreshKeltoList(page.keltoColorComponent, page.getAutoSaveColorModel());
        page.refreshWirelessList(page.wirelessColorComponent);
        ColorCardComponent& cards = page.useColorCardComponent();
        cards.loadColorCardLists();
        // The group is represented by a product model of its own, taken from the registry once
        // linkage is entered; the cast gives both branches one pointer type.
        BaseProductModel* target =
            c.linked ? static_cast<BaseProductModel*>(
                           runTimeProductVariable(fresh.env.context()).linkageProductModel())
                     : hub.get();
        ASSERT_NE(target, nullptr);
        cards.selectColorCard(*target, userCard(60));
        EXPECT_EQ(fresh.messages(KELTO).size(), c.kelto);
        EXPECT_EQ(fresh.messages(WIRELESS).size(), c.wireless);
        const auto all = fresh.messages(ALLSEND);
        ASSERT_EQ(all.size(), c.allSend);
        for (const auto& model : page.wirelessColorComponent.wirelessColorModelList) {
            // The models on the page take the card whichever way it was sent, so this holds for
            // the group too, where no separate wireless message goes out.
            EXPECT_EQ(model->colorRgbList.front(), kRed);
        }
        if (c.linked) {
            EXPECT_EQ(all[0].exColorRgbList.size(), 5u);
            EXPECT_EQ(page.keltoColorComponent.keltoColorModel.colorRgbList.front(), kRed);
        }
    }
}

TEST_F(ColorCardComponentTest, APickWhileTheLightIsOffIsKeptAndStoredButNotSent) {
    const auto bar = bench.addWired();
    // The light is switched off before the page is opened, so neither the opening nor the pick may
    // send a message.
    bench.setLightOpen(bar->getIdentityID(), false);
    ColorCardComponent& cards = openFor(bar);
    cards.selectColorCard(*bar, userCard(60));
    // The sender's whole list is checked rather than one message type, so a message of an
    // unexpected type would fail the test too.
    EXPECT_TRUE(bench.sender.lightModels.empty());
    EXPECT_EQ(helper->keltoColorComponent.keltoColorModel.colorRgbList.front(), kRed);
    ASSERT_TRUE(storedChoice(*bar));
    EXPECT_EQ(storedChoice(*bar)->colorCardId, 60);
}

TEST_F(ColorCardComponentTest, ACardWithoutColoursChangesNoColour) {
    const auto hub = bench.addManager({{16, 3, 0}});
    ColorCardComponent& cards = openFor(hub);
    // This is a copy. A reference would follow the model and make the comparison below true
    // whatever the pick did.
    const ColorRgbList before = wirelessModels().at(0)->colorRgbList;
    cards.selectColorCard(*hub, userCard(60, {}));
    EXPECT_EQ(wirelessModels().at(0)->colorRgbList, before);
    EXPECT_TRUE(bench.sender.lightModels.empty());
    EXPECT_EQ(hub->colorCardId, 60) << "the pick is still the product's";
}

// The rows fix the border between the two kinds of id: 49 is kept although no such card is listed,
// while 50 without a card is replaced. With user cards 90 and 91, the lost 777 becomes 90, the
// first of them and not the last.
TEST_F(ColorCardComponentTest, AProductWhoseUserCardIsGoneMovesToAnotherWithoutStoringIt) {
    struct Case {
        const char* name;
        int productCard;
        std::vector<ColorCardModel> userCards;
        int expected;
    };
    const Case cases[] = {
        {"the first user card", 777, {userCard(90, {kGreen}), userCard(91)}, 90},
        {"no user card: the first built-in one", 777, {}, 21},
        {"50 counts as a user card", 50, {}, 21},
        {"a built-in id stays", 49, {}, 49},
        {"a user card that exists stays", 91, {userCard(90), userCard(91)}, 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorPageBench fresh;
        fresh.env.writeInstalledConfig(QStringLiteral("colorCardConfig.json"), kBuiltInCards);
        for (const ColorCardModel& card : c.userCards) {
            ASSERT_TRUE(
                fresh.env.context().service<UserColorCardConfigFileProxy>().saveColorCard(card));
        }
        const auto bar = fresh.addWired();
        fresh.select(bar);
        ColorPageHelper page(fresh.env.context(), fresh.colorModeController());
        ColorCardComponent& cards = page.useColorCardComponent();
        cards.loadColorCardLists();
        ColorCardProductModel record;
        record.productIdentityID = bar->getIdentityID();
        record.isSingleColorNoColorCard = false;
        record.colorCardId = c.productCard;
        auto& store = fresh.env.context().service<ColorCardProductConfigFileProxy>();
        // The record is saved with the missing id first, since that is the state the repair has to
        // find.
        ASSERT_TRUE(store.saveColorCardProduct(record, *bar));

        cards.fixMissingUserCard(*bar);
        EXPECT_EQ(bar->colorCardId, c.expected);
        // A message goes out when the card changes and not otherwise: 777 to 90 sends one, 49
        // staying 49 sends none.
        EXPECT_EQ(fresh.messages(KELTO).size(), c.expected == c.productCard ? 0u : 1u);
        // Reading through a new proxy shows that the replacement stayed in memory: after 777
        // became 90 on the product, the file still says 777.
        ColorCardProductConfigFileProxy reread(fresh.env.context());
        EXPECT_EQ(reread.findByProduct(bar->getIdentityID()).value()->colorCardId, c.productCard);
    }
}

TEST_F(ColorCardComponentTest, DeletingTheProductsCardPicksTheLastUserCardElseTheFirstBuiltIn) {
    storeUserCards({userCard(90), userCard(91, {kGreen}), userCard(92)});
    const auto bar = bench.addWired();
    ColorCardComponent& cards = openFor(bar);
    cards.selectColorCard(*bar, userCard(91, {kGreen}));

    // A returned value does not by itself mean the card is gone: a write that fails also returns
    // one, with a text for the user. No value means there was nothing to delete. The checks below
    // therefore look at the state as well.
    ASSERT_TRUE(cards.deleteColorCard(*bar));
    EXPECT_EQ(bar->colorCardId, 92);
    EXPECT_EQ(storedChoice(*bar)->colorCardId, 92);
    EXPECT_FALSE(cards.findColorCardById(91));

    // The last user cards go one after another; then a built-in one is chosen.
    ASSERT_TRUE(cards.deleteColorCard(*bar));
    // The call before this one removed 92 and moved the product to 90, the last card left. This
    // one removes 90, and with no user card remaining the product falls back to 21.
    ASSERT_TRUE(cards.deleteColorCard(*bar));
    EXPECT_EQ(bar->colorCardId, 21);
    EXPECT_EQ(storedChoice(*bar)->colorCardId, 21);
    EXPECT_TRUE(cards.userCards().empty());
    // A built-in card is not the user's to delete: the file keeps nothing
    // to delete, the choice stays.
    bar->colorCardId = 12345;
    EXPECT_FALSE(cards.deleteColorCard(*bar));
    EXPECT_EQ(bar->colorCardId, 12345);
}

TEST_F(ColorCardComponentTest, ADeleteThatIsNotWrittenSaysSoAndChangesNothing) {
    storeUserCards({userCard(90), userCard(91, {kGreen})});
    const auto bar = bench.addWired();
    ColorCardComponent& cards = openFor(bar);
    cards.selectColorCard(*bar, userCard(91, {kGreen}));
    // The pick above has sent its colours. They are cleared so that the empty list checked at the
    // end speaks for the delete alone.
    bench.clearMessages();
    // The file cannot be replaced (as a read-only one for a user who is not root).
    bench.env.context().service<UserColorCardConfigFileProxy>().setBeforeCommitHook(
        [](QSaveFile& file) { file.cancelWriting(); });

    // After cancelWriting, QSaveFile's commit reports failure and leaves the old file as it was,
    // so the delete has to find out and keep the product, its stored choice and the card list in
    // step with that file.
    const std::optional<QString> told = cards.deleteColorCard(*bar);

    ASSERT_TRUE(told.has_value());
    EXPECT_FALSE(told->isEmpty()) << "the user is told";
    EXPECT_EQ(bar->colorCardId, 91) << "the product keeps its card";
    EXPECT_EQ(storedChoice(*bar)->colorCardId, 91);
    EXPECT_TRUE(cards.findColorCardById(91)) << "the card stays listed";
    EXPECT_TRUE(bench.sender.lightModels.empty()) << "no other card was applied";
}

TEST_F(ColorCardComponentTest, TheAddTileShowsWhileCustomizeHoldsFewerThanEighteen) {
    ColorCardComponent& cards = openFor(bench.addWired());
    for (const std::size_t count : {17u, 18u}) {
        SCOPED_TRACE(count);
        std::vector<ColorCardModel> user;
        for (std::size_t i = 0; i < count; ++i) {
            user.push_back(userCard(100 + static_cast<int>(i)));
        }
        // The second round saves ids 100 to 116 again and adds 117. Exactly 18 cards are expected
        // afterwards, so saving a known id has to replace its card and not add a second one.
        storeUserCards(user);
        // The component shows the lists it loaded last, so they are loaded again after the store
        // has changed.
        cards.loadColorCardLists();
        const auto sections = cards.sections();
        // Six sections are expected although built-in cards exist for one category alone, so a
        // category without cards keeps its place and customize stays at index 5.
        ASSERT_EQ(sections.size(), 6u);
        EXPECT_EQ(sections[0].key, QStringLiteral("scene_time"));
        EXPECT_EQ(sections[0].cards.size(), 2u);
        EXPECT_EQ(sections[5].key, QStringLiteral("scene_customize"));
        EXPECT_EQ(sections[5].cards.size(), count);
        EXPECT_EQ(sections[5].showAdd, count < 18);
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_FALSE(sections[i].showAdd);
        }
    }
}

TEST_F(ColorCardComponentTest, ANewCardsIdIsDrawnAgainWhileItIs50OrInUse) {
    storeUserCards({userCard(90)});
    ColorCardComponent& cards = openFor(bench.addWired());
    // One value for each reason to refuse an id: the reserved 50, the two built-in ids and the
    // user card's id.
    for (const int taken : {50, 21, 22, 90}) {
        EXPECT_TRUE(cards.isNewCardIdTaken(taken)) << taken;
    }
    EXPECT_FALSE(cards.isNewCardIdTaken(51));

    // The first draw of this seed is made a user card's id: the card gets the next draw.
    RandomSource probe(7);
    // The range and offset must match those newColorCard draws with, and the id must be its first
    // draw, or the values predicted here no longer fit.
    const int first = probe.below(9999999) + 50;
    const int second = probe.below(9999999) + 50;
    storeUserCards({userCard(first)});
    cards.loadColorCardLists();
    // The probe has already moved on by two draws, so a second generator starts again from the
    // same seed: its first draw hits the stored card and its second is the id expected.
    RandomSource random(7);
    const ColorCardModel card = cards.newColorCard(random);
    EXPECT_EQ(card.id, second);
    EXPECT_EQ(card.colorRgbList.size(), 2u);
    EXPECT_EQ(card.name, QStringLiteral("ColorCard"));
    EXPECT_EQ(card.classify, QStringLiteral("scene_customize"));
}

}  // namespace
}  // namespace kelto

/*
 * Checks the stores that keep colour cards and the card chosen for a product, using JSON files
 * written through a TestContext. A test puts text on disk, builds a store on the context, and
 * compares either the models it returns or the bytes it writes back. Cards also go through
 * loadColorCardLists, which fills the built-in and user lists, and groupColorCardsByClassify,
 * which sorts those lists into tabs. Choice records carry the id -1 here, so their identity is the
 * product key text.
 */
#include "core/ColorCardLists.h"
#include "core/config/ColorCardConfigStores.h"

#include "model/LinkageProductModel.h"
#include "model/SubDeviceModel.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// The installed and the user cards share this file name; the folder they are written to tells them
// apart.
const QString kCards = QStringLiteral("colorCardConfig.json");
const QString kChoices = QStringLiteral("colorCardProductConfig.json");

// Keys stand in the order in which the store writes them, so the text can be compared byte for
// byte after a save. The classify text goes in unescaped and must hold no quotes or backslashes.
QByteArray card(int id, const char* classify) {
    return "{\"id\":" + QByteArray::number(id) +
           R"(,"colorRgbList":[{"r":1,"g":2,"b":3}],"name":"c","classify":")" + classify + "\"}";
}

// GoogleTest builds a new fixture object for each test, so env and its files are not carried from
// one test to the next.
class ColorCardConfigTest : public ::testing::Test {
protected:
    test::TestContext env;
};

TEST_F(ColorCardConfigTest, CardsAndChoicesRoundTripInTheirKeyOrder) {
    const QByteArray cards = "{\"colorCard\":[" + card(120, "scene_customize") + "]}";
    const QByteArray choices =
        R"({"colorCardProduct":[{"id":-1,"isWireless":false,)"
        R"("productIdentityID":"999999-linkName","isSingleColorNoColorCard":false,)"
        R"("colorCardId":120}]})";
    env.writeUserFile(kCards, cards);
    env.writeUserFile(kChoices, choices);
    UserColorCardConfigFileProxy cardStore(env.context());
    ColorCardProductConfigFileProxy choiceStore(env.context());
    const auto cardList = cardStore.getColorCardList();
    const auto choiceList = choiceStore.getColorCardProductList();
    ASSERT_TRUE(cardList && choiceList);
    // Emptying both files and reading them again drops the loaded records. The saves below must
    // then rebuild the text from the models alone; otherwise the untouched old text could pass the
    // comparison.
    env.writeUserFile(kCards, "{}");
    env.writeUserFile(kChoices, "{}");
    cardStore.readConfig();
    choiceStore.readConfig();
    ASSERT_TRUE(cardStore.saveColorCard(cardList->front()));
    ASSERT_TRUE(choiceStore.saveRecord(choiceList->front()));
    // Comparing bytes covers key order and spacing as well as values.
    EXPECT_EQ(env.readUserFile(kCards), cards);
    EXPECT_EQ(env.readUserFile(kChoices), choices);
}

// A record without one of its keys is left out of the list.
TEST_F(ColorCardConfigTest, EveryKeyIsRequired) {
    // Each piece is cut out with one neighbouring comma, so the rest is still valid JSON. The
    // first key takes the comma after it, the others the comma before them.
    for (const char* key : {"\"id\":-1,", ",\"isWireless\":true", ",\"colorCardId\":3"}) {
        SCOPED_TRACE(key);
        test::TestContext local;
        QByteArray record = R"({"id":-1,"isWireless":true,"productIdentityID":"k",)"
                            R"("isSingleColorNoColorCard":true,"colorCardId":3})";
        record.replace(key, "");
        local.writeUserFile(kChoices, "{\"colorCardProduct\":[" + record + "]}");
        ColorCardProductConfigFileProxy store(local.context());
        EXPECT_TRUE(store.getColorCardProductList()->empty());
        // Two layers are at work: value() takes the result of a load that succeeded, and the
        // optional inside it is empty because no record matched.
        EXPECT_FALSE(store.findByProduct("k").value());
    }
    // This card has no classify key, so the rule is checked for cards too.
    env.writeUserFile(kCards, "{\"colorCard\":[{\"id\":1,\"colorRgbList\":[],\"name\":\"a\"}]}");
    UserColorCardConfigFileProxy cards(env.context());
    EXPECT_TRUE(cards.getColorCardList()->empty());
}

TEST_F(ColorCardConfigTest, ChoicesAreFoundByTheProductKeyAloneAfterALoad) {
    // Both records have the id -1 and differ in the port part of the key, so a lookup by id could
    // not tell them apart.
    env.writeUserFile(kChoices,
                      R"({"colorCardProduct":[{"id":-1,"isWireless":false,)"
                      R"("productIdentityID":"1-COM3-Bar","isSingleColorNoColorCard":false,)"
                      R"("colorCardId":7},{"id":-1,"isWireless":false,)"
                      R"("productIdentityID":"1-COM4-Bar","isSingleColorNoColorCard":true,)"
                      R"("colorCardId":0}]})");
    ColorCardProductConfigFileProxy store(env.context());
    // A new store holds no records yet. The lookup that follows still finds one without an
    // explicit readConfig, so it loads the file itself.
    ASSERT_TRUE(store.configDeviceList().empty());
    const auto found = store.findByProduct("1-COM3-Bar");
    ASSERT_TRUE(found && found->has_value());
    EXPECT_EQ((*found)->colorCardId, 7);
    EXPECT_EQ(store.findByProduct("1-COM4-Bar")->value().colorCardId, 0);
    // The key is compared with regard to case: "com3" does not match "COM3".
    EXPECT_FALSE(store.findByProduct("1-com3-Bar")->has_value());
}

TEST_F(ColorCardConfigTest, OnlyTheUserStoreDeletes) {
    // The installed and the user card share the id 3, so a deletion that reached the wrong file
    // would show.
    const QByteArray installed = "{\"colorCard\":[" + card(3, "scene_time") + "]}";
    env.writeInstalledConfig(kCards, installed);
    env.writeUserFile(kCards, "{\"colorCard\":[" + card(3, "scene_customize") + "]}");
    DefaultColorCardConfigFileProxy builtIn(env.context());
    UserColorCardConfigFileProxy user(env.context());
    // Setting the id is enough to delete: the card's other fields are left at their defaults and
    // do not match the file.
    ColorCardModel three;
    three.id = 3;
    // The inner bool tells whether a card was removed. The second call succeeds as an operation
    // but finds nothing left, so it gives false.
    EXPECT_TRUE(*user.deleteColorCard(three));
    EXPECT_FALSE(*user.deleteColorCard(three));
    EXPECT_EQ(builtIn.getColorCardList()->size(), 1u);
    EXPECT_EQ(test::readFile(builtIn.path()), installed);
}

TEST_F(ColorCardConfigTest, CardsAreGroupedIntoTheSixTabsInOrder) {
    // Card 3 names a classify that no tab has; it is loaded with the others but lands in no tab.
    // Cards 1 and 4 share a tab and must keep their file order.
    env.writeInstalledConfig(kCards, "{\"colorCard\":[" + card(1, "scene_time") + "," +
                                         card(2, "scene_festival") + "," + card(3, "nowhere") +
                                         "," + card(4, "scene_time") + "]}");
    env.writeUserFile(kCards, "{\"colorCard\":[" + card(60, "scene_customize") + "]}");
    ColorCardLists lists;
    ASSERT_TRUE(loadColorCardLists(lists, env.context()));
    ASSERT_EQ(lists.builtInCards.size(), 4u);
    ASSERT_EQ(lists.userCards.size(), 1u);

    ColorCardTabs tabs = emptyColorCardTabs();
    // Grouping adds to the tabs it is given, so the two calls fill one set and the second keeps
    // what the first put there.
    groupColorCardsByClassify(lists.builtInCards, tabs);
    groupColorCardsByClassify(lists.userCards, tabs);
    const std::vector<QString> keys = {"scene_time", "scene_scene",    "scene_emotion",
                                       "scene_game", "scene_festival", "scene_customize"};
    // One row per tab in the order of keys; an empty row means the tab exists but has no cards.
    const std::vector<std::vector<int>> ids = {{1, 4}, {}, {}, {}, {2}, {60}};
    ASSERT_EQ(tabs.size(), keys.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        SCOPED_TRACE(keys[i].toStdString());
        EXPECT_EQ(tabs[i].first, keys[i]);
        std::vector<int> tabIds;
        for (const ColorCardModel& c : tabs[i].second) {
            tabIds.push_back(c.id);
        }
        EXPECT_EQ(tabIds, ids[i]);
    }
}

TEST_F(ColorCardConfigTest, ABadFileLeavesItsListAsItWas) {
    // The value of "colorCard" is an object where a list is needed, so reading the user file fails
    // as a whole.
    env.writeUserFile(kCards, "{\"colorCard\":{\"id\":1}}");
    env.writeInstalledConfig(kCards, "{\"colorCard\":[" + card(5, "scene_game") + "]}");
    ColorCardLists lists;
    // Two placeholder cards make a cleared or replaced list visible by its size.
    lists.userCards.resize(2);
    // One failed file makes the result false, yet the other list is still filled, as the next line
    // shows.
    EXPECT_FALSE(loadColorCardLists(lists, env.context()));
    EXPECT_EQ(lists.builtInCards.size(), 1u);
    EXPECT_EQ(lists.userCards.size(), 2u);
}

// Pid, port and name together give the product key: wired("COM3") has the key "1-COM3-Bar".
std::shared_ptr<LedProductModel> wired(const QString& port) {
    auto product = std::make_shared<LedProductModel>();
    product->pid = 1;
    product->portName = port;
    product->productName = "Bar";
    return product;
}

TEST_F(ColorCardConfigTest, ANewChoiceIsStoredOnlyWhenSavedAndThenOnce) {
    ColorCardProductConfigFileProxy store(env.context());
    auto product = wired("COM3");
    const auto created = store.getOrCreate(product.get());
    ASSERT_TRUE(created && created->has_value());
    ColorCardProductModel record = **created;
    EXPECT_EQ(record.id, -1);
    EXPECT_FALSE(record.isWireless);
    EXPECT_EQ(record.productIdentityID, "1-COM3-Bar");
    EXPECT_TRUE(record.isSingleColorNoColorCard);
    EXPECT_EQ(record.colorCardId, 0);
    EXPECT_TRUE(env.readUserFile(kChoices).isEmpty()) << "getOrCreate stores nothing";
    EXPECT_FALSE(store.findByProduct("1-COM3-Bar")->has_value());

    for (int cardId : {7, 9}) {
        // The first pass gets a new record and saves it with card 7. The second gets the record
        // for the same key and replaces it with card 9.
        record = store.getOrCreate(product.get())->value();
        record.isSingleColorNoColorCard = false;
        record.colorCardId = cardId;
        ASSERT_TRUE(store.saveColorCardProduct(record, *product));
    }
    // Saving also copies the choice onto the product object, so both sides agree without another
    // load.
    EXPECT_FALSE(product->isSingleColorNoColorCard);
    EXPECT_EQ(product->colorCardId, 9);
    const auto stored = store.getColorCardProductList();
    ASSERT_EQ(stored->size(), 1u) << "matched by the product key, not by the id -1";
    EXPECT_EQ(stored->front().colorCardId, 9);

    // The same model on another port is another product.
    auto other = wired("COM4");
    ASSERT_TRUE(store.saveColorCardProduct(store.getOrCreate(other.get())->value(), *other));
    EXPECT_EQ(store.getColorCardProductList()->size(), 2u);
}

TEST_F(ColorCardConfigTest, ProductKeysFollowTheKindOfProduct) {
    ColorCardProductConfigFileProxy store(env.context());
    SubDeviceModel lamp;
    lamp.pid = 4;
    lamp.deviceIndex = 2;
    // The key of a sub-device is pid, device index and the mac bytes in decimal, so 4, 2 and these
    // six bytes give "4-2-[12, 34, 0, 255, 7, 9]".
    lamp.mac = {12, 34, 0, 255, 7, 9};
    LinkageProductModel linked(nullptr);
    const auto lampRecord = store.getOrCreate(&lamp)->value();
    EXPECT_EQ(lampRecord.productIdentityID, "4-2-[12, 34, 0, 255, 7, 9]");
    EXPECT_TRUE(lampRecord.isWireless);
    const auto linkedRecord = store.getOrCreate(&linked)->value();
    EXPECT_EQ(linkedRecord.productIdentityID, "999999-linkName");
    EXPECT_FALSE(linkedRecord.isWireless);
    // A null product is not an error: the call succeeds with an empty optional.
    EXPECT_FALSE(store.getOrCreate(nullptr)->has_value());
}

}  // namespace
}  // namespace kelto

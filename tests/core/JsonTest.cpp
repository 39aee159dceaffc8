/*
 * Checks that the typed JSON getters refuse a value of a neighbouring type, that a dump keeps
 * member order and number form, and that random ids avoid used values and stay inside their range.
 */
#include "core/Json.h"
#include "core/RandomIds.h"

#include <gtest/gtest.h>

#include <set>

namespace kelto {
namespace {

TEST(JsonTest, TypedGettersAcceptOnlyTheirType) {
    const Json object = Json::parse(R"({"i":50,"r":50.0,"b":true,"s":"x","n":null,"a":[],"o":{}})");
    EXPECT_EQ(json::intValue(object, "i"), 50);
    EXPECT_FALSE(json::intValue(object, "r")) << "a real is not an integer";
    EXPECT_EQ(json::realValue(object, "r"), 50.0);
    EXPECT_FALSE(json::realValue(object, "i")) << "an integer is not a real";
    EXPECT_EQ(json::boolValue(object, "b"), true);
    EXPECT_FALSE(json::boolValue(object, "i"));
    EXPECT_EQ(json::stringValue(object, "s"), QStringLiteral("x"));
    EXPECT_FALSE(json::stringValue(object, "n"));
    EXPECT_FALSE(json::intValue(object, "missing"));
    EXPECT_NE(json::arrayValue(object, "a"), nullptr);
    EXPECT_EQ(json::arrayValue(object, "o"), nullptr);
    EXPECT_NE(json::objectValue(object, "o"), nullptr);
}

TEST(JsonTest, DumpKeepsInsertionOrder) {
    Json object = Json::object();
    object["z"] = 1;
    object["a"] = 2.5;
    // 1.0 and 2 sit side by side so that the dump must keep the decimal point of a real and add
    // none to an integer.
    object["m"] = Json::array({1.0, 2});
    EXPECT_EQ(json::dump(object), QByteArray(R"({"z":1,"a":2.5,"m":[1.0,2]})"));
}

TEST(RandomIdsTest, DrawsAgainUntilTheIdIsUnused) {
    RandomSource random(7);
    // A second source with the same seed gives the same first draw, so the test knows beforehand
    // which id to report as used and thereby forces another draw.
    RandomSource replay(7);
    const int first = replay.below(kRandomIdBound);
    const int id = drawUnusedId(random, [&](int candidate) { return candidate == first; });
    EXPECT_NE(id, first);
    EXPECT_GE(id, 0);
    EXPECT_LT(id, kRandomIdBound);
}

TEST(RandomIdsTest, TheOffsetShiftsTheRange) {
    RandomSource random(3);
    for (int i = 0; i < 200; ++i) {
        const int id = drawUnusedId(random, {}, 50);
        ASSERT_GE(id, 50);
        ASSERT_LT(id, kRandomIdBound + 50);
    }
}

}  // namespace
}  // namespace kelto

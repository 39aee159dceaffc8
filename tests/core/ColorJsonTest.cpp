/*
 * Checks the conversion between colour lists and JSON: writing keeps the order r, g, b, while
 * reading accepts the keys in any order, limits channels to 0 to 255 and rejects the whole list on
 * one malformed entry.
 */
#include "core/ColorJson.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

TEST(ColorJsonTest, WritesChannelsInOrder) {
    EXPECT_EQ(json::dump(colorRgbListToJson({{1, 2, 3}, {255, 0, 9}})),
              QByteArray(R"([{"r":1,"g":2,"b":3},{"r":255,"g":0,"b":9}])"));
}

TEST(ColorJsonTest, ReadClampsChannelsToBytes) {
    // 300 becomes 255 and -4 becomes 0. 99999999999 does not fit in 32 bits, so it must be limited
    // before it is narrowed.
    const Expected<ColorRgbList> list = colorRgbListFromJson(Json::parse(
        R"([{"r":300,"g":-4,"b":128},{"b":1,"g":2,"r":3},{"r":0,"g":255,"b":99999999999}])"));
    ASSERT_TRUE(list) << list.error().message.toStdString();
    EXPECT_EQ(*list, (ColorRgbList{{255, 0, 128}, {3, 2, 1}, {0, 255, 255}}));
}

TEST(ColorJsonTest, ReadFailsOnAnythingButIntegerChannels) {
    // Even 3.0 is refused, because it is a floating-point number in JSON.
    const char* bad[] = {
        R"([{"r":1,"g":2}])",
        R"([{"r":1,"g":2,"b":3.0}])",
        R"([{"r":1,"g":"2","b":3}])",
        R"([{"r":1,"g":2,"b":null}])",
        R"([{"r":1,"g":2,"b":3},[1,2,3]])",
        R"({"r":1,"g":2,"b":3})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        const Expected<ColorRgbList> list = colorRgbListFromJson(Json::parse(text));
        ASSERT_FALSE(list);
        EXPECT_TRUE(list.error().message.startsWith(QStringLiteral("FormatException")));
    }
    EXPECT_TRUE(colorRgbListFromJson(Json::array())->empty());
}

}  // namespace
}  // namespace kelto

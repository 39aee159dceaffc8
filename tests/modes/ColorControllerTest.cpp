/*
 * Checks how the list of colour modes follows the user's colorConfig.json. The user store reads
 * the file, and reloadColorConfigs() turns its "colors" entry into models. A reload that can't use
 * the entry returns false, logs one error and leaves the former list in place.
 */
#include "modes/ColorController.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace kelto {
namespace {

// The first entry has a blue of 300 to show the clamp to 255. The second leaves out the last three
// lists of the first and must load all the same.
const QByteArray kTwoConfigs =
    R"({"colors":[)"
    R"({"id":815,"name":"evening","rightBottomLightList":[{"r":255,"g":0,"b":0}],)"
    R"("rightLightList":[],"topLightList":[{"r":0,"g":0,"b":300}],"leftLightList":[],)"
    R"("leftBottomLightList":[],"subdeviceConfigFileModelList":[],)"
    R"("exeCenterBottomLightList":[],"colorOneProductModelList":[]},)"
    R"({"id":9,"name":"work","rightBottomLightList":[],"rightLightList":[],"topLightList":[],)"
    R"("leftLightList":[],"leftBottomLightList":[]}]})";

// Getting the controller is enough to create the file; no reload is needed, and the list is empty
// until there are configurations.
TEST(ColorControllerTest, MakingItMakesTheUserFile) {
    test::TestContext env;
    ColorController& controller = colorController(env.context());
    EXPECT_TRUE(controller.colorModeModelList().empty());
    EXPECT_TRUE(QFile::exists(env.userPath(QStringLiteral("colorConfig.json"))));
}

TEST(ColorControllerTest, ReloadTakesTheUserConfigurationsInFileOrder) {
    test::TestContext env;
    env.writeUserFile(QStringLiteral("colorConfig.json"), kTwoConfigs);
    ColorController& controller = colorController(env.context());
    ASSERT_TRUE(controller.reloadColorConfigs());
    const std::vector<ColorModeModel>& list = controller.colorModeModelList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 815);
    EXPECT_EQ(list[0].name, QStringLiteral("evening"));
    EXPECT_EQ(list[0].topLightList, (ColorRgbList{{0, 0, 255}})) << "channels clamped at the read";
    EXPECT_EQ(list[1].name, QStringLiteral("work"));

    SCOPED_TRACE("a list that is no list keeps the list");
    env.writeUserFile(QStringLiteral("colorConfig.json"), R"({"colors":{"id":"x"}})");
    // The file was rewritten after the controller was made, so the store has to read it again
    // before the reload.
    controller.userStore().readConfig();
    EXPECT_FALSE(controller.reloadColorConfigs());
    EXPECT_EQ(controller.colorModeModelList().size(), 2u);
    EXPECT_EQ(env.errorLogEntryCount(), 1);
}

}  // namespace
}  // namespace kelto

/*
 * Sets up game mode tests: makes recognisable key combinations and modes, writes them as config
 * files and reads back what was stored. The constructor readies the screen bench, texts, key
 * listener and installed file, and only then brings up the mode controllers. Afterwards the tests
 * look at the product's applied mode, the listener's registrations and the user's file.
 */
#include "GameKeyBench.h"

#include "core/EffectJson.h"
#include "core/Json.h"
#include "modes/KeyMouseListenerNative.h"
#include "modes/ModeControllerRegistry.h"
#include "pages/modes/GameKeyDiyRoute.h"
#include "ui/base/LayoutScale.h"

namespace kelto::test {

GameKeyModel benchKey(std::vector<int> keys, int result) {
    GameKeyModel key;
    key.keys = std::move(keys);
    key.result = result;
    key.isKeyboard = true;
    key.KeyMouseEffect.colorRgbs = {ColorRgbModel(200, 10, 10), ColorRgbModel(10, 10, 200)};
    key.KeyMouseEffect.colorTemplate = QStringLiteral("AllOneStaticColorTemplate");
    key.KeyMouseEffect.effectTransform = QStringLiteral("BreatheLightKeyTemplate");
    key.KeyMouseEffect.speed = 60;
    return key;
}

// The n shows in both id and name, so benchGameMode(2, ...) is 502, "game 2". The constructor
// installs n = 0, so a user mode needs another n to keep its id distinct.
GameModeModel benchGameMode(int n, std::vector<GameKeyModel> keys) {
    GameModeModel mode;
    mode.id = 500 + n;
    mode.name = QStringLiteral("game %1").arg(n);
    mode.gameKeyModelList = std::move(keys);
    return mode;
}

QByteArray gameModeFile(const std::vector<GameModeModel>& modes) {
    Json list = Json::array();
    for (const GameModeModel& mode : modes) {
        list.push_back(ConfigRecordCodec<GameModeModel>::toJson(mode));
    }
    Json file = Json::object();
    file["game"] = list;
    return json::dump(file);
}

GameKeyBench::GameKeyBench() : product(screen.addProduct(0)) {
    screen.select(product);
    layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    AppLocalizationsDelegate::install(screen.env.context(),
                                      AppLocale{QStringLiteral("en"), {}, {}});
    // The service wraps the same fake that the bench holds, which is how registrations() sees what
    // the controllers register.
    screen.env.context().setService<KeyMouseListenerNative>(
        std::make_unique<KeyMouseListenerNative>(keyListener));
    screen.env.writeInstalledConfig(QStringLiteral("gameKeyConfig.json"),
                                    gameModeFile({benchGameMode(0, {benchKey({32}, 9001)})}));
    // Comes last, so that the controllers find the listener and the installed file in place.
    modeControllerRegistry(screen.env.context());
}

QVariantMap GameKeyBench::arguments(const std::shared_ptr<GameModeModel>& mode, bool isEdit,
                                    int index) {
    return toRouteArguments({mode, isEdit, index});
}

// Points into the product's own attributes, so do not keep it across applying another mode.
const GameModeModel* GameKeyBench::appliedMode() const {
    return product->modeAttribute.gameAttribute.gameModeModel.get();
}

// A file that cannot be parsed or has no "game" list gives an empty result, and an entry the codec
// rejects is left out, so the count can be lower than the file's.
std::vector<GameModeModel> GameKeyBench::storedUserModes() const {
    const auto parsed =
        json::parseObject(screen.env.readUserFile(QStringLiteral("gameKeyConfig.json")));
    std::vector<GameModeModel> modes;
    if (!parsed || !parsed->contains("game")) {
        return modes;
    }
    for (const Json& entry : (*parsed)["game"]) {
        if (auto mode = ConfigRecordCodec<GameModeModel>::fromJson(entry)) {
            modes.push_back(*mode);
        }
    }
    return modes;
}

}  // namespace kelto::test

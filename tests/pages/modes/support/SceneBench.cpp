/*
 * Builds numbered scenes, writes them as config files and reads back what was saved. Both
 * constructors end in the one that takes lists, which adds and selects the product, sets the
 * screen size and language, and only then writes the files. Writing and reading go through the
 * same record codec, so tests can compare models rather than JSON text.
 */
#include "SceneBench.h"

#include "StoredConfig.h"
#include "core/ColorCardJson.h"
#include "core/EffectJson.h"
#include "core/Json.h"
#include "core/i18n/AppLocalizations.h"
#include "modes/effects/SceneLightEffect.h"
#include "ui/base/LayoutScale.h"

namespace kelto::test {

namespace {

// Indexed by n % 5 in benchScene, so the number of entries and that divisor must change together.
const QLatin1StringView kBuiltInCategories[] = {
    classify::kTime, classify::kScene, classify::kEmotion, classify::kGame, classify::kFestival};

template <class Record>
QByteArray listFile(const char* key, const std::vector<Record>& records) {
    Json list = Json::array();
    for (const Record& record : records) {
        list.push_back(ConfigRecordCodec<Record>::toJson(record));
    }
    Json file = Json::object();
    file[key] = list;
    return json::dump(file);
}

// A file that does not parse or lacks the key gives an empty list. Entries the codec rejects are
// dropped, so a result that is too short can also mean a malformed record.
template <class Record>
std::vector<Record> readList(const TestContext& env, const QString& name, const char* key) {
    const auto parsed = json::parseObject(env.readUserFile(name));
    std::vector<Record> records;
    if (!parsed || !parsed->contains(key)) {
        return records;
    }
    for (const Json& entry : (*parsed)[key]) {
        if (auto record = ConfigRecordCodec<Record>::fromJson(entry)) {
            records.push_back(*record);
        }
    }
    return records;
}

}  // namespace

SceneModel benchScene(int n, bool builtIn) {
    SceneModel scene;
    scene.id = builtIn ? n : 1000 + n;
    scene.name = QStringLiteral("scene %1").arg(n);
    // Scene 3 gets (4, 0, 197), so a colour seen in a running effect tells which scene it came
    // from. Blue stays at zero or above for n up to 200.
    scene.colors = {ColorRgbModel(n + 1, 0, 200 - n)};
    scene.colorTransform = QStringLiteral("AllOneStaticColorTemplate");
    scene.effectTransform = QStringLiteral("EmptySceneTemplate");
    scene.speed = 60;
    scene.classify = builtIn ? QString(kBuiltInCategories[n % 5]) : QString(classify::kCustomize);
    return scene;
}

QByteArray sceneFile(const std::vector<SceneModel>& scenes) {
    return listFile("scenes", scenes);
}

QByteArray colorCardFile(const std::vector<ColorCardModel>& cards) {
    return listFile("colorCard", cards);
}

namespace {

std::vector<SceneModel> benchScenes(int first, int count, bool builtIn) {
    std::vector<SceneModel> scenes;
    for (int n = first; n < first + count; ++n) {
        scenes.push_back(benchScene(n, builtIn));
    }
    return scenes;
}

}  // namespace

// User scenes continue the numbering: with 3 installed and 2 user scenes, the installed ones are 0
// to 2 and the user ones 3 and 4, with ids 1003 and 1004.
SceneBench::SceneBench(int builtIn, int user)
    : SceneBench(benchScenes(0, builtIn, true), benchScenes(builtIn, user, false)) {}

SceneBench::SceneBench(const std::vector<SceneModel>& installed, const std::vector<SceneModel>& own)
    : product(screen.addProduct(0)) {
    screen.select(product);
    layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    AppLocalizationsDelegate::install(screen.env.context(),
                                      AppLocale{QStringLiteral("en"), {}, {}});
    screen.env.writeInstalledConfig(QStringLiteral("sceneConfig.json"), sceneFile(installed));
    // Without user scenes no user file is written, which differs from a file holding an empty
    // list.
    if (!own.empty()) {
        screen.env.writeUserFile(QStringLiteral("sceneConfig.json"), sceneFile(own));
    }
}

ColorRgbList SceneBench::runningColours() const {
    // The cast gives null both for no effect and for an effect of another type, so the check below
    // covers both.
    const auto effect =
        std::dynamic_pointer_cast<SceneLightEffect>(product->modeAttribute.sceneEffect);
    if (!effect || !effect->isAction || !effect->colorRgbs) {
        return {};
    }
    return *effect->colorRgbs;
}

ModeKey SceneBench::productMode() const {
    return product->modeAttribute.modeKey;
}

std::vector<SceneModel> SceneBench::storedUserScenes() const {
    return readList<SceneModel>(screen.env, QStringLiteral("sceneConfig.json"), "scenes");
}

std::vector<ColorCardModel> SceneBench::storedUserCards() const {
    return readList<ColorCardModel>(screen.env, QStringLiteral("colorCardConfig.json"),
                                    "colorCard");
}

int SceneBench::storedSceneId() const {
    // The result is -1 while config.json is absent or has no sceneId yet.
    return storedConfig(screen.env).value("sceneId", -1);
}

void SceneBench::storeSceneId(int id) {
    // The text written holds sceneId and no other setting.
    screen.env.writeUserFile(QStringLiteral("config.json"),
                             QStringLiteral(R"({"sceneId": %1})").arg(id).toUtf8());
}

}  // namespace kelto::test

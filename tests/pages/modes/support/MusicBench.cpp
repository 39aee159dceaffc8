/*
 * Sets up music tests with a chosen number of built-in and user entries, written as config files
 * before a test starts its page. The helpers then report what the selected product is running and
 * what the user's file holds.
 */
#include "MusicBench.h"

#include "core/EffectJson.h"
#include "core/Json.h"
#include "core/config/EffectConfigStores.h"
#include "modes/effects/MusicLightEffect.h"
#include "ui/base/LayoutScale.h"

namespace kelto::test {

// Id, name and colour all follow from n, so a running colour tells which entry is playing: n = 3
// gives id 1003 and (4, 0, 197). Keep n within 0 to 200, or blue drops below zero.
MusicModel benchMusic(int n) {
    MusicModel music;
    music.id = 1000 + n;
    music.name = QStringLiteral("music %1").arg(n);
    music.colors = {ColorRgbModel(n + 1, 0, 200 - n)};
    music.colorTransform = QStringLiteral("AllOneStaticColorTemplate");
    music.effectTransform = QStringLiteral("EmptyMusicTemplate");
    music.speed = 60;
    return music;
}

QByteArray musicFile(const std::vector<MusicModel>& musics) {
    Json list = Json::array();
    for (const MusicModel& music : musics) {
        list.push_back(ConfigRecordCodec<MusicModel>::toJson(music));
    }
    Json file = Json::object();
    file["musics"] = list;
    return json::dump(file);
}

MusicBench::MusicBench(int builtIn, int user) : product(screen.addProduct(0)) {
    screen.select(product);
    layoutScaling(ThreadContext::current()).setScreenMetrics({1920, 1080, 1.0});
    AppLocalizationsDelegate::install(screen.env.context(),
                                      AppLocale{QStringLiteral("en"), {}, {}});
    std::vector<MusicModel> installed;
    std::vector<MusicModel> own;
    // The numbering runs on from the built-in entries into the user's: with 2 and 1, the user's
    // entry is n = 2, id 1002.
    for (int n = 0; n < builtIn + user; ++n) {
        (n < builtIn ? installed : own).push_back(benchMusic(n));
    }
    screen.env.writeInstalledConfig(QStringLiteral("musicConfig.json"), musicFile(installed));
    // With no user entries the bench writes no user file at all, rather than one with an empty
    // list.
    if (user > 0) {
        screen.env.writeUserFile(QStringLiteral("musicConfig.json"), musicFile(own));
    }
}

ColorRgbList MusicBench::runningColours() const {
    const auto effect =
        std::dynamic_pointer_cast<MusicLightEffect>(product->modeAttribute.musicEffect);
    // Empty stands for another kind of effect, none, a stopped one or one without colours alike.
    if (!effect || !effect->isAction || !effect->colorRgbs) {
        return {};
    }
    return *effect->colorRgbs;
}

ModeKey MusicBench::productMode() const {
    return product->modeAttribute.modeKey;
}

std::vector<MusicModel> MusicBench::storedUserMusics() const {
    const auto parsed =
        json::parseObject(screen.env.readUserFile(QStringLiteral("musicConfig.json")));
    std::vector<MusicModel> musics;
    if (!parsed || !parsed->contains("musics")) {
        return musics;
    }
    for (const Json& entry : (*parsed)["musics"]) {
        if (auto music = ConfigRecordCodec<MusicModel>::fromJson(entry)) {
            musics.push_back(*music);
        }
    }
    return musics;
}

}  // namespace kelto::test

// Every user store meets a file it cannot use: it reads its defaults, and
// before it first writes it keeps the user's bytes aside, logs where, and
// raises one notice however often it writes.
#include "core/UserFileNotices.h"
#include "core/config/ColorCardConfigStores.h"
#include "core/config/ColorConfigStores.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/ConfigStartup.h"
#include "core/config/DeviceConfigStores.h"
#include "core/config/EffectConfigStores.h"
#include "core/config/GamePreferencesConfigFileProxy.h"
#include "core/config/MainConfigFileProxy.h"

#include "support/TestContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <functional>

namespace kelto {
namespace {

struct Store {
    const char* fileName;
    const char* listKey;  // empty: config.json, one flat object
    // What start-up writes (config.json: the pages' normalised values).
    std::function<void(ThreadContext&)> startUpWrites;
    std::function<void(ThreadContext&)> userSave;
};

template <class Proxy, class Record>
std::function<void(ThreadContext&)> saveOne() {
    return
        [](ThreadContext& context) { ASSERT_TRUE(context.service<Proxy>().saveRecord(Record{})); };
}

const std::vector<Store>& stores() {
    static const std::vector<Store> all = {
        {"config.json", "",
         [](ThreadContext& context) {
             ConfigReadWrite& config = context.service<ConfigReadWrite>();
             config.setSyncSpeed(0.65);
             config.setMovieScreenIndex(1);
             config.setCoolWarmIndex(1);
         },
         [](ThreadContext& context) { context.service<ConfigReadWrite>().setLanguageKey(2); }},
        {"colorConfig.json", "colors", {}, saveOne<UserColorConfigFileProxy, ColorModeModel>()},
        {"autoSaveColorConfig.json",
         "colors",
         {},
         [](ThreadContext& context) {
             ASSERT_TRUE(
                 context.service<DefaultColorConfigFileProxy>().saveAutoSaveColorConfig({}));
         }},
        {"sceneConfig.json", "scenes", {}, saveOne<UserSceneConfigFileProxy, SceneModel>()},
        {"musicConfig.json", "musics", {}, saveOne<UserMusicConfigFileProxy, MusicModel>()},
        {"gameKeyConfig.json", "game", {}, saveOne<UserGameKeyConfigFileProxy, GameModeModel>()},
        {"colorCardConfig.json",
         "colorCard",
         {},
         saveOne<UserColorCardConfigFileProxy, ColorCardModel>()},
        {"colorCardProductConfig.json",
         "colorCardProduct",
         {},
         saveOne<ColorCardProductConfigFileProxy, ColorCardProductModel>()},
        {"gamePreferencesConfig.json",
         "gamePreferences",
         {},
         saveOne<GamePreferencesConfigFileProxy, GamePreferenceModel>()},
        {"subdeviceConfig.json",
         "subdevice",
         {},
         saveOne<SubdeviceConfigFileProxy, SubdeviceConfigFileModel>()},
        {"TreeLampUserConfig.json",
         "TreeLamp",
         {},
         saveOne<TreeLampUserConfigFileProxy, TreeLampConfigModel>()},
        {"nolvaVantuUserConfig.json",
         "NolvaVantu",
         {},
         saveOne<NolvaVantuUserConfigFileProxy, ReversalConfigModel>()},
        {"plimLampUserConfig.json",
         "PlimLamp",
         {},
         saveOne<PlimLampUserConfigFileProxy, ReversalConfigModel>()},
        {"win11DlUserConfig.json",
         "Win11DL",
         {},
         saveOne<Win11DlUserConfigFileProxy, Win11DlConfigModel>()},
    };
    return all;
}

// A file of the store's shape that decodes.
QByteArray validFile(const Store& store) {
    if (*store.listKey == '\0') {
        return R"({"modeIndex":3,"syncSpeed":0.95,"languageKey":0,"isSysTray":false})";
    }
    return QByteArray(R"({")") + store.listKey + R"(":[{"id":"a","name":"kept"}],"other":1})";
}

QByteArray randomBytes() {
    QByteArray bytes(300, '\0');
    std::uint32_t state = 0x2545F491;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Decodes, so only the size cap keeps it from being read.
QByteArray overSizeFile(const Store& store) {
    QByteArray text = validFile(store);
    text.chop(1);
    text += R"(,"padding":")" + QByteArray(kMaxUserFileBytes, 'x') + "\"}";
    return text;
}

enum class Damage { truncated, randomBytes, wrongTopLevel, folder, overSize };

struct DamageCase {
    Damage damage;
    const char* what;
};
constexpr DamageCase kDamages[] = {
    {Damage::truncated, "cut in half"},
    {Damage::randomBytes, "random bytes"},
    {Damage::wrongTopLevel, "a list at the top"},
    {Damage::folder, "a folder in the file's place"},
    {Damage::overSize, "above 16 MB"},
};

// Puts the damaged file in place; the bytes it holds (none for a folder).
QByteArray damage(const test::TestContext& env, const Store& store, Damage kind) {
    const QString path = env.userPath(QString::fromLatin1(store.fileName));
    QByteArray bytes;
    switch (kind) {
        case Damage::truncated:
            bytes = validFile(store).left(validFile(store).size() / 2);
            break;
        case Damage::randomBytes:
            bytes = randomBytes();
            break;
        case Damage::wrongTopLevel:
            bytes = R"([{"a":1}])";
            break;
        case Damage::overSize:
            bytes = overSizeFile(store);
            break;
        case Damage::folder:
            QDir().mkpath(path);
            test::writeFile(path + QStringLiteral("/inside.txt"), "the user's");
            return {};
    }
    env.writeUserFile(QString::fromLatin1(store.fileName), bytes);
    return bytes;
}

// Start-up as the program makes its stores, then its writes.
void startUp(ThreadContext& context, const Store& store) {
    copyDefaultConfig(context);
    createDefaultConfigProxies(context);
    createUserConfigProxies(context);
    if (store.startUpWrites) {
        store.startUpWrites(context);
    }
}

TEST(DamagedUserFilesTest, EveryStoreKeepsADamagedFileAsideBeforeItsFirstWrite) {
    for (const Store& store : stores()) {
        for (const DamageCase& damageCase : kDamages) {
            SCOPED_TRACE(std::string(store.fileName) + ", " + damageCase.what);
            test::TestContext env;
            env.writeInstalledConfig(QStringLiteral("config.json"), "{}");
            const QString path = env.userPath(QString::fromLatin1(store.fileName));
            const QString aside = path + QStringLiteral(".damaged");
            // An older copy is replaced.
            env.writeUserFile(QString::fromLatin1(store.fileName) + ".damaged", "older");
            const QByteArray bytes = damage(env, store, damageCase.damage);

            startUp(env.context(), store);
            store.userSave(env.context());
            store.userSave(env.context());

            if (damageCase.damage == Damage::folder) {
                EXPECT_EQ(test::readFile(aside + QStringLiteral("/inside.txt")), "the user's");
            } else {
                const QByteArray kept = test::readFile(aside);
                EXPECT_EQ(kept.size(), bytes.size());
                EXPECT_TRUE(kept == bytes)
                    << "the damaged bytes are not in " << aside.toStdString();
            }
            const Expected<Json> written = readJsonFile(path);
            ASSERT_TRUE(written) << written.error().message.toStdString();
            if (*store.listKey != '\0') {
                EXPECT_EQ(written->at(store.listKey).size(), 1u);
            } else {
                EXPECT_EQ(written->at("languageKey"), 2);
            }
            EXPECT_TRUE(QString::fromUtf8(env.errorLog())
                            .contains(path + " could not be read: kept as " + aside))
                << env.errorLog().toStdString();
            const std::vector<UserFileNotice> notices =
                env.context().service<UserFileNotices>().takePending();
            EXPECT_EQ(
                notices,
                (std::vector<UserFileNotice>{{UserFileNotice::Kind::keptAside, path, aside}}));
        }
    }
}

TEST(DamagedUserFilesTest, AValidFileIsReadAndLeftAsItIsByStartUp) {
    for (const Store& store : stores()) {
        SCOPED_TRACE(store.fileName);
        test::TestContext env;
        env.writeInstalledConfig(QStringLiteral("config.json"), "{}");
        // Spaces the store would not write: any rewrite shows.
        QByteArray valid = validFile(store);
        valid.replace(",", ", ");
        env.writeUserFile(QString::fromLatin1(store.fileName), valid);

        copyDefaultConfig(env.context());
        createDefaultConfigProxies(env.context());
        createUserConfigProxies(env.context());

        EXPECT_EQ(env.readUserFile(QString::fromLatin1(store.fileName)), valid);
        EXPECT_FALSE(
            QFileInfo::exists(env.userPath(QString::fromLatin1(store.fileName)) + ".damaged"));
        EXPECT_FALSE(env.context().service<UserFileNotices>().hasPending());
    }
}

// A failed write keeps the map, is logged with the path, and is told once
// per file.
TEST(DamagedUserFilesTest, AFailedWriteIsLoggedAndToldOnce) {
    test::TestContext env;
    env.writeUserFile(QStringLiteral("config.json"), R"({"languageKey":0})");
    ConfigReadWrite& config = env.context().service<ConfigReadWrite>();
    env.context().service<MainConfigFileProxy>().setBeforeCommitHook(
        [](QSaveFile& file) { file.cancelWriting(); });
    config.setLanguageKey(2);
    env.scheduler().advance(2000);
    config.setLanguageKey(3);
    EXPECT_EQ(config.getLanguageKey(), 3);
    EXPECT_EQ(env.readUserFile(QStringLiteral("config.json")), R"({"languageKey":0})");
    const QString path = env.userPath(QStringLiteral("config.json"));
    EXPECT_TRUE(QString::fromUtf8(env.errorLog()).contains(path)) << env.errorLog().toStdString();
    EXPECT_EQ(env.context().service<UserFileNotices>().takePending(),
              (std::vector<UserFileNotice>{{UserFileNotice::Kind::writeFailed, path, {}}}));
}

}  // namespace
}  // namespace kelto

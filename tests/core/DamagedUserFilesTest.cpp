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

#include <sys/resource.h>

#include <csignal>

#include <cstdint>
#include <functional>
#include <optional>

namespace kelto {
namespace {

// How the records of a list store look, for damage inside one record.
struct Records {
    // Record n (1, 2, ...) as the store writes it, each of its own identity.
    std::function<Json(int n)> record;
    // The identities of the records the store reads now.
    std::function<QStringList(ThreadContext&)> identities;
    const char* wrongKey = "";  // a field that fails with another type or null
    const char* rangeKey = "";  // an integer field; empty: the record has none
    // Saves the first record as the store read it; whether it was written.
    std::function<bool(ThreadContext&)> resaveFirst;
};

// One row of the table that the tests loop over: a store's file and the calls that make it write,
// read and fail. A row may leave a function empty, and calling an empty std::function throws, so
// the tests check startUpWrites, records.identities or listKey first.
struct Store {
    const char* fileName;
    const char* listKey;  // empty: config.json, one flat object
    // What start-up writes (config.json: the pages' normalised values).
    std::function<void(ThreadContext&)> startUpWrites;
    // A save the user makes; whether it was written.
    std::function<bool(ThreadContext&)> userSave;
    // Left empty for config.json, which holds no list; tests about single records skip that row.
    Records records;
    std::function<BaseConfigFileProxy&(ThreadContext&)> proxy;
};

// Saves a default-constructed record. Its identity is the same at each call and differs from those
// the rows below hand out, so two saves leave one entry in a new list, and three beside two
// existing records. The result is false when the save reports an error.
template <class Proxy, class Record>
std::function<bool(ThreadContext&)> saveOne() {
    return [](ThreadContext& context) {
        return context.service<Proxy>().saveRecord(Record{}).hasValue();
    };
}

// Gives the store as its base class, so one test can set the commit hook on any of them. The
// lambda names its return type because a deduced one would drop the reference.
template <class Proxy>
std::function<BaseConfigFileProxy&(ThreadContext&)> proxyOf() {
    return [](ThreadContext& context) -> BaseConfigFileProxy& { return context.service<Proxy>(); };
}

// Fills a Records for one store type. The values follow the order of the struct's members, with
// the two keys between the functions, so a member added there must be added here at the same
// place.
template <class Proxy, class Record>
Records records(void (*identify)(Record&, int), const char* wrongKey, const char* rangeKey = "") {
    return {[identify](int n) {
                Record record;
                identify(record, n);
                // Goes through the store's own codec, so the JSON has the fields and types that a
                // real file would have, and a test can damage one field and leave the rest valid.
                return ConfigRecordCodec<Record>::toJson(record);
            },
            [](ThreadContext& context) {
                QStringList identities;
                const auto list = context.service<Proxy>().getList();
                // The value is taken without a check, so the getter has to succeed here even when
                // the whole file was unusable; the store then counts as empty.
                for (const Record& record : list.value()) {
                    identities << ConfigRecordCodec<Record>::identityText(record);
                }
                return identities;
            },
            wrongKey, rangeKey,
            [](ThreadContext& context) {
                Proxy& proxy = context.service<Proxy>();
                const auto list = proxy.getList();
                // A failed or empty list ends the expression before front() is reached and counts
                // as not saved.
                return list && !list->empty() && proxy.saveRecord(list->front()).hasValue();
            }};
}

// Identity for records with a numeric id: records 1, 2 and 3 get 101, 102 and 103.
template <class Record>
void numbered(Record& record, int n) {
    record.id = 100 + n;
}
// Identity for records with a text id: record 2 gets "-2-1-1-1-1-1". Just the first number varies,
// which is enough to keep the records apart.
template <class Record>
void named(Record& record, int n) {
    record.id = QStringLiteral("-%1-1-1-1-1-1").arg(n);
}

// The table is built at the first call and shared by the tests, which get it as const. A new store
// needs one row here to be covered by each loop below.
const std::vector<Store>& stores() {
    static const std::vector<Store> all = {
        {"config.json",
         "",
         [](ThreadContext& context) {
             // These setters write config.json before the user changes anything, so a damaged file
             // has to be kept aside at this point already.
             ConfigReadWrite& config = context.service<ConfigReadWrite>();
             config.setSyncSpeed(0.65);
             config.setMovieScreenIndex(1);
             config.setCoolWarmIndex(1);
         },
         [](ThreadContext& context) {
             ConfigReadWrite& config = context.service<ConfigReadWrite>();
             // Picks a value other than the current one, so each call is a real change: from 0 it
             // goes to 2, then 3, then 2 again.
             config.setLanguageKey(config.getLanguageKey() == 2 ? 3 : 2);
             // The setter's result is not used here, so whether the write worked is asked of the
             // store behind it.
             return !context.service<MainConfigFileProxy>().lastSaveFailed();
         },
         {},
         proxyOf<MainConfigFileProxy>()},
        {"colorConfig.json",
         "colors",
         {},
         saveOne<UserColorConfigFileProxy, ColorModeModel>(),
         records<UserColorConfigFileProxy, ColorModeModel>(numbered, "name", "id"),
         proxyOf<UserColorConfigFileProxy>()},
        {"autoSaveColorConfig.json",
         "colors",
         {},
         [](ThreadContext& context) {
             // This store is saved through a call of its own instead of saveRecord. The tests
             // expect the same of it as of the others: repeated saves leave one entry.
             return context.service<DefaultColorConfigFileProxy>()
                 .saveAutoSaveColorConfig({})
                 .hasValue();
         },
         records<DefaultColorConfigFileProxy, ColorModeModel>(numbered, "name", "id"),
         proxyOf<DefaultColorConfigFileProxy>()},
        {"sceneConfig.json",
         "scenes",
         {},
         saveOne<UserSceneConfigFileProxy, SceneModel>(),
         records<UserSceneConfigFileProxy, SceneModel>(numbered, "name", "id"),
         proxyOf<UserSceneConfigFileProxy>()},
        {"musicConfig.json",
         "musics",
         {},
         saveOne<UserMusicConfigFileProxy, MusicModel>(),
         records<UserMusicConfigFileProxy, MusicModel>(numbered, "name", "id"),
         proxyOf<UserMusicConfigFileProxy>()},
        {"gameKeyConfig.json",
         "game",
         {},
         saveOne<UserGameKeyConfigFileProxy, GameModeModel>(),
         records<UserGameKeyConfigFileProxy, GameModeModel>(numbered, "name", "id"),
         proxyOf<UserGameKeyConfigFileProxy>()},
        {"colorCardConfig.json",
         "colorCard",
         {},
         saveOne<UserColorCardConfigFileProxy, ColorCardModel>(),
         records<UserColorCardConfigFileProxy, ColorCardModel>(numbered, "name", "id"),
         proxyOf<UserColorCardConfigFileProxy>()},
        {"colorCardProductConfig.json",
         "colorCardProduct",
         {},
         saveOne<ColorCardProductConfigFileProxy, ColorCardProductModel>(),
         records<ColorCardProductConfigFileProxy, ColorCardProductModel>(
             [](ColorCardProductModel& record, int n) {
                 // The identity is a text in a field of its own, so neither numbered nor named
                 // fits.
                 record.productIdentityID = QStringLiteral("product-%1").arg(n);
             },
             "productIdentityID", "colorCardId"),
         proxyOf<ColorCardProductConfigFileProxy>()},
        {"gamePreferencesConfig.json",
         "gamePreferences",
         {},
         saveOne<GamePreferencesConfigFileProxy, GamePreferenceModel>(),
         records<GamePreferencesConfigFileProxy, GamePreferenceModel>(
             [](GamePreferenceModel& record, int n) {
                 record.exeName = QStringLiteral("game%1").arg(n);
             },
             "exeName", "gameModeId"),
         proxyOf<GamePreferencesConfigFileProxy>()},
        {"subdeviceConfig.json",
         "subdevice",
         {},
         saveOne<SubdeviceConfigFileProxy, SubdeviceConfigFileModel>(),
         records<SubdeviceConfigFileProxy, SubdeviceConfigFileModel>(
             [](SubdeviceConfigFileModel& record, int n) {
                 // The same form of identity as named gives, but in the field subdeviceId. The row
                 // names no integer field, so the out-of-range case is skipped for it.
                 record.subdeviceId = QStringLiteral("-%1-1-1-1-1-1").arg(n);
             },
             "subdeviceId"),
         proxyOf<SubdeviceConfigFileProxy>()},
        {"TreeLampUserConfig.json",
         "TreeLamp",
         {},
         saveOne<TreeLampUserConfigFileProxy, TreeLampConfigModel>(),
         records<TreeLampUserConfigFileProxy, TreeLampConfigModel>(named, "id", "index"),
         proxyOf<TreeLampUserConfigFileProxy>()},
        {"nolvaVantuUserConfig.json",
         "NolvaVantu",
         {},
         saveOne<NolvaVantuUserConfigFileProxy, ReversalConfigModel>(),
         records<NolvaVantuUserConfigFileProxy, ReversalConfigModel>(named, "isReversal"),
         proxyOf<NolvaVantuUserConfigFileProxy>()},
        {"plimLampUserConfig.json",
         "PlimLamp",
         {},
         saveOne<PlimLampUserConfigFileProxy, ReversalConfigModel>(),
         records<PlimLampUserConfigFileProxy, ReversalConfigModel>(named, "id"),
         proxyOf<PlimLampUserConfigFileProxy>()},
        {"win11DlUserConfig.json",
         "Win11DL",
         {},
         saveOne<Win11DlUserConfigFileProxy, Win11DlConfigModel>(),
         records<Win11DlUserConfigFileProxy, Win11DlConfigModel>(named, "isWin11DL"),
         proxyOf<Win11DlUserConfigFileProxy>()},
    };
    return all;
}

// A file of the store's shape that decodes.
QByteArray validFile(const Store& store) {
    // The list key is empty for config.json alone and serves as the test for that row throughout.
    if (*store.listKey == '\0') {
        return R"({"modeIndex":3,"syncSpeed":0.95,"languageKey":0,"isSysTray":false})";
    }
    // Just the JSON has to decode. The record is not made by the store's codec and may not fit its
    // type, so a test that counts records builds them with records.record instead.
    return QByteArray(R"({")") + store.listKey + R"(":[{"id":"a","name":"kept"}],"other":1})";
}

// A fixed start value gives the same 300 bytes at each call and in each run, so a failure can be
// repeated. The highest eight bits of the state are used because the low bits of such a generator
// repeat after a short cycle.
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
    // Takes off the closing brace, adds one more member and closes the object again. The padding
    // alone is as long as the cap, so the whole file is above it.
    text.chop(1);
    text += R"(,"padding":")" + QByteArray(kMaxUserFileBytes, 'x') + "\"}";
    return text;
}

enum class Damage { truncated, randomBytes, wrongTopLevel, folder, overSize };

struct DamageCase {
    Damage damage;
    const char* what;
};
// The rows must stay in the order of the enumerators: a test further down uses a Damage value as
// the index into this array.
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
            // Half of the text ends inside the object, so its closing brace is missing. No surplus
            // braces are involved and the brace repair cannot help.
            bytes = validFile(store).left(validFile(store).size() / 2);
            break;
        case Damage::randomBytes:
            bytes = randomBytes();
            break;
        case Damage::wrongTopLevel:
            // Valid JSON, so the parser accepts it and the check for an object at the top has to
            // turn it away.
            bytes = R"([{"a":1}])";
            break;
        case Damage::overSize:
            bytes = overSizeFile(store);
            break;
        case Damage::folder:
            // The folder gets a file inside, so a test can tell a folder that was moved whole from
            // one that was emptied or made anew. Returning here skips the write below, which would
            // need the path to be a file.
            QDir().mkpath(path);
            test::writeFile(path + QStringLiteral("/inside.txt"), "the user's");
            return {};
    }
    env.writeUserFile(QString::fromLatin1(store.fileName), bytes);
    return bytes;
}

// Start-up as the program makes its stores, then its writes.
void startUp(ThreadContext& context, const Store& store) {
    // The order matters: the default is copied before the stores exist, so the main store can read
    // it when it is created. The pages' writes come last, as they go through those stores.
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
            // A failed ASSERT ends the whole test, not just this round, so the trace is what names
            // the store and the damage it stopped at.
            SCOPED_TRACE(std::string(store.fileName) + ", " + damageCase.what);
            test::TestContext env;
            // Gives the copy step a source. When config.json is itself the damaged file, the copy
            // must not replace it, or there would be nothing left to keep aside.
            env.writeInstalledConfig(QStringLiteral("config.json"), "{}");
            const QString path = env.userPath(QString::fromLatin1(store.fileName));
            const QString aside = path + QStringLiteral(".damaged");
            // An older copy is replaced.
            env.writeUserFile(QString::fromLatin1(store.fileName) + ".damaged", "older");
            const QByteArray bytes = damage(env, store, damageCase.damage);

            startUp(env.context(), store);
            // The second save meets the good file written by the first. It must not move that over
            // the damaged bytes kept aside, nor raise another notice.
            ASSERT_TRUE(store.userSave(env.context()));
            ASSERT_TRUE(store.userSave(env.context()));

            if (damageCase.damage == Damage::folder) {
                EXPECT_EQ(test::readFile(aside + QStringLiteral("/inside.txt")), "the user's");
            } else {
                const QByteArray kept = test::readFile(aside);
                // The size is compared on its own and the bytes as a bool, so a mismatch does not
                // print a file of more than 16 MB.
                EXPECT_EQ(kept.size(), bytes.size());
                EXPECT_TRUE(kept == bytes)
                    << "the damaged bytes are not in " << aside.toStdString();
            }
            const Expected<Json> written = readJsonFile(path);
            ASSERT_TRUE(written) << written.error().message.toStdString();
            if (*store.listKey != '\0') {
                // Both saves used the same identity, so the second replaced the first one's
                // record.
                EXPECT_EQ(written->at(store.listKey).size(), 1u);
            } else {
                EXPECT_EQ(written->at("languageKey"),
                          env.context().service<ConfigReadWrite>().getLanguageKey());
            }
            EXPECT_TRUE(QString::fromUtf8(env.errorLog())
                            .contains(path + " could not be read: kept as " + aside))
                << env.errorLog().toStdString();
            const std::vector<UserFileNotice> notices =
                env.context().service<UserFileNotices>().takePending();
            // Comparing the whole vector also proves that there was just one notice for the
            // start-up writes and both saves.
            EXPECT_EQ(
                notices,
                (std::vector<UserFileNotice>{{UserFileNotice::Kind::keptAside, path, aside}}));
        }
    }
}

enum class RecordDamage { wrongType, null, outOfRange, duplicateIdentity };

struct RecordDamageCase {
    RecordDamage damage;
    const char* what;
};
constexpr RecordDamageCase kRecordDamages[] = {
    {RecordDamage::wrongType, "a field of another type"},
    {RecordDamage::null, "a null field"},
    {RecordDamage::outOfRange, "an integer beyond int"},
    {RecordDamage::duplicateIdentity, "a second record of the same identity"},
};

// The middle record of three, damaged; nothing when the kind does not apply.
std::optional<Json> recordsWithOneBad(const Records& records, RecordDamage kind) {
    // Record 3 has an identity of its own, so apart from a duplicate made on purpose the damaged
    // field is the one reason to leave it out.
    Json bad = records.record(3);
    switch (kind) {
        case RecordDamage::wrongType:
            bad[records.wrongKey] = Json::array({1});
            break;
        case RecordDamage::null:
            bad[records.wrongKey] = nullptr;
            break;
        case RecordDamage::outOfRange:
            // Tells the caller to skip this kind, since the record has no integer to push out of
            // range.
            if (*records.rangeKey == '\0') {
                return std::nullopt;
            }
            // 2 to the power of 40 is 1099511627776, far above the 2147483647 a 32-bit int can
            // hold, yet still a valid JSON integer. Cutting it down to an int would hide the
            // damage instead of failing the record.
            bad[records.rangeKey] = std::int64_t{1} << 40;
            break;
        case RecordDamage::duplicateIdentity:
            // An exact copy of the first record: each of the two decodes alone, and the second is
            // refused for its identity.
            bad = records.record(1);
            break;
    }
    // The bad record has a good one on each side, so a reader that stops at the damage, or drops
    // what came before it, loses one of them. Its index is the 1 that the log entry names.
    return Json::array({records.record(1), bad, records.record(2)});
}

// One record that does not decode loses none of the others: they are read,
// the change is saved beside them, and the file as it was is kept aside.
TEST(DamagedUserFilesTest, ARecordThatDoesNotDecodeIsLeftOutAndKeptAside) {
    for (const Store& store : stores()) {
        if (*store.listKey == '\0') {
            continue;
        }
        for (const RecordDamageCase& damageCase : kRecordDamages) {
            const std::optional<Json> list = recordsWithOneBad(store.records, damageCase.damage);
            if (!list) {
                continue;
            }
            SCOPED_TRACE(std::string(store.fileName) + ", " + damageCase.what);
            test::TestContext env;
            env.writeInstalledConfig(QStringLiteral("config.json"), "{}");
            Json file = Json::object();
            file[store.listKey] = *list;
            file["other"] = 1;
            // Indented, which the store's own compact writing is not: a copy aside that was
            // written again from the map would differ from these bytes.
            const QByteArray bytes = QByteArray::fromStdString(file.dump(2));
            const QString name = QString::fromLatin1(store.fileName);
            env.writeUserFile(name, bytes);
            const QString path = env.userPath(name);

            startUp(env.context(), store);
            // Reading the list is what finds the bad record. Records 1 and 2 must both be there
            // before anything is saved.
            const QStringList first = store.records.identities(env.context());
            ASSERT_EQ(first.size(), 2) << first.join(u',').toStdString();
            EXPECT_FALSE(QFileInfo::exists(path + ".damaged")) << "read only: nothing moved";

            ASSERT_TRUE(store.userSave(env.context()));
            // Saved twice so that the clean file from the first save is not taken for a damaged
            // one and put over the copy aside.
            ASSERT_TRUE(store.userSave(env.context()));

            EXPECT_TRUE(test::readFile(path + ".damaged") == bytes)
                << "the file as it was is not in " << path.toStdString() << ".damaged";
            const Expected<Json> written = readJsonFile(path);
            ASSERT_TRUE(written) << written.error().message.toStdString();
            const Json& writtenList = written->at(store.listKey);
            // The two good records and the one the user saved; the second save replaced its own
            // record and added none.
            EXPECT_EQ(writtenList.size(), 3u) << writtenList.dump();
            EXPECT_EQ(written->at("other"), 1);
            const QStringList after = store.records.identities(env.context());
            EXPECT_EQ(after.size(), 3);
            // The saved record comes after the others. For a duplicate identity this also shows
            // that the first of the two is the one kept.
            EXPECT_EQ(after.mid(0, 2), first) << "the good records, in their order";

            const QString log = QString::fromUtf8(env.errorLog());
            EXPECT_TRUE(log.contains(path + ": record 1 of \"" + store.listKey + "\""))
                << log.toStdString();
            EXPECT_TRUE(log.contains(path + " held records that could not be read: kept as " +
                                     path + ".damaged"))
                << log.toStdString();
            // Another kind than for a file that is lost as a whole, as here most of the content is
            // still in use.
            EXPECT_EQ(env.context().service<UserFileNotices>().takePending(),
                      (std::vector<UserFileNotice>{
                          {UserFileNotice::Kind::partlyKeptAside, path, path + ".damaged"}}));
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

        // The steps are called one by one instead of through startUp, because that would also run
        // the row's writes, and those rewrite config.json.
        copyDefaultConfig(env.context());
        createDefaultConfigProxies(env.context());
        createUserConfigProxies(env.context());

        // Creating a store reads its file but must not write it back, even when the text is not
        // laid out as the store would do it.
        EXPECT_EQ(env.readUserFile(QString::fromLatin1(store.fileName)), valid);
        EXPECT_FALSE(
            QFileInfo::exists(env.userPath(QString::fromLatin1(store.fileName)) + ".damaged"));
        EXPECT_FALSE(env.context().service<UserFileNotices>().hasPending());
    }
}

// The user's file of that name as it is now: its bytes, or what the folder
// in its place holds.
QByteArray userFileNow(const test::TestContext& env, const Store& store) {
    const QString path = env.userPath(QString::fromLatin1(store.fileName));
    if (QFileInfo(path).isDir()) {
        // The prefix keeps a folder from comparing equal to a plain file with the same text, and a
        // missing file has a mark of its own below. One comparison then covers both kind and
        // content.
        return "folder: " + test::readFile(path + QStringLiteral("/inside.txt"));
    }
    return QFileInfo::exists(path) ? test::readFile(path) : QByteArray("(none)");
}

// A file of the store's shape with one record that decodes and one that
// does not.
QByteArray oneGoodOneBad(const Store& store) {
    Json file = Json::object();
    // The list holds three records: 1 and 2 decode, and the one between them has an array in a
    // field that needs another type. Each list store names such a field, so the optional has a
    // value; config.json has no record function and must not be passed in.
    file[store.listKey] = recordsWithOneBad(store.records, RecordDamage::wrongType).value();
    return QByteArray::fromStdString(file.dump());
}

// Whatever page reads a store first, at start or later, the damage it finds
// is told then, once, while the file is still as the user left it.
TEST(DamagedUserFilesTest, EveryStoreTellsOfDamageAsSoonAsItReadsIt) {
    for (const Store& store : stores()) {
        for (const bool whole : {true, false}) {
            // A flat object has no records, so config.json goes through the round with random
            // bytes alone.
            if (!whole && *store.listKey == '\0') {
                continue;
            }
            SCOPED_TRACE(std::string(store.fileName) + (whole ? ", random bytes" : ", one record"));
            test::TestContext env;
            env.writeInstalledConfig(QStringLiteral("config.json"), "{}");
            const QString name = QString::fromLatin1(store.fileName);
            const QByteArray bytes = whole ? randomBytes() : oneGoodOneBad(store);
            env.writeUserFile(name, bytes);
            const QString path = env.userPath(name);

            copyDefaultConfig(env.context());
            createDefaultConfigProxies(env.context());
            createUserConfigProxies(env.context());
            // The first page that shows the store's content.
            if (store.records.identities) {
                store.records.identities(env.context());
                store.records.identities(env.context());
            } else {
                env.context().service<ConfigReadWrite>().getLanguageKey();
            }

            const UserFileNotice::Kind kind =
                whole ? UserFileNotice::Kind::keptAside : UserFileNotice::Kind::partlyKeptAside;
            // The notice already names the place where the file will go, although nothing has been
            // moved there yet.
            EXPECT_EQ(env.context().service<UserFileNotices>().takePending(),
                      (std::vector<UserFileNotice>{{kind, path, path + ".damaged"}}));
            EXPECT_EQ(env.readUserFile(name), bytes) << "nothing written yet";
            EXPECT_FALSE(QFileInfo::exists(path + ".damaged"));

            // The first write is what moves the damaged file. The user has been told by then, so
            // this step must add no notice.
            ASSERT_TRUE(store.userSave(env.context()));
            EXPECT_EQ(test::readFile(path + ".damaged"), bytes);
            EXPECT_FALSE(env.context().service<UserFileNotices>().hasPending())
                << "told once, not again when it goes aside";
        }
    }
}

// The new file is written whole before the damaged one leaves its name: a
// write that fails after that step leaves the user's file where it was, and
// the next write that works keeps it aside.
TEST(DamagedUserFilesTest, ADamagedFileStaysInPlaceWhenTheWriteFails) {
    for (const Store& store : stores()) {
        // For a list store, truncated stands for a file with one bad record instead; config.json
        // is really cut in half. The flag below and the trace follow that choice.
        for (const Damage kind : {Damage::randomBytes, Damage::folder, Damage::truncated}) {
            const bool records = kind == Damage::truncated && *store.listKey != '\0';
            SCOPED_TRACE(std::string(store.fileName) + ", " +
                         (records ? "one bad record" : kDamages[static_cast<int>(kind)].what));
            test::TestContext env;
            env.writeInstalledConfig(QStringLiteral("config.json"), "{}");
            const QString name = QString::fromLatin1(store.fileName);
            const QString path = env.userPath(name);
            env.writeUserFile(name + ".damaged", "older");
            if (records) {
                env.writeUserFile(name, oneGoodOneBad(store));
            } else {
                damage(env, store, kind);
            }
            // Taken before any store exists, so it also catches a change made by start-up itself.
            const QByteArray before = userFileNow(env, store);

            copyDefaultConfig(env.context());
            createDefaultConfigProxies(env.context());
            createUserConfigProxies(env.context());
            // Makes a list store find its bad record before the writes begin, as a page that shows
            // the list would.
            if (store.records.identities) {
                store.records.identities(env.context());
            }
            BaseConfigFileProxy& proxy = store.proxy(env.context());
            // Fails just before the rename, once the file has been kept aside.
            proxy.setBeforeCommitHook([](QSaveFile& file) { file.cancelWriting(); });
            if (store.startUpWrites) {
                store.startUpWrites(env.context());
            }
            EXPECT_FALSE(store.userSave(env.context()));
            // The second failure starts from what the first one left behind, so the user's file
            // has to be back under its name after each attempt.
            EXPECT_FALSE(store.userSave(env.context()));
            EXPECT_EQ(userFileNow(env, store), before) << "the user's file left its name";

            // Without the hook the next save goes through, and the store must still know that the
            // file in place is a damaged one.
            proxy.setBeforeCommitHook(nullptr);
            ASSERT_TRUE(store.userSave(env.context()));
            const QString aside = path + ".damaged";
            if (kind == Damage::folder) {
                EXPECT_EQ(test::readFile(aside + "/inside.txt"), "the user's");
            } else {
                // The copy holds the user's bytes, not the "older" text written at the beginning,
                // which a successful save replaces.
                EXPECT_EQ("kept: " + test::readFile(aside), "kept: " + before);
            }
            EXPECT_TRUE(readJsonFile(path)) << "written anew";
        }
    }
}

// Lowers the largest file this process may write (RLIMIT_FSIZE): a write
// past it fails with EFBIG, as on a disk that has run full.
class FileSizeLimit {
public:
    // The signal is ignored before the limit is lowered, because SIGXFSZ would otherwise end the
    // process at the first write that is too long, instead of letting that write return an error.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        // Lowers the soft limit and leaves the hard one as it was. A process without privileges
        // may raise its soft limit again up to the hard one, which the destructor depends on.
        lowered.rlim_cur = bytes;
        m_isSet = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // A copy would restore the saved limit and handler a second time, possibly while the first
    // object still needs them lowered.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit() {
        // The limit goes back first and the handler after it, so there is no moment with the low
        // limit and the ending signal together.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    // False when the system refused the limit. A test has to check it, since the save would then
    // simply succeed.
    bool isSet() const { return m_isSet; }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = SIG_DFL;
    bool m_isSet = false;
};

// A disk that runs full in the middle of a save: every store's file keeps
// the bytes it had, the failure is logged with the path and told, and a
// save once there is room again writes the change.
TEST(DamagedUserFilesTest, AFullDiskLeavesEveryFileAsItWas) {
    // Smaller than the file's buffer, so the failure shows only when the
    // buffer is written out, and larger than the log entries of the failure.
    constexpr rlim_t kRoomBytes = 9000;
    for (const Store& store : stores()) {
        SCOPED_TRACE(store.fileName);
        test::TestContext env;
        env.writeInstalledConfig(QStringLiteral("config.json"), "{}");
        const QString name = QString::fromLatin1(store.fileName);
        const QString path = env.userPath(name);
        Json file = Json::object();
        if (*store.listKey == '\0') {
            file = Json::parse(validFile(store).toStdString());
        } else {
            // One record made by the store's codec, so the list is clean and a full disk is the
            // one thing that goes wrong.
            file[store.listKey] = Json::array({store.records.record(1)});
        }
        // An unknown key that each save has to carry along. It makes any rewrite longer than 10000
        // bytes and so longer than the 9000 allowed.
        file["padding"] = std::string(10000, 'x');
        env.writeUserFile(name, json::dump(file));
        startUp(env.context(), store);
        // (config.json holds start-up's writes too.)
        const QByteArray bytes = env.readUserFile(name);
        ASSERT_GT(bytes.size(), 10000);

        // Starts as true, so the check below can pass just because a save really reported failure.
        bool saved = true;
        {
            const FileSizeLimit full(kRoomBytes);
            ASSERT_TRUE(full.isSet());
            saved = store.userSave(env.context());
        }
        EXPECT_FALSE(saved) << "a save that did not reach the disk reported as done";
        EXPECT_EQ(env.readUserFile(name).size(), bytes.size());
        EXPECT_TRUE(env.readUserFile(name) == bytes) << "the file changed";
        EXPECT_TRUE(QString::fromUtf8(env.errorLog()).contains(path))
            << env.errorLog().toStdString();
        // Nothing was kept aside, so the notice has no second path. Start-up must not have raised
        // one either, as the vector holds this one alone.
        EXPECT_EQ(env.context().service<UserFileNotices>().takePending(),
                  (std::vector<UserFileNotice>{{UserFileNotice::Kind::writeFailed, path, {}}}));
        // The pattern matches any file whose name goes on after the store's own, so it would also
        // show a copy kept aside for no reason.
        EXPECT_EQ(QDir(env.userFolder()).entryList({name + ".*"}, QDir::Files), QStringList{})
            << "no temporary file stays";

        EXPECT_TRUE(store.userSave(env.context()));
        // With room again the change is written, and the unknown padding is still in the new file.
        EXPECT_NE(env.readUserFile(name), bytes);
        EXPECT_EQ(readJsonFile(path).value().at("padding"), file.at("padding"));
    }
}

// A record's field that this version does not know (a newer version's, or
// one added by hand) is written back as it was, whether that record or
// another is saved.
TEST(DamagedUserFilesTest, ARecordKeepsTheFieldsThisVersionDoesNotKnow) {
    // Text, a list, a real and a nested null, so a field that is kept in part or turned into
    // another type would show.
    const Json unknown = Json::parse(R"({"from":"a newer version","levels":[1,2.5,{"a":null}]})");
    for (const Store& store : stores()) {
        if (*store.listKey == '\0') {
            continue;
        }
        SCOPED_TRACE(store.fileName);
        test::TestContext env;
        env.writeInstalledConfig(QStringLiteral("config.json"), "{}");
        const QString name = QString::fromLatin1(store.fileName);
        Json first = store.records.record(1);
        first["futureField"] = unknown;
        Json file = Json::object();
        // The first record alone has the extra field, so the checks can tell keeping it from
        // giving it to its neighbours.
        file[store.listKey] = Json::array({first, store.records.record(2)});
        env.writeUserFile(name, json::dump(file));
        startUp(env.context(), store);
        ASSERT_EQ(store.records.identities(env.context()).size(), 2);

        // Two different ways to lose the field: saving another record writes the first one back
        // untouched, while resaveFirst sends it through the record type and the codec, which do
        // not know the field.
        ASSERT_TRUE(store.userSave(env.context()));
        ASSERT_TRUE(store.records.resaveFirst(env.context()));

        const Json written = readJsonFile(env.userPath(name)).value().at(store.listKey);
        ASSERT_GE(written.size(), 2u) << written.dump();
        // The null default turns a lost field into a failed comparison with a printed record,
        // where at() would throw.
        EXPECT_EQ(written[0].value("futureField", Json()), unknown) << written[0].dump();
        for (std::size_t i = 1; i < written.size(); ++i) {
            EXPECT_FALSE(written[i].contains("futureField")) << written[i].dump();
        }
        // An unknown field is not damage, so the file is rewritten in place and no copy is made.
        EXPECT_FALSE(QFileInfo::exists(env.userPath(name) + ".damaged"));
    }
}

// A failed write keeps the map, is logged with the path, and is told once
// per file.
TEST(DamagedUserFilesTest, AFailedWriteIsLoggedAndToldOnce) {
    test::TestContext env;
    env.writeUserFile(QStringLiteral("config.json"), R"({"languageKey":0})");
    ConfigReadWrite& config = env.context().service<ConfigReadWrite>();
    // The store is created here, on first use, and has read the file before its writes begin to
    // fail.
    env.context().service<MainConfigFileProxy>().setBeforeCommitHook(
        [](QSaveFile& file) { file.cancelWriting(); });
    config.setLanguageKey(2);
    // Lets the test's scheduler run on between the failures, so the second is a save of its own.
    env.scheduler().advance(2000);
    config.setLanguageKey(3);
    // The setting the user chose stays in effect for the session, while the file still holds the 0
    // it had.
    EXPECT_EQ(config.getLanguageKey(), 3);
    EXPECT_EQ(env.readUserFile(QStringLiteral("config.json")), R"({"languageKey":0})");
    const QString path = env.userPath(QStringLiteral("config.json"));
    EXPECT_TRUE(QString::fromUtf8(env.errorLog()).contains(path)) << env.errorLog().toStdString();
    const UserFileNotice failed{UserFileNotice::Kind::writeFailed, path, {}};
    // Two saves failed, yet there is one notice. Taking it empties the queue, which the last check
    // of the test builds on.
    EXPECT_EQ(env.context().service<UserFileNotices>().takePending(),
              std::vector<UserFileNotice>{failed});

    // A save that works makes the notice untrue; a new failure tells again.
    env.context().service<MainConfigFileProxy>().setBeforeCommitHook(nullptr);
    config.setLanguageKey(4);
    // The notice was already taken, but whoever still holds it can ask whether it applies; after
    // the good save the answer is no.
    EXPECT_FALSE(env.context().service<UserFileNotices>().isCurrent(failed));
    env.context().service<MainConfigFileProxy>().setBeforeCommitHook(
        [](QSaveFile& file) { file.cancelWriting(); });
    config.setLanguageKey(5);
    // An equal notice is raised again, because the good save in between ended the earlier failure.
    // Without that save it would have stayed silent.
    EXPECT_EQ(env.context().service<UserFileNotices>().takePending(),
              std::vector<UserFileNotice>{failed});
}

}  // namespace
}  // namespace kelto

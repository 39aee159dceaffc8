/*
 * Checks the list store base class through a small store of notes: how it reads a file, hands out
 * records, writes changes and reacts to files it cannot use. Most tests put exact bytes in the
 * user folder, create the store, which reads them, then change a record and compare the file byte
 * for byte. The store works from two things, the map of the whole file and the list parsed from
 * it, and several tests pin down when each is filled. The error log is counted as well, since a
 * problem should be logged once and a harmless case not at all.
 */
#include "core/config/ListConfigFileProxy.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSaveFile>

namespace kelto {

// The smallest list record: an id and a name.
struct NoteRecord {
    int id = 0;
    QString name;
};

template <>
struct ConfigRecordCodec<NoteRecord> {
    // The tests rely on the id alone deciding which record is meant: a record with id 1 and no
    // name deletes the stored one named "a", and saving id 7 under a new name replaces the old
    // entry.
    static constexpr bool kMatchById = true;
    static Expected<NoteRecord> fromJson(const Json& j) {
        const auto id = json::intValue(j, "id");
        const auto name = json::stringValue(j, "name");
        // A missing or mistyped field fails the record instead of getting a default. The damage
        // tests need this: {"id":"2"} must be left out, not read as a note with id 0.
        if (!id || !name) {
            return Error{QStringLiteral("bad note")};
        }
        return NoteRecord{static_cast<int>(*id), *name};
    }
    static Json toJson(const NoteRecord& r) {
        return Json{{"id", r.id}, {"name", r.name.toStdString()}};
    }
    // The text form that getConfigDevice is asked with: id 5 is found as "5".
    static QString identityText(const NoteRecord& r) { return QString::number(r.id); }
};

namespace {

// Ties the record type to notes.json in the user folder, with its list under the key "notes".
// Creating it already reads the file, so a test writes its bytes first.
class NoteStore : public ListConfigFileProxy<NoteRecord> {
public:
    explicit NoteStore(ThreadContext& context)
        : ListConfigFileProxy(context, QStringLiteral("notes.json"), ConfigFolder::User, "notes") {}
};

class ConfigStoreTest : public ::testing::Test {
protected:
    test::TestContext env;

    void writeNotes(const QByteArray& text) {
        env.writeUserFile(QStringLiteral("notes.json"), text);
    }
    QByteArray notesFile() const { return env.readUserFile(QStringLiteral("notes.json")); }
};

TEST_F(ConfigStoreTest, ATrailingRunOfBracesIsCutToOne) {
    // The text is complete after the first closing brace that follows the bracket; the two after
    // it are surplus. The repair counts as a normal read, so nothing is logged.
    writeNotes(R"({"notes":[{"id":1,"name":"a"}]}}})");
    NoteStore store(env.context());
    ASSERT_TRUE(store.configMap().contains("notes"));
    EXPECT_EQ(store.getList()->size(), 1u);
    EXPECT_EQ(env.errorLogEntryCount(), 0);
}

TEST_F(ConfigStoreTest, UndecodableFilesKeepThePreviousMapAndLogOnce) {
    struct Case {
        const char* what;
        QByteArray text;
    };
    // None of these may pass as an empty or repaired file. Whitespace is not the same as zero
    // bytes, an array is valid JSON but no map, and the line break after the surplus braces keeps
    // the brace repair from applying.
    const Case cases[] = {
        {"whitespace only", "  \n"},
        {"top-level array", "[1,2]"},
        {"braces then a line break", "{\"a\":1}}\n"},
        {"not UTF-8", "{\"a\":\"\xff\xfe\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A context for each case, so the log starts empty and a count of one belongs to this
        // case.
        test::TestContext local;
        local.writeUserFile(QStringLiteral("notes.json"), R"({"keep":true})");
        NoteStore store(local.context());
        ASSERT_EQ(store.configMap(), Json::parse(R"({"keep":true})"));
        // The file changes behind the store's back after a good read; readConfig then has to fail
        // and leave the map from that read in place.
        local.writeUserFile(QStringLiteral("notes.json"), c.text);
        store.readConfig();
        EXPECT_EQ(store.configMap(), Json::parse(R"({"keep":true})"));
        EXPECT_EQ(local.errorLogEntryCount(), 1);
        EXPECT_TRUE(local.errorLog().contains("Thread-BaseConfigFileProxy->"));
    }
}

TEST_F(ConfigStoreTest, MissingAndEmptyFilesReadAsEmptyMaps) {
    // Nothing was written before, so this covers the missing file and, once the store has created
    // it, the empty one.
    NoteStore store(env.context());
    EXPECT_TRUE(QFile::exists(env.userPath(QStringLiteral("notes.json"))))
        << "a user file is created empty with its store";
    EXPECT_EQ(store.configMap(), Json::object());
    EXPECT_TRUE(store.getList()->empty());
    EXPECT_EQ(env.errorLogEntryCount(), 0);
}

TEST_F(ConfigStoreTest, AnUpsertBeforeAnyGetterKeepsTheStoredRecords) {
    writeNotes(R"({"notes":[{"id":1,"name":"a"},{"id":2,"name":"b"}]})");
    NoteStore store(env.context());
    // No getter ran, so the store has to take the records from the file itself. Working from a
    // list not yet parsed would write id 3 alone and lose the other two.
    ASSERT_TRUE(store.saveRecord(NoteRecord{3, QStringLiteral("c")}));
    EXPECT_EQ(notesFile(),
              R"({"notes":[{"id":1,"name":"a"},{"id":2,"name":"b"},{"id":3,"name":"c"}]})");
}

TEST_F(ConfigStoreTest, AnUpsertReplacesItsRecordAndKeepsUnknownKeys) {
    writeNotes(R"({"version":2,"notes":[{"id":6,"name":"a"},{"id":7,"name":"b"}],"speed":50.0})");
    NoteStore store(env.context());
    ASSERT_TRUE(store.saveRecord(NoteRecord{7, QStringLiteral("new")}));
    // The record is replaced at its position, the keys keep the file's order rather than an
    // alphabetical one, and 50.0 does not shrink to 50.
    EXPECT_EQ(notesFile(),
              R"({"version":2,"notes":[{"id":6,"name":"a"},{"id":7,"name":"new"}],"speed":50.0})");
}

TEST_F(ConfigStoreTest, TheFirstUpsertCreatesTheListEntry) {
    writeNotes(R"({"other":"x"})");
    NoteStore store(env.context());
    // A map without the list's key gives an empty list, not an error. The save then adds the key
    // after those already there.
    EXPECT_TRUE(store.getList()->empty());
    ASSERT_TRUE(store.saveRecord(NoteRecord{1, QStringLiteral("a")}));
    EXPECT_EQ(notesFile(), R"({"other":"x","notes":[{"id":1,"name":"a"}]})");
}

TEST_F(ConfigStoreTest, DeletingAMissingIdWritesNothing) {
    // The spaces are ones the store would not write, so even a rewrite with equal content would
    // show.
    const QByteArray original = "{\"notes\": [ {\"id\":1, \"name\":\"a\"} ]}";
    writeNotes(original);
    NoteStore store(env.context());
    const Expected<bool> removed = store.deleteRecord(NoteRecord{99, QString()});
    // Two answers in one: the Expected tells whether the call failed, the bool inside whether a
    // record was removed. A missing id is a success that holds false.
    ASSERT_TRUE(removed);
    EXPECT_FALSE(*removed);
    EXPECT_EQ(notesFile(), original);

    ASSERT_TRUE(*store.deleteRecord(NoteRecord{1, QString()}));
    // Removing the last record leaves an empty list under its key; the key itself stays.
    EXPECT_EQ(notesFile(), R"({"notes":[]})");
}

// The records that decode are kept, the one that does not is logged once
// with where it is, and the first save keeps the file as it was aside.
TEST_F(ConfigStoreTest, AMalformedRecordIsLeftOutAndASaveKeepsTheOthers) {
    const QByteArray original = R"({"notes":[{"id":1,"name":"a"},{"id":"2"},{"id":4,"name":"d"}]})";
    writeNotes(original);
    NoteStore store(env.context());
    // Repeated reads must give the same two records without logging the bad one again. The record
    // with id 4 moves up to index 1, as no gap is left for the one dropped.
    for (int i = 0; i < 3; ++i) {
        const auto list = store.getList();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 2u);
        EXPECT_EQ((*list)[1].name, QStringLiteral("d"));
    }
    const QString path = env.userPath(QStringLiteral("notes.json"));
    EXPECT_EQ(env.errorLogEntryCount(), 1);
    // Records are counted from 0 in the log, so record 1 is the second in the file.
    EXPECT_TRUE(env.errorLog().contains((path + R"(: record 1 of "notes": )").toUtf8()))
        << env.errorLog().toStdString();

    ASSERT_TRUE(store.saveRecord(NoteRecord{3, QStringLiteral("c")}));
    EXPECT_EQ(notesFile(),
              R"({"notes":[{"id":1,"name":"a"},{"id":4,"name":"d"},{"id":3,"name":"c"}]})");
    // The new file no longer holds the bad record, so this copy is the one place where it
    // survives.
    EXPECT_EQ(env.readUserFile(QStringLiteral("notes.json.damaged")), original);
}

// A file filled with small records is read up to the list's limit; the rest
// is logged once and kept in the file aside at the first write.
TEST_F(ConfigStoreTest, AListIsReadUpToAThousandRecords) {
    QByteArray original = R"({"notes":[)";
    // One record more than the limit. Ids start at 1 and positions at 0, so the first record left
    // out has id 1001 and is logged as record 1000.
    for (int id = 1; id <= 1001; ++id) {
        original += (id > 1 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(id) +
                    R"(,"name":"n"})";
    }
    original += "]}";
    writeNotes(original);
    NoteStore store(env.context());
    for (int i = 0; i < 2; ++i) {
        const auto list = store.getList();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 1000u);
        EXPECT_EQ(list->back().id, 1000);
    }
    EXPECT_EQ(env.errorLogEntryCount(), 1);
    EXPECT_TRUE(env.errorLog().contains(R"(: record 1000 of "notes": only the first 1000 of 1001)"))
        << env.errorLog().toStdString();

    // Any write would drop the record beyond the limit from the file, so the whole original has to
    // be kept aside first.
    ASSERT_TRUE(store.saveRecord(NoteRecord{5000, QStringLiteral("c")}));
    EXPECT_EQ(env.readUserFile(QStringLiteral("notes.json.damaged")), original);
}

// A value that is no list is logged and fails the getter; a save starts a
// new list and keeps the file as it was aside.
TEST_F(ConfigStoreTest, AListThatIsNoListFailsTheGetterButNotTheSave) {
    const QByteArray original = R"({"notes":"none","other":1})";
    writeNotes(original);
    NoteStore store(env.context());
    const auto list = store.getList();
    ASSERT_FALSE(list);
    EXPECT_TRUE(list.error().message.contains(env.userPath(QStringLiteral("notes.json"))));
    ASSERT_TRUE(store.saveRecord(NoteRecord{3, QStringLiteral("c")}));
    // The string is replaced by a list at the same position in the file, and the unrelated key
    // beside it stays.
    EXPECT_EQ(notesFile(), R"({"notes":[{"id":3,"name":"c"}],"other":1})");
    EXPECT_EQ(env.readUserFile(QStringLiteral("notes.json.damaged")), original);
}

TEST_F(ConfigStoreTest, WritesCompactUtf8WithRealsKeepingTheirFraction) {
    NoteStore store(env.context());
    Json map = Json::object();
    // A real and an integer of equal value, to show that the text and the types read back keep
    // them apart.
    map["speed"] = 50.0;
    map["count"] = 50;
    map["rate"] = 0.65;
    map["name"] = "Lumière 灯";
    map["on"] = true;
    store.saveConfig(map);
    EXPECT_EQ(
        QString::fromUtf8(notesFile()),
        QStringLiteral(R"({"speed":50.0,"count":50,"rate":0.65,"name":"Lumière 灯","on":true})"));
    // Reads the file again, so the types checked below come from the written text and not from the
    // map that was passed in.
    store.readConfig();
    EXPECT_TRUE(store.configMap()["speed"].is_number_float());
    EXPECT_TRUE(store.configMap()["count"].is_number_integer());
}

// Extra closing braces left by an old writer are cut; a valid file that ends
// in an object is read as it is.
TEST_F(ConfigStoreTest, OnlyAFileThatDoesNotDecodeHasItsTrailingBracesRepaired) {
    // The first two end in two braces that both belong there; cutting them to one would break a
    // valid file. In the third, two of the three braces are surplus and go.
    const struct {
        const char* text;
        const char* read;
    } cases[] = {
        {R"({"notes":[],"x":{"y":1}})", R"({"notes":[],"x":{"y":1}})"},
        {R"({"notes":[],"x":{}})", R"({"notes":[],"x":{}})"},
        {R"({"notes":[]}}})", R"({"notes":[]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test::TestContext local;
        local.writeUserFile(QStringLiteral("notes.json"), c.text);
        const Expected<Json> read = readJsonFile(local.userPath(QStringLiteral("notes.json")));
        ASSERT_TRUE(read) << read.error().message.toStdString();
        EXPECT_EQ(*read, Json::parse(c.read));
    }
}

TEST_F(ConfigStoreTest, AnInterruptedSaveLeavesTheOldFileWhole) {
    const QByteArray original = R"({"notes":[{"id":1,"name":"a"}]})";
    writeNotes(original);
    NoteStore store(env.context());
    // cancelWriting makes the QSaveFile's commit fail and throw its temporary file away, so the
    // target is not replaced. The hook runs at the last point where a save can still be stopped.
    store.setBeforeCommitHook([](QSaveFile& file) {
        file.write("{\"notes\":[{\"id\"");  // half a file, then the write dies
        file.cancelWriting();
    });
    EXPECT_FALSE(store.saveRecord(NoteRecord{2, QStringLiteral("b")})) << "the save says so";
    EXPECT_EQ(notesFile(), original);
    EXPECT_EQ(env.errorLogEntryCount(), 1);
    // The new note must not stay in memory when it did not reach the disk: list and map both go
    // back to the one stored record.
    EXPECT_EQ(store.configDeviceList().size(), 1u) << "the store keeps what the file holds";
    EXPECT_EQ(store.configMap(), Json::parse(original.toStdString()));
}

TEST_F(ConfigStoreTest, ReadIfChangedSkipsAnUnchangedFileAndSeesANewOne) {
    writeNotes(R"({"a":1})");
    NoteStore reader(env.context());
    // Creating the store counts as the first read, so there is nothing new yet.
    EXPECT_FALSE(reader.readConfigIfChanged());
    {
        NoteStore writer(env.context());
        // A second store on the same file stands in for another writer. Old and new text are
        // equally long, so the size alone would not give the change away.
        writer.saveConfig(Json::parse(R"({"a":2})"));
    }
    EXPECT_TRUE(reader.readConfigIfChanged());
    EXPECT_EQ(reader.configMap()["a"], 2);
    // The read before has to remember the file's new state, or each further call would read it
    // again.
    EXPECT_FALSE(reader.readConfigIfChanged());
}

TEST_F(ConfigStoreTest, GetConfigDeviceLooksOnlyAtTheParsedList) {
    writeNotes(R"({"notes":[{"id":5,"name":"a"}]})");
    NoteStore store(env.context());
    // The map is loaded but the list is not parsed until getList runs, so the lookup finds nothing
    // and does not parse by itself.
    EXPECT_FALSE(store.getConfigDevice(QStringLiteral("5")));
    ASSERT_TRUE(store.getList());
    ASSERT_TRUE(store.getConfigDevice(QStringLiteral("5")));
    EXPECT_EQ(store.getConfigDevice(QStringLiteral("5"))->name, QStringLiteral("a"));
}

}  // namespace
}  // namespace kelto

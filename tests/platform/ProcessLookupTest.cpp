/*
 * Checks how running programs are found by name and how a program's icon is found and saved.
 * Requests join names with two backslashes, while answers end a found name with one. The first
 * tests run the binding against a fake that records requests, the next run LinuxProcessLookup
 * against a small process tree on disk and then against the system's own with a live child
 * process. The icon tests work on desktop entries, pixmaps and a theme in a temporary folder,
 * through a fixture because the icon theme is state shared by the whole process.
 */
#include "platform/processwatch/FakeProcessLookup.h"
#include "platform/processwatch/LinuxProcessLookup.h"

#include "support/TestContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

namespace kelto {
namespace {

// In the raw strings a backslash stands for itself, so the two-name request really holds two
// between a.exe and b.exe. The answer is split at single backslashes after one trailing separator
// is cut. An empty answer therefore gives a list with one empty string, not an empty list.
TEST(ProcessLookupTest, TheBindingJoinsTheRequestAndSplitsTheAnswer) {
    const struct {
        std::vector<QString> names;
        const char* request;
        const char* answer;
        std::vector<QString> running;
    } cases[] = {
        {{}, "", "", {QString()}},
        {{"a.exe", "b.exe"}, R"(a.exe\\b.exe)", R"(a.exe\b.exe\)", {"a.exe", "b.exe"}},
        {{"a.exe"}, "a.exe", "a.exe", {"a.exe"}},
        // Only one trailing separator is cut.
        {{"a.exe"}, "a.exe", R"(a.exe\\)", {"a.exe", QString()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        test::TestContext env;
        auto fake = std::make_unique<FakeProcessLookup>();
        // Taken before the fake is moved into the context. The move hands over the pointer and
        // leaves the object where it is, so the reference can still be used to read the requests
        // below.
        FakeProcessTable& table = fake->table();
        table.setRawAnswer(QString::fromUtf8(c.answer));
        env.context().setService<ProcessLookup>(std::move(fake));
        Expected<std::vector<QString>> running =
            env.context().service<ProcessLookupNative>().findRunningPrograms(c.names);
        ASSERT_TRUE(running);
        EXPECT_EQ(*running, c.running);
        // One request is expected per call, even with no names to ask for: the first case still
        // reaches the library, with an empty string.
        EXPECT_EQ(table.requests(), QStringList{QString::fromUtf8(c.request)});
    }
}

// Callers must be able to tell "nothing runs" from "could not look", so the library's message has
// to come through the binding unchanged.
TEST(ProcessLookupTest, AFailingLibraryIsAnErrorNotAnEmptyAnswer) {
    test::TestContext env;
    auto fake = std::make_unique<FakeProcessLookup>();
    fake->table().setFailure(QStringLiteral("no process list"));
    env.context().setService<ProcessLookup>(std::move(fake));
    Expected<std::vector<QString>> running =
        env.context().service<ProcessLookupNative>().findRunningPrograms({"a.exe"});
    ASSERT_FALSE(running);
    EXPECT_EQ(running.error().message, "no process list");
}

// A small /proc: the names a process is known by come from its exe link,
// its first argument and its comm.
class ProcFixture {
public:
    ProcFixture() {
        // Arguments are separated by NUL bytes, as in a real cmdline. They are appended as
        // characters because a plain literal would be cut at its first NUL.
        process("101", "/opt/games/keltoquest", QByteArray("keltoquest") + '\0' + "--full" + '\0',
                "keltoquest\n");
        // A Windows program under Wine: the loader runs it.
        process("202", "/usr/bin/wine64-preloader",
                QByteArray(R"(C:\Games\Star Fleet\Fleet.exe)") + '\0', "Fleet.exe\n");
        // A long name: the kernel keeps 15 bytes of comm.
        process("303", {}, {}, "averyveryverylo\n");
        // Linux adds " (deleted)" to the link target when a running program's file has been
        // removed, for instance by an update. Such a process must still be found as tool.exe.
        process("404", "/usr/bin/tool (deleted)", {}, "tool\n");
        // An old Windows program whose file name is in capitals.
        process("505", "/usr/bin/wine64-preloader",
                QByteArray(R"(C:\Games\Old\WARZONE.EXE)") + '\0', "WARZONE.EXE\n");
        // A folder whose name is not a process number, yet with a readable comm. Its name must not
        // turn up in an answer.
        QDir(root()).mkpath(QStringLiteral("sys"));
        test::writeFile(root() + QStringLiteral("/sys/comm"), "notaprocess\n");
    }

    QString root() const { return m_dir.path(); }

private:
    void process(const QString& pid, const QString& exe, const QByteArray& cmdline,
                 const QByteArray& comm) {
        const QString folder = root() + u'/' + pid;
        QDir().mkpath(folder);
        // An empty exe leaves the link out, so process 303 can be known by its comm alone. The
        // links made here point to paths that need not exist, so a lookup has to read the target's
        // text and not open it.
        if (!exe.isEmpty()) {
            QFile::link(exe, folder + QStringLiteral("/exe"));
        }
        test::writeFile(folder + QStringLiteral("/cmdline"), cmdline);
        test::writeFile(folder + QStringLiteral("/comm"), comm);
    }

    QTemporaryDir m_dir;
};

// The stem is compared with its case: "fleet.exe" does not match Fleet.exe. The suffix may be
// missing on either side or differ in case, so "WARZONE.exe" finds WARZONE.EXE. Answers repeat the
// spelling of the request, keep its order and name a duplicate once, as the last case shows. A
// comm cut to 15 bytes is not taken as a prefix of a longer name, so averyveryverylongname.exe is
// not found.
TEST(ProcessLookupTest, RequestedProgramsAreFoundByExactNameWithOrWithoutExeInAnyCase) {
    // Declared before the lookup, since its temporary folder is deleted with it and the lookups
    // below read from there.
    const ProcFixture proc;
    LinuxProcessLookup lookup(proc.root());
    const struct {
        const char* request;
        const char* answer;
    } cases[] = {
        {"", ""},
        {"keltoquest.exe", R"(keltoquest.exe\)"},
        {"keltoquest", R"(keltoquest\)"},
        {"Fleet.exe", R"(Fleet.exe\)"},
        {"fleet.exe", ""},
        {"averyveryverylongname.exe", ""},
        {"tool.exe", R"(tool.exe\)"},
        {"notaprocess.exe", ""},
        // Registered as "WARZONE", the program is asked for as "WARZONE.exe".
        {"WARZONE.exe", R"(WARZONE.exe\)"},
        {"WARZONE.EXE", R"(WARZONE.EXE\)"},
        {"warzone.exe", ""},
        {R"(Fleet.exe\\missing.exe\\keltoquest.exe\\Fleet.exe)", R"(Fleet.exe\keltoquest.exe\)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        Expected<QString> answer = lookup.findProcessExe(QString::fromUtf8(c.request));
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, QString::fromUtf8(c.answer));
    }
}

TEST(ProcessLookupTest, AnUnreadableProcessListIsAnError) {
    LinuxProcessLookup lookup(QStringLiteral("/nonexistent/proc"));
    Expected<QString> answer = lookup.findProcessExe(QStringLiteral("a.exe"));
    ASSERT_FALSE(answer);
    // The message names the folder, so a wrong root can be told from the error.
    EXPECT_TRUE(answer.error().message.contains("/nonexistent/proc"));
}

TEST(ProcessLookupTest, ARealProgramIsFoundWhileItRuns) {
    QTemporaryDir dir;
    // A copy of sleep under a name no other test run uses.
    const QString name = QStringLiteral("kw%1").arg(QCoreApplication::applicationPid());
    const QString program = dir.filePath(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    // Declared after the temporary folder, so on an early return the child is killed before the
    // folder holding its program is removed.
    QProcess child;
    child.start(program, {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());

    LinuxProcessLookup lookup;
    const QString request = name + QStringLiteral(".exe");
    EXPECT_EQ(*lookup.findProcessExe(request), request + u'\\');
    child.kill();
    // A killed child stays in the process list until its parent collects it. Waiting here does
    // that, so the second lookup cannot meet a leftover entry.
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(*lookup.findProcessExe(request), QString());
}

// Quotes keep blanks inside one word and are dropped, a backslash makes the next character
// literal, and field codes such as %U stay as words. Blanks alone give no words.
TEST(ProcessLookupTest, DesktopExecValuesSplitIntoWords) {
    const struct {
        const char* exec;
        QStringList words;
    } cases[] = {
        {"/usr/bin/game %U", {"/usr/bin/game", "%U"}},
        {R"(env A=1 "/opt/My Games/run game" --x)",
         {"env", "A=1", "/opt/My Games/run game", "--x"}},
        {R"(wine C:\\Games\\Fleet.exe)", {"wine", R"(C:\Games\Fleet.exe)"}},
        {R"("say \"hi\"")", {R"(say "hi")"}},
        {"  ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(desktopExecWords(QString::fromUtf8(c.exec)), c.words);
    }
}

QImage filled(QColor colour, int size = 64) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Desktop entries, a pixmap folder and a private icon theme, all in a
// temporary folder; the previous theme comes back afterwards.
class ProgramIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both theme settings are read before they are replaced, so that TearDown can put them
        // back for tests that run later in the same process.
        m_themePaths = QIcon::themeSearchPaths();
        m_themeName = QIcon::themeName();
        QDir root(dir.path());
        root.mkpath(QStringLiteral("applications/wine/Programs"));
        root.mkpath(QStringLiteral("pixmaps"));
        root.mkpath(QStringLiteral("icons/keltotest/48x48/apps"));
        root.mkpath(QStringLiteral("out"));
        // A theme folder is searched when the index lists it under Directories and describes it in
        // a group of its own, so the path here must match the one the icon is saved to.
        test::writeFile(dir.filePath(QStringLiteral("icons/keltotest/index.theme")),
                        "[Icon Theme]\nName=keltotest\nDirectories=48x48/apps\n\n"
                        "[48x48/apps]\nSize=48\nType=Fixed\n");
        filled(Qt::green, 48)
            .save(dir.filePath(QStringLiteral("icons/keltotest/48x48/apps/"
                                              "kelto-test-game.png")));
        filled(Qt::blue).save(dir.filePath(QStringLiteral("pixmaps/fleet-icon.png")));
        filled(Qt::red).save(dir.filePath(QStringLiteral("red.png")));
        filled(Qt::yellow).save(dir.filePath(QStringLiteral("yellow.png")));
        QIcon::setThemeSearchPaths({dir.filePath(QStringLiteral("icons"))});
        QIcon::setThemeName(QStringLiteral("keltotest"));
    }
    void TearDown() override {
        QIcon::setThemeSearchPaths(m_themePaths);
        QIcon::setThemeName(m_themeName);
    }

    // The body goes into the main group and is followed by an action group with its own Icon. A
    // reader that runs past the main group would pick up /nowhere.png.
    void desktopEntry(const QString& relativePath, const QByteArray& body) const {
        test::writeFile(dir.filePath(QStringLiteral("applications/") + relativePath),
                        "[Desktop Entry]\nType=Application\nName=Game\n" + body +
                            "\n[Desktop Action other]\nIcon=/nowhere.png\n");
    }

    // Searches the temporary folders in place of the system's, so entries installed on the machine
    // cannot change a result.
    LinuxProcessLookup iconLookup() const {
        return LinuxProcessLookup(QStringLiteral("/proc"),
                                  {{dir.filePath(QStringLiteral("applications"))},
                                   {dir.filePath(QStringLiteral("pixmaps"))}});
    }

    QString outFolder() const { return dir.filePath(QStringLiteral("out")); }

    QTemporaryDir dir;

private:
    QStringList m_themePaths;
    QString m_themeName;
};

TEST_F(ProgramIconTest, TheIconOfTheProgramsDesktopEntryIsSavedAsPngUnderAHashName) {
    // Shares its file name with the next entry but starts another path. It is the one expected for
    // /elsewhere/keltoquest, which neither entry starts.
    desktopEntry(QStringLiteral("a-other.desktop"),
                 "Exec=/usr/games/keltoquest --demo\nIcon=" + dir.filePath("yellow.png").toUtf8());
    desktopEntry(QStringLiteral("b-quest.desktop"),
                 "Exec=/opt/quest/keltoquest %U\nIcon=" + dir.filePath("red.png").toUtf8());
    // The program stands behind env and an assignment and has a blank in its path. Its icon is a
    // theme name, not a file.
    desktopEntry(QStringLiteral("themed.desktop"), R"(Exec=env A=1 "/opt/My Games/run game")"
                                                   "\nIcon=kelto-test-game");
    // Two rounds of unescaping apply: the desktop file's string value turns four backslashes into
    // two, and splitting into words turns two into one, giving C:\Games\Fleet.exe. Drive C: of the
    // given prefix is its drive_c folder, which leads to the path asked for below. The entry also
    // lies in a subfolder, and its icon name is found among the pixmaps.
    desktopEntry(QStringLiteral("wine/Programs/fleet.desktop"),
                 R"(Exec=env WINEPREFIX="/home/u/.wine" wine C:\\\\Games\\\\Fleet.exe)"
                 "\nIcon=fleet-icon");
    const struct {
        const char* program;
        QColor colour;
    } cases[] = {
        // The entry that starts this very file wins over one of the same file name.
        {"/opt/quest/keltoquest", Qt::red},
        {"/elsewhere/keltoquest", Qt::yellow},
        {"/opt/My Games/run game", Qt::green},
        {"/home/u/.wine/drive_c/Games/Fleet.exe", Qt::blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const QString program = QString::fromUtf8(c.program);
        Expected<QString> saved = iconLookup().saveExeFileIcon(program, outFolder());
        ASSERT_TRUE(saved) << saved.error().message.toStdString();
        // The file name follows from the program path alone through programIconFileName, so a
        // caller can work out where an icon was saved.
        EXPECT_EQ(*saved, outFolder() + u'/' + programIconFileName(program));
        EXPECT_TRUE(
            QFileInfo(*saved).fileName().contains(QRegularExpression("^[0-9a-f]{64}\\.png$")));
        QImageReader reader(*saved);
        // Looks at the bytes rather than the suffix, so another format saved under a .png name
        // would be noticed.
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), "png");
        const QImage image = reader.read();
        ASSERT_EQ(image.size(),
                  QSize(LinuxProcessLookup::kIconSizePx, LinuxProcessLookup::kIconSizePx));
        // A 64 pixel source placed unscaled in the top left corner would end at pixel 63. The
        // right colour at (64, 64) thus shows that the icon was enlarged or moved inward, for the
        // 48 pixel theme icon too.
        EXPECT_EQ(image.pixelColor(64, 64).rgb(), c.colour.rgb());
    }
}

TEST_F(ProgramIconTest, AProgramWithoutAnEntryStillGetsAnIcon) {
    // Without a theme name the result cannot lean on the test theme. TearDown restores the
    // previous name.
    QIcon::setThemeName(QString());
    const QImage icon = iconLookup().programIcon(QStringLiteral("/opt/unknown/program"));
    ASSERT_EQ(icon.size(), QSize(LinuxProcessLookup::kIconSizePx, LinuxProcessLookup::kIconSizePx));
    // The right size alone could be a fully transparent image, so one pixel must show something.
    EXPECT_GT(icon.pixelColor(64, 64).alpha(), 0);
    EXPECT_TRUE(iconLookup().saveExeFileIcon(QStringLiteral("/opt/unknown/program"), outFolder()));
}

// Three refusals: an empty program path, an output folder that does not exist, and a call from a
// thread other than the main one.
TEST_F(ProgramIconTest, FailuresAreErrorsAndWriteNothing) {
    LinuxProcessLookup lookup = iconLookup();
    EXPECT_FALSE(lookup.saveExeFileIcon(QString(), outFolder()));
    EXPECT_FALSE(lookup.saveExeFileIcon(QStringLiteral("/opt/game"),
                                        dir.filePath(QStringLiteral("missing/folder"))));
    Expected<QString> offMain = Error{};
    std::thread worker(
        [&]() { offMain = lookup.saveExeFileIcon(QStringLiteral("/opt/game"), outFolder()); });
    // The worker writes offMain through a reference, so it must have ended before the result is
    // read.
    worker.join();
    EXPECT_FALSE(offMain);
    // Checked after the failed calls, so a partly written icon from one of them would show up
    // here.
    EXPECT_TRUE(QDir(outFolder()).isEmpty());
    // The missing output folder must not be created as a side effect of the failed save.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

}  // namespace
}  // namespace kelto

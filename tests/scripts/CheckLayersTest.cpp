/*
 * Runs three bash scripts, check-layers, check-docs and check-unity, on a small source tree in a
 * temporary folder and compares exit code and standard output with what that tree should give. A
 * test writes its files first, then runs the script, and the fixture keeps the output of the
 * latest run for the assertions. Where the tests expect success they want exit code 0 and an empty
 * report; a finding gives 1 and text naming the place. GoogleTest builds a new fixture object per
 * test, so files add up within a test but not across tests.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs a check script of scripts/ on a small tree of its own.
class ScriptOnTreeTest : public ::testing::Test {
protected:
    // Needs a void return type, since ASSERT macros return from the enclosing function. A failed
    // write therefore ends this helper, while the calling test goes on with its next line.
    void write(const QString& path, const QByteArray& text) {
        const QString full = tree.path() + QLatin1Char('/') + path;
        // QFile creates no folders, so the parents have to exist before the open below.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(full).path()));
        QFile file(full);
        // WriteOnly truncates, so writing a path a second time replaces the file; the unity test
        // counts on this to refill a batch. The file is closed when the helper returns, before a
        // script can read it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The script's exit code (run on the tree, or on its folder `under`);
    // its report in `report`.
    int check(const char* name = "check-layers", const char* under = "") {
        QProcess script;
        // The arguments go as a list and no shell splits them, so spaces in the temporary path do
        // no harm. `under` is glued straight onto the tree's path and must bring its own leading
        // slash.
        script.start(QStringLiteral("bash"),
                     {QStringLiteral(KELTO_TEST_SOURCE_DIR "/../../scripts/") + QLatin1String(name),
                      tree.path() + QLatin1String(under)});
        EXPECT_TRUE(script.waitForFinished(20000));
        // Standard error is not read here, so a script's complaints on that channel do not show up
        // in `report`.
        report = QString::fromUtf8(script.readAllStandardOutput());
        return script.exitCode();
    }

    QTemporaryDir tree;
    QString report;
};

class CheckLayersTest : public ScriptOnTreeTest {};
class CheckDocsTest : public ScriptOnTreeTest {};
class CheckUnityTest : public ScriptOnTreeTest {
protected:
    // A unity batch of the tree's build: the files it includes, in order.
    void batch(const char* name, const QStringList& files) {
        QByteArray text;
        for (const QString& file : files) {
            // The includes carry absolute paths, so they name the file wherever the batch itself
            // lies.
            text += "#include \"" + (tree.path() + QLatin1Char('/') + file).toUtf8() + "\"\n";
        }
        write(QStringLiteral("build/app/CMakeFiles/app.dir/Unity/") + QLatin1String(name), text);
    }

    int checkBuild() { return check("check-unity", "/build"); }
};

TEST_F(CheckLayersTest, DownwardIncludesPass) {
    write("app/model/Colour.h", "#pragma once\n#include \"runtime/Clock.h\"\n");
    write("app/runtime/Clock.h", "#pragma once\n");
    write("app/ui/Button.h", "#include \"model/Colour.h\"\n#include \"platform/Keys.h\"\n");
    write("app/platform/Keys.h", "#include \"runtime/Clock.h\"\n#include <vector>\n");
    write("app/pages/modes/SyncPage.cpp", "#include \"SyncPage.h\"\n#include \"ui/Button.h\"\n");
    write("app/pages/modes/SyncPage.h", "#pragma once\n");
    write("runner/main.cpp", "#include \"platform/Keys.h\"\n");
    write("tools/gallery/main.cpp", "#include \"pages/modes/SyncPage.h\"\n");
    EXPECT_EQ(check(), 0) << report.toStdString();
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

TEST_F(CheckLayersTest, AnUpwardIncludeFailsWithItsFileAndLine) {
    write("app/runtime/Clock.h", "#pragma once\n");
    write("app/ui/Button.h", "#pragma once\n#include \"runtime/Clock.h\"\n");
    write("app/pages/modes/SyncPage.h", "#pragma once\n\n#include \"shell/MainPage.h\"\n");
    write("app/shell/MainPage.h", "#include \"pages/modes/SyncPage.h\"\n");
    EXPECT_EQ(check(), 1);
    EXPECT_TRUE(report.contains("app/pages/modes/SyncPage.h:3: pages includes shell"))
        << report.toStdString();
    EXPECT_FALSE(report.contains("Button.h")) << report.toStdString();
}

TEST_F(CheckLayersTest, PlatformAndRunnerStayInTheirLanes) {
    write("app/platform/Keys.h", "#include \"core/Store.h\"\n");
    write("app/core/Store.h", "#pragma once\n");
    write("app/pages/modes/GamePage.cpp", "#include \"platform/Keys.h\"\n");
    write("runner/main.cpp", "#include \"core/Store.h\"\n");
    // One run has to report all three findings, so the script must go on after the first.
    EXPECT_EQ(check(), 1);
    EXPECT_TRUE(report.contains("app/platform/Keys.h:1: platform includes core"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("app/pages/modes/GamePage.cpp:1: pages includes platform"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("runner/main.cpp:1: runner includes app/core"))
        << report.toStdString();
}

TEST_F(CheckLayersTest, TwoPageFoldersThatIncludeEachOtherFail) {
    // Both files belong to pages, so neither include crosses a layer; the finding is about the
    // pair and names the two folders without a line.
    write("app/pages/modes/GamePage.h", "#include \"pages/devices/Panel.h\"\n");
    write("app/pages/devices/Panel.h", "#include \"pages/modes/GamePage.h\"\n");
    EXPECT_EQ(check(), 1);
    EXPECT_TRUE(report.contains("app/pages/devices and app/pages/modes include each other"))
        << report.toStdString();
}

// The documentation names only what the tree has: a path (a class's path
// without its ending too) and a camel-case identifier of the sources.
TEST_F(CheckDocsTest, OnlyNamesTheTreeNoLongerHasFailWithTheirFileAndLine) {
    write("app/core/ColourStore.h", "class ColourStore { void saveColours(); };\n");
    write("tools/devsim/main.cpp", "int main() {}\n");
    write("README.md", "Run `tools/devsim` (see `app/core/ColourStore`).\n");
    // `FooPage` names nothing in this tree and still has to pass.
    write("docs/notes.md", "`ColourStore::saveColours` keeps them; `FooPage` is an example.\n");
    EXPECT_EQ(check("check-docs"), 0) << report.toStdString();
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();

    write("app/device/README.md",
          "# device\n\n`app/device/GoneQueue.h` and\n`sendGoneFrame` went.\n");
    EXPECT_EQ(check("check-docs"), 1);
    // The whole report is compared, which also fixes the order of the findings and shows that the
    // README and notes written earlier stay unreported.
    EXPECT_EQ(report, QStringLiteral("app/device/README.md:3: app/device/GoneQueue.h\n"
                                     "app/device/README.md:4: sendGoneFrame\n"));
}

// A name two files of one batch keep to themselves fails with both places,
// an overload (the silent case) as much as a second definition; names
// alike in two batches, or a member's or a local's, pass.
TEST_F(CheckUnityTest, NamesAlikeThatTwoFilesOfABatchKeepToThemselvesFail) {
    write("a/Red.cpp",
          "namespace kelto {\nnamespace {\nbool isRed(int r) { return r > 1; }\n}\n}\n");
    write("a/Blue.cpp",
          "namespace kelto {\nnamespace {\n\nbool isRed(const Rgb& c) { return c.r > 1; }\n}\n"
          "static int count(int n) { return n; }\n}\n");
    write("a/Green.cpp",
          "struct Bench { int count(int n); };\n"
          "void run() { auto isRed = [](int r) { return r; }; }\n"
          "static_assert(isRed(2));\n"
          "static int count(double n) { return 0; }\n");
    // Red.cpp has a file-local isRed and Green.cpp a local lambda of that name, which must not
    // count as a clash. Blue.cpp repeats isRed and count, but in another batch.
    batch("unity_0_cxx.cxx", {"a/Red.cpp", "a/Green.cpp"});
    batch("unity_1_cxx.cxx", {"a/Blue.cpp"});
    EXPECT_EQ(checkBuild(), 0) << report.toStdString();
    EXPECT_TRUE(report.isEmpty()) << report.toStdString();

    // Refills the second batch with all three files; the first batch stays as it was and must add
    // nothing. Now count meets count(double), and isRed meets isRed with another parameter type.
    batch("unity_1_cxx.cxx", {"a/Blue.cpp", "a/Green.cpp", "a/Red.cpp"});
    EXPECT_EQ(checkBuild(), 1);
    const QString unity = QStringLiteral("/build/app/CMakeFiles/app.dir/Unity/unity_1_cxx.cxx");
    // Removes the random temporary path from the report in place, so that the expected text can be
    // fixed. count comes before isRed although Blue.cpp declares isRed first.
    EXPECT_EQ(report.replace(tree.path(), QString()),
              unity + QStringLiteral(": 'count' is file-local in /a/Blue.cpp:6 and ") +
                  QStringLiteral("/a/Green.cpp:4\n") + unity +
                  QStringLiteral(": 'isRed' is file-local in /a/Blue.cpp:4 and /a/Red.cpp:3\n"));
}

}  // namespace

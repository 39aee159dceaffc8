#include "support/UpdateFixture.h"

#include "core/AppConfig.h"
#include "core/config/ConfigReadWrite.h"

#include <QFileInfo>
#include <QTest>

namespace kelto {
namespace {

using test::kAnswerPath;
using test::kArchivePath;

class UpdateManagerTest : public test::UpdateFixture {
protected:
    QString userFile(const char* name) const {
        return env.userFolder() + u'/' + QString::fromLatin1(name);
    }
    // The flow from the dialog's download button to its end.
    void downloadFromDialog() {
        // Needs a check that found an update which is not silent, no installer on disk and an
        // empty prompt list, otherwise the first asserts fail.
        manager().showUpdateDialog();
        ASSERT_EQ(prompts.prompts.size(), 1u);
        ASSERT_EQ(prompts.prompts.back().confirmKey, QStringLiteral("downloadInstaller"));
        prompts.prompts.back().onConfirm();
        ASSERT_EQ(manager().status(), AppUpdateStatusEnum::loading);
        // A failed download reaches finish too, so a caller that needs the installer has to check
        // for the file itself.
        ASSERT_TRUE(waitFor([&] { return manager().status() == AppUpdateStatusEnum::finish; }));
    }
};

TEST_F(UpdateManagerTest, PlainAndEncipheredAnswersFindTheSameUpdateAndAWrongKeyNone) {
    // Both rounds use the same manager, so the second also shows that a repeated check gives the
    // same result.
    for (const bool encipher : {false, true}) {
        SCOPED_TRACE(encipher ? "enciphered" : "plain");
        answerCheck(answerJson(1), encipher);
        EXPECT_TRUE(check());
        EXPECT_EQ(manager().status(), AppUpdateStatusEnum::checkVersion);
        EXPECT_EQ(manager().info().version, QStringLiteral("9.9.9"));
        EXPECT_EQ(manager().info().updateLevel, AppUpdateLevelEnum::mustUpdate);
        EXPECT_TRUE(manager().info().hasUpdate);
        // The dots of the version become underscores, and the tag then forms the names of both the
        // zip and the exe.
        EXPECT_EQ(manager().versionTag(), QStringLiteral("9_9_9"));
        EXPECT_EQ(manager().zipPath(), userFile("KeltoInstaller_9_9_9.zip"));
        EXPECT_EQ(manager().exePath(), userFile("installer/KeltoInstaller_9_9_9.exe"));
    }
    // The key is changed in the configuration of a running manager, so the next check must pick up
    // the new value.
    env.context().service<ConfigReadWrite>().setValue(ConfigReadWrite::kUpdateKey,
                                                      QStringLiteral("fedcba9876543210"));
    // 9.9.10 is newer than 9.9.9, so it would replace the info if the answer could be read.
    answerCheck(answerJson(0, "/other.zip", "9.9.10"), true);
    EXPECT_FALSE(check());
    EXPECT_EQ(manager().info().version, QStringLiteral("9.9.9")) << "the last good info stays";
    EXPECT_EQ(server.requestCount(kAnswerPath), 3);
}

TEST_F(UpdateManagerTest, AnswersThatAreNoUpdate) {
    test::Answer notFound;
    notFound.status = 404;
    // The body is a valid offer, so the status code alone must make the check fail.
    notFound.body = answerJson(0);
    test::Answer empty;
    test::Answer badUtf8;
    // The byte C3 opens a two-byte UTF-8 character, and the quote after it cannot complete one.
    badUtf8.body = "{\"version\":\"9.9.9\xc3\",\"installUrl\":\"/a\",\"updateLevel\":0}";
    test::Answer older;
    // A well-formed answer whose version is lower than the running one, so the comparison rejects
    // it and not the parser.
    older.body = answerJson(0, "/a.zip", "0.9.9");
    test::Answer letters;
    letters.body = answerJson(0, "/a.zip", "2.0.0-beta");
    const struct {
        const char* what;
        test::Answer answer;
    } cases[] = {{"404", notFound},
                 {"empty", empty},
                 {"malformed UTF-8", badUtf8},
                 {"older", older},
                 {"letters", letters}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.setAnswer(kAnswerPath, c.answer);
        EXPECT_FALSE(check());
        EXPECT_FALSE(manager().info().hasUpdate);
    }
    // Each of the five cases reached the server, so none passed merely because no request was
    // sent.
    EXPECT_EQ(server.requestCount(kAnswerPath), 5);

    env.context().service<ConfigReadWrite>().setValue(ConfigReadWrite::kUpdateHost, QString());
    EXPECT_FALSE(check()) << "no host set";
    // The count stays at 5: without a host the check ends before it sends a request.
    EXPECT_EQ(server.requestCount(kAnswerPath), 5);
}

TEST_F(UpdateManagerTest, AnUnknownLevelKeepsThePreviousOne) {
    // No level has been received yet, so the unknown 7 leaves the starting value, normalUpdate.
    answerCheck(answerJson(7));
    EXPECT_TRUE(check());
    EXPECT_EQ(manager().info().updateLevel, AppUpdateLevelEnum::normalUpdate);
    answerCheck(answerJson(2));
    EXPECT_TRUE(check());
    // The previous level is now silentUpdate from the answer with 2. It is kept while the version
    // still moves on to 9.9.10.
    answerCheck(answerJson(7, "/b.zip", "9.9.10"));
    EXPECT_TRUE(check());
    EXPECT_EQ(manager().info().updateLevel, AppUpdateLevelEnum::silentUpdate);
    EXPECT_EQ(manager().info().version, QStringLiteral("9.9.10"));
}

TEST_F(UpdateManagerTest, AStalledHostTimesOutAfterTenSeconds) {
    test::Answer stalled;
    stalled.stall = true;
    server.setAnswer(kAnswerPath, stalled);
    std::optional<bool> result;
    manager().checkAppVersion([&](bool hasUpdate) { result = hasUpdate; });
    // The clock is moved only after the request has reached the server, so the time-out is
    // measured on a request that is really waiting.
    ASSERT_TRUE(waitFor([&] { return server.requestCount(kAnswerPath) == 1; }));
    env.scheduler().advance(9'999);
    QTest::qWait(50);  // proves an absence: no result before the time-out
    EXPECT_FALSE(result.has_value());
    // 9,999 plus 1 makes the full 10,000 milliseconds, which fixes the limit to the millisecond.
    env.scheduler().advance(1);
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
}

TEST_F(UpdateManagerTest, TheDownloadShowsItsProgressAndOffersTheCheckedInstaller) {
    answerCheck(answerJson(0));
    ASSERT_TRUE(check());
    const QByteArray installer = incompressibleInstaller(30'000);
    serveArchive(installer, {}, 3'000);

    manager().showUpdateDialog();
    ASSERT_EQ(prompts.prompts.size(), 1u);
    // Copied, because the recorded list grows when the finished download adds a second prompt, and
    // that could move the elements a reference points to.
    const UpdatePrompt offer = prompts.prompts.back();
    EXPECT_EQ(offer.titleKey, QStringLiteral("updateVersion"));
    EXPECT_EQ(offer.cancelKey, QStringLiteral("noUpdate"));
    EXPECT_FALSE(offer.mustInstall);
    offer.onConfirm();
    std::vector<double> seen;
    ASSERT_TRUE(waitFor([&] {
        // Distinct values only, so that a slow machine with many passes cannot reach the required
        // four without real progress.
        if (seen.empty() || seen.back() != manager().progress()) {
            seen.push_back(manager().progress());
        }
        return manager().status() == AppUpdateStatusEnum::finish;
    }));
    EXPECT_EQ(prompts.downloadDialogs, 1);
    EXPECT_GE(seen.size(), 4u) << "the progress moves with the chunks";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_DOUBLE_EQ(manager().progress(), 1.0);
    // The zip is deleted once its content is unpacked; only the extracted installer is needed from
    // here on.
    EXPECT_FALSE(QFileInfo::exists(manager().zipPath()));
    EXPECT_EQ(test::readFile(manager().exePath()), installer);

    // onDone shows the dialog again, now offering the installer.
    ASSERT_EQ(prompts.prompts.size(), 2u);
    const UpdatePrompt install = prompts.prompts.back();
    EXPECT_EQ(install.titleKey, QStringLiteral("installer"));
    EXPECT_EQ(install.confirmKey, QStringLiteral("install"));
    install.onConfirm();
    // The start is waited for, since the signature is checked between the click and the launch.
    ASSERT_TRUE(waitFor([&] { return !starter->started.isEmpty(); }));
    EXPECT_EQ(starter->started, QStringList{manager().exePath()});
    // The exit follows 350 milliseconds after the start: nothing at 349, exactly one exit at 350.
    env.scheduler().advance(349);
    EXPECT_EQ(exits, 0);
    env.scheduler().advance(1);
    EXPECT_EQ(exits, 1);
}

TEST_F(UpdateManagerTest, AnInstallerWithABadSignatureIsDeletedAndNotStarted) {
    answerCheck(answerJson(0));
    ASSERT_TRUE(check());
    const QByteArray installer = "#!/bin/sh\necho installer\n";
    // The signature is genuine but made over different bytes, so it is well formed and fails only
    // when compared with this installer.
    serveArchive(installer, signer.sign(installer + "changed"));
    downloadFromDialog();
    // The file is still there after the download: the signature is checked when the user chooses
    // to install, not when the archive is unpacked.
    ASSERT_TRUE(QFileInfo::exists(manager().exePath()));

    prompts.prompts.back().onConfirm();
    ASSERT_TRUE(waitFor([&] { return !QFileInfo::exists(manager().exePath()); }));
    // Well past the 350 milliseconds of the normal exit delay, so an exit that was scheduled by
    // mistake would show.
    env.scheduler().advance(1'000);
    EXPECT_TRUE(starter->started.isEmpty());
    EXPECT_EQ(exits, 0);
    // The next dialog offers the download again.
    manager().showUpdateDialog();
    // With the file deleted there is nothing to install, so the prompt goes back to offering the
    // download.
    EXPECT_EQ(prompts.prompts.back().confirmKey, QStringLiteral("downloadInstaller"));
}

TEST_F(UpdateManagerTest, TheSilentFlowRetriesOnceAndStops) {
    answerCheck(answerJson(2));
    ASSERT_TRUE(check());
    test::Answer noInstaller;
    // The zip is valid but holds no installer, so the transfer itself succeeds and each attempt
    // ends without a file to start.
    noInstaller.body = test::makeZip({{"readme.txt", "nothing to install"}});
    server.setAnswer(kArchivePath, noInstaller);

    manager().showUpdateDialog();
    // Both conditions are needed: finish can already hold after the first attempt, and the count
    // reaches 2 while the second is still running.
    ASSERT_TRUE(waitFor([&] {
        return server.requestCount(kArchivePath) == 2 &&
               manager().status() == AppUpdateStatusEnum::finish;
    }));
    QTest::qWait(200);  // proves an absence: no third download
    env.scheduler().runDue();
    EXPECT_EQ(server.requestCount(kArchivePath), 2);
    EXPECT_TRUE(prompts.prompts.empty()) << "the silent flow asks nothing";
    EXPECT_FALSE(QFileInfo::exists(manager().zipPath()));
}

TEST_F(UpdateManagerTest, TheSilentFlowStartsAPresentInstallerWithoutAsking) {
    answerCheck(answerJson(2));
    ASSERT_TRUE(check());
    const QByteArray installer = "#!/bin/sh\necho silent\n";
    // The server delivers the installer, so the flow first downloads it once, then starts it and
    // exits, all without a prompt.
    serveArchive(installer);
    manager().showUpdateDialog();
    ASSERT_TRUE(waitFor([&] { return !starter->started.isEmpty(); }));
    EXPECT_TRUE(prompts.prompts.empty());
    EXPECT_EQ(server.requestCount(kArchivePath), 1);
    env.scheduler().advance(350);
    EXPECT_EQ(exits, 1);
}

TEST_F(UpdateManagerTest, OnlyTheCancelOfAMustUpdateExits) {
    // Runs the four combinations of level and installer on disk. The level decides whether cancel
    // exits, and the file decides which prompt is shown.
    for (const int level : {0, 1}) {
        for (const bool installerPresent : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "level " << level << (installerPresent ? ", present" : ""));
            answerCheck(answerJson(level));
            ASSERT_TRUE(check());
            if (installerPresent) {
                // A file at the expected path is enough to count as present; its content matters
                // only when it is to be started.
                test::writeFile(manager().exePath(), "#!/bin/sh\n");
            } else {
                // Removes the file that the round before may have left, since the version and so
                // the path stay the same.
                QFile::remove(manager().exePath());
            }
            exits = 0;
            // The dismissals add up over the rounds, so each round compares with the value at its
            // start, while exits is simply reset.
            const int dismissals = prompts.dismissals;
            manager().showUpdateDialog();
            ASSERT_FALSE(prompts.prompts.empty());
            const UpdatePrompt prompt = prompts.prompts.back();
            EXPECT_EQ(prompt.mustInstall, level == 1);
            EXPECT_EQ(prompt.cancelKey,
                      installerPresent ? QStringLiteral("noInstall") : QStringLiteral("noUpdate"));
            prompt.onCancel();
            EXPECT_EQ(prompts.dismissals, dismissals + 1);
            EXPECT_EQ(exits, level == 1 ? 1 : 0);
        }
    }
    // Showing and cancelling a prompt must not begin a download.
    EXPECT_EQ(server.requestCount(kArchivePath), 0);
}

TEST_F(UpdateManagerTest, DownloadsThatFailEndTheLoadingWithoutOnDone) {
    answerCheck(answerJson(0));
    ASSERT_TRUE(check());
    // One flag for every call below, checked at the end: a single onDone from any failed download
    // would set it.
    bool done = false;

    // Stalled: no answer within the connection time-out.
    test::Answer stalled;
    stalled.stall = true;
    server.setAnswer(kArchivePath, stalled);
    manager().downloadInstaller([&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return server.requestCount(kArchivePath) == 1; }));
    EXPECT_EQ(manager().status(), AppUpdateStatusEnum::loading);
    // Called while the first download is still loading, so it must be ignored. The request count
    // of 1 further down proves it.
    manager().downloadInstaller([&] { done = true; });
    env.scheduler().advance(10'000);
    ASSERT_TRUE(waitFor([&] { return manager().status() == AppUpdateStatusEnum::finish; }));
    EXPECT_EQ(server.requestCount(kArchivePath), 1) << "one download at a time";
    EXPECT_EQ(prompts.dismissals, 1);

    // Slower than the total time-out.
    serveArchive(incompressibleInstaller(50'000), {}, 100);
    manager().downloadInstaller([&] { done = true; });
    // The dialog is waited for before the clock moves, so the total time-out of 120,000
    // milliseconds meets a download that is under way.
    ASSERT_TRUE(waitFor([&] { return prompts.downloadDialogs == 1; }));
    env.scheduler().advance(120'000);
    ASSERT_TRUE(waitFor([&] { return manager().status() == AppUpdateStatusEnum::finish; }));
    // An interrupted download must not be shown as complete.
    EXPECT_LT(manager().progress(), 1.0);

    // Refused addresses send nothing.
    for (const char* address : {"http://127.0.0.1/pkg.zip", "https://localhost/pkg.zip"}) {
        answerCheck(answerJson(0, address));
        ASSERT_TRUE(check());
        manager().downloadInstaller([&] { done = true; });
        // The status stays where the check left it, so a refused address does not even enter
        // loading.
        EXPECT_EQ(manager().status(), AppUpdateStatusEnum::checkVersion);
    }
    // The two requests are the stalled and the slow download; neither the ignored call nor the
    // refused addresses added one.
    EXPECT_EQ(server.requestCount(kArchivePath), 2);
    EXPECT_FALSE(done);
}

}  // namespace
}  // namespace kelto

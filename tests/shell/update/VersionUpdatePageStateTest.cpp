/*
 * Drives the version page's state against a real update manager and a loopback update host,
 * without a widget. The fixture opens the page before each test body, and that alone starts a
 * check; the server looks up its answer only when the request arrives during an event-loop wait,
 * so a body that sets the answer first still decides that check. Results are read from the tip
 * key, the recorded dialogs and the server's request count. Network traffic takes real time, while
 * the page's delays run on the virtual clock.
 */
#include "shell/settings/VersionUpdatePageState.h"

#include "support/UpdateFixture.h"

#include <QTest>

#include <memory>

namespace kelto {
namespace {

using test::kAnswerPath;
using test::kArchivePath;

// Forwards the hooks as the page widget does.
class ForwardingElement final : public PageElement {
public:
    explicit ForwardingElement(BasePageState& state) : m_state(state) {}
    void onPageShow() override { m_state.onPageShow(); }
    void onPageClose() override { m_state.onPageClose(); }

private:
    BasePageState& m_state;
};

class VersionUpdatePageStateTest : public test::UpdateFixture {
protected:
    VersionUpdatePageStateTest() { open(); }
    void open() {
        page = std::make_unique<VersionUpdatePageState>(env.context());
        element = std::make_unique<ForwardingElement>(*page);
        page->initBasePageState(element.get());
    }
    // A download that runs for the whole test: headers at once, then a
    // trickle.
    void serveSlowArchive() { serveArchive(incompressibleInstaller(100'000), {}, 100); }

    // Declared before element, which keeps a reference to it, so that element is destroyed first.
    std::unique_ptr<VersionUpdatePageState> page;
    std::unique_ptr<ForwardingElement> element;
};

TEST_F(VersionUpdatePageStateTest, OpeningChecksOnceAndTheTipFollowsEachCheck) {
    answerCheck(answerJson(0));
    EXPECT_EQ(page->tipKey(), QStringLiteral("alreadyUpdate"));
    EXPECT_EQ(page->packageVersion(), QStringLiteral("1.0.0"));
    ASSERT_TRUE(waitFor([&] { return page->tipKey() == QStringLiteral("newVersionUpdate"); }));
    QTest::qWait(50);  // proves an absence: no second check
    // qWait turns only the real event loop; a check waiting on the virtual scheduler would start
    // here.
    env.scheduler().runDue();
    EXPECT_EQ(server.requestCount(kAnswerPath), 1) << "the start and the show are one check";

    test::Answer gone;
    gone.status = 404;
    server.setAnswer(kAnswerPath, gone);
    page->onPageShow();
    ASSERT_TRUE(waitFor([&] { return page->tipKey() == QStringLiteral("alreadyUpdate"); }));
    EXPECT_EQ(server.requestCount(kAnswerPath), 2);
}

TEST_F(VersionUpdatePageStateTest, WithoutAnUpdateTheButtonShowsTheLatestVersionDialog) {
    test::Answer gone;
    gone.status = 404;
    server.setAnswer(kAnswerPath, gone);
    page->onVersionCheckTap();
    EXPECT_EQ(prompts.loadingDialogs, 1);
    ASSERT_TRUE(waitFor([&] { return prompts.alreadyUpdateDialogs == 1; }));
    EXPECT_GE(prompts.dismissals, 1) << "the loading dialog is closed first";
    EXPECT_EQ(page->tipKey(), QStringLiteral("alreadyUpdate"));
    EXPECT_TRUE(prompts.prompts.empty());
}

TEST_F(VersionUpdatePageStateTest, WhileADownloadRunsNothingIsAskedAndTheButtonShowsItsProgress) {
    answerCheck(answerJson(0));
    ASSERT_TRUE(waitFor([&] { return page->tipKey() == QStringLiteral("newVersionUpdate"); }));
    serveSlowArchive();

    page->onVersionCheckTap();
    ASSERT_TRUE(waitFor([&] { return !prompts.prompts.empty(); }));
    EXPECT_EQ(prompts.prompts.back().confirmKey, QStringLiteral("downloadInstaller"));
    prompts.prompts.back().onConfirm();
    ASSERT_EQ(manager().status(), AppUpdateStatusEnum::loading);
    EXPECT_EQ(page->tipKey(), QStringLiteral("newVersionUpdate"));
    ASSERT_TRUE(waitFor([&] { return prompts.downloadDialogs == 1; }));
    // 9'999 ms and then 1 ms put the virtual clock exactly on the 10'000 ms mark, which pins the
    // moment the tip changes.
    env.scheduler().advance(9'999);
    EXPECT_EQ(page->tipKey(), QStringLiteral("newVersionUpdate"));
    env.scheduler().advance(1);
    EXPECT_EQ(page->tipKey(), QStringLiteral("loading")) << "the look 10 s after the offer";
    const int answers = server.requestCount(kAnswerPath);

    page->onPageShow();
    env.scheduler().runDue();
    // Read after the show, so that the + 1 below counts the tap's dialog alone.
    const int downloadDialogs = prompts.downloadDialogs;
    page->onVersionCheckTap();
    EXPECT_EQ(prompts.downloadDialogs, downloadDialogs + 1);
    QTest::qWait(50);  // proves an absence: no request
    EXPECT_EQ(server.requestCount(kAnswerPath), answers) << "no request while a download runs";
}

TEST_F(VersionUpdatePageStateTest, ACheckThatEndsAfterThePageIsGoneChangesNothing) {
    answerCheck(answerJson(0));
    page->onVersionCheckTap();
    // The server records a path before it writes the reply, so the page goes away with a check
    // already under way.
    ASSERT_TRUE(waitFor([&] { return server.requestCount(kAnswerPath) >= 1; }));
    page->disposeBasePageState();
    page.reset();
    // The manager has to learn of the update first; otherwise the absence of a prompt would prove
    // nothing.
    ASSERT_TRUE(waitFor([&] { return manager().info().hasUpdate; }));
    QTest::qWait(50);  // proves an absence: no prompt
    EXPECT_TRUE(prompts.prompts.empty());
    EXPECT_EQ(prompts.alreadyUpdateDialogs, 0);
}

}  // namespace
}  // namespace kelto

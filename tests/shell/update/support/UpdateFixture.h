#pragma once

#include "LoopbackHttpsServer.h"
#include "RecordingUpdatePrompts.h"

#include "platform/installer/FakeInstallerStarter.h"
#include "shell/update/UpdateManager.h"
#include "support/TestContext.h"
#include "support/TestCrypto.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace kelto::test {

inline const QByteArray kUpdateKey = "0123456789abcdef";
inline const QByteArray kAnswerPath = "/raw/upload/DRIVER/QELXGLOW/checkversion_windows.txt";
inline const QByteArray kArchivePath = "/raw/upload/DRIVER/QELXGLOW/win/pkg.zip";

// An update manager pointed at a loopback update host, with recorded dialogs,
// a recorded exit and a fake installer start.
class UpdateFixture : public ::testing::Test {
protected:
    UpdateFixture();
    ~UpdateFixture() override;

    UpdateManager& manager() { return *m_manager; }
    // An answer for the version check.
    void answerCheck(const QByteArray& json, bool encipher = false);
    // A release archive of installer (signed by the test key, or with the
    // given signature) served in chunks of chunkBytes every 20 ms.
    void serveArchive(const QByteArray& installer, std::optional<QByteArray> signature = {},
                      int chunkBytes = 0);
    static QByteArray answerJson(int level, const char* installUrl = "/win/pkg.zip",
                                 const char* version = "9.9.9");

    // An installer script followed by bytes that do not compress, so that the
    // archive keeps the size.
    static QByteArray incompressibleInstaller(int size);

    // Runs the check to its end (real sockets, virtual timers).
    bool check();
    // Waits, bounded, for a condition of the real network's events.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10'000);

    TestContext env;
    LoopbackHttpsServer server;
    Ed25519TestKey signer;
    RecordingUpdatePrompts prompts;
    FakeInstallerStarter* starter = nullptr;
    int exits = 0;

private:
    UpdateManager* m_manager = nullptr;
};

}  // namespace kelto::test

/*
 * Builds the surroundings of the update tests: settings that point the manager at the loopback
 * server, a fake installer starter, recorded dialogs and a counted exit. The helpers prepare what
 * the server answers for the check and the archive. The waiting helpers turn the real event loop
 * and the virtual scheduler together, because a check needs both to end.
 */
#include "UpdateFixture.h"

#include "core/AppConfig.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/MainConfigFileProxy.h"

#include <QTest>

namespace kelto::test {

UpdateFixture::UpdateFixture() {
    env.writeUserFile(QStringLiteral("config.json"), "{}");
    ConfigReadWrite& config = env.context().service<ConfigReadWrite>();
    config.setValue(ConfigReadWrite::kUpdateHost, server.host());
    config.setValue(ConfigReadWrite::kUpdateKey, QString::fromLatin1(kUpdateKey));
    config.setValue(ConfigReadWrite::kUpdatePublicKey,
                    QString::fromLatin1(signer.publicKey().toBase64()));
    auto fake = std::make_unique<FakeInstallerStarter>();
    // The context takes ownership; the raw pointer lets tests look at the fake.
    starter = fake.get();
    env.context().setService<InstallerStarter>(std::move(fake));
    m_manager = &env.context().service<UpdateManager>();
    PackageInfo package = env.context().service<AppConfig>().packageInfo();
    package.version = QStringLiteral("1.0.0");
    // The running version is set to 1.0.0 so that the 9.9.9 answerJson gives by default counts as
    // newer.
    env.context().service<AppConfig>().setPackageInfo(package);
    m_manager->setTlsConfiguration(server.clientTls());
    m_manager->setPrompts(&prompts);
    m_manager->setExitApp([this] { ++exits; });
}

UpdateFixture::~UpdateFixture() {
    // The manager outlives the recorded dialogs.
    m_manager->setPrompts(nullptr);
    // The callback holds this, and env, declared first, is destroyed after the other members, so
    // both links are cut here.
    m_manager->setExitApp({});
}

QByteArray UpdateFixture::answerJson(int level, const char* installUrl, const char* version) {
    // Level 0 with the defaults gives
    // {"version":"9.9.9","installUrl":"/win/pkg.zip","updateLevel":0}. The texts go in unescaped,
    // so they must hold no quotes or backslashes.
    return QByteArray(R"({"version":")") + version + R"(","installUrl":")" + installUrl +
           R"(","updateLevel":)" + QByteArray::number(level) + "}";
}

void UpdateFixture::answerCheck(const QByteArray& json, bool encipher) {
    Answer answer;
    answer.body = encipher ? aes128EcbEncrypt(json, kUpdateKey).toBase64() : json;
    server.setAnswer(kAnswerPath, answer);
}

void UpdateFixture::serveArchive(const QByteArray& installer, std::optional<QByteArray> signature,
                                 int chunkBytes) {
    Answer answer;
    answer.body = makeZip({{"KeltoSetup.run", installer},
                           {"KeltoSetup.run.sig", signature.value_or(signer.sign(installer))}});
    answer.chunkBytes = chunkBytes;
    answer.chunkIntervalMs = 20;
    server.setAnswer(kArchivePath, answer);
}

QByteArray UpdateFixture::incompressibleInstaller(int size) {
    QByteArray installer = "#!/bin/sh\nexit 0\n";
    std::uint32_t noise = 12345;
    while (installer.size() < size) {
        // Unsigned overflow wraps by definition, and the fixed seed gives the same bytes on each
        // run. The top byte is taken because the low bits of such a generator repeat quickly.
        noise = noise * 1664525u + 1013904223u;
        installer += static_cast<char>(noise >> 24);
    }
    return installer;
}

bool UpdateFixture::check() {
    // Stays empty until the callback runs, which keeps "no answer yet" apart from "no update".
    std::optional<bool> result;
    m_manager->checkAppVersion([&](bool hasUpdate) { result = hasUpdate; });
    if (!waitFor([&] { return result.has_value(); })) {
        ADD_FAILURE() << "the check never ended";
        return false;
    }
    return *result;
}

bool UpdateFixture::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    return QTest::qWaitFor(
        [&] {
            // Network events may queue work on the virtual scheduler, so it runs before each look
            // at the condition.
            env.scheduler().runDue();
            return condition();
        },
        timeoutMs);
}

}  // namespace kelto::test

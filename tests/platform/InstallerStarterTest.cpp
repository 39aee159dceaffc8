/*
 * Checks that an installer is accepted only with a valid signature over its bytes, and that the
 * accepted file is the one started. The tests write small shell scripts, sign them with a test
 * key, open them as CheckedInstaller and hand that object, not a path, to LinuxInstallerStarter. A
 * script that runs writes its word to a mark file, which shows whose content was executed.
 */
#include "platform/installer/CheckedInstaller.h"
#include "platform/installer/LinuxInstallerStarter.h"

#include "support/TestContext.h"
#include "support/TestCrypto.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace kelto {
namespace {

class InstallerStarterTest : public ::testing::Test {
protected:
    // A script that leaves its mark next to itself.
    QByteArray script(const char* mark) const {
        // The mark's full path is written into the script in quotes, so the result does not depend
        // on the working directory the installer starts in.
        return "#!/bin/sh\necho " + QByteArray(mark) + " > '" +
               QFile::encodeName(m_dir.filePath(QStringLiteral("mark"))) + "'\n";
    }
    QString writeInstaller(const QString& name, const QByteArray& bytes) const {
        const QString path = m_dir.filePath(name);
        test::writeFile(path, bytes);
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    // Waits for the line break that ends echo's output, so a mark that exists but is still empty
    // is not taken as the answer. After a timeout it returns what is there, and the caller's
    // comparison fails.
    QByteArray waitForMark() const {
        const QString mark = m_dir.filePath(QStringLiteral("mark"));
        // The installer is a real process of its own: wait for it, bounded.
        static_cast<void>(
            QTest::qWaitFor([&] { return test::readFile(mark).endsWith('\n'); }, 10'000));
        return test::readFile(mark).trimmed();
    }

    QTemporaryDir m_dir;
    test::Ed25519TestKey m_key;
};

TEST_F(InstallerStarterTest, OnlyAFileWithAValidSignatureIsTaken) {
    const QByteArray bytes = script("one");
    const QString path = writeInstaller(QStringLiteral("installer"), bytes);
    const QByteArray signature = m_key.sign(bytes);

    // The accepted case comes first: without it, the refusals below would also pass if open
    // refused everything.
    EXPECT_TRUE(CheckedInstaller::open(path, signature, m_key.publicKey()));

    QByteArray tampered = signature;
    // Flipping one bit keeps the signature's length, so a length check alone would not catch it.
    tampered[10] = static_cast<char>(tampered[10] ^ 1);
    const test::Ed25519TestKey otherKey;
    const struct {
        const char* what;
        QString path;
        QByteArray signature;
        QByteArray publicKey;
    } refused[] = {
        {"tampered signature", path, tampered, m_key.publicKey()},
        {"other signer", path, otherKey.sign(bytes), m_key.publicKey()},
        {"no signature", path, {}, m_key.publicKey()},
        {"no public key", path, signature, {}},
        {"missing file", m_dir.filePath(QStringLiteral("none")), signature, m_key.publicKey()},
    };
    // Each row differs from the accepted call in one argument, so a failure points at the check
    // concerned.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(CheckedInstaller::open(r.path, r.signature, r.publicKey));
    }

    const QString link = m_dir.filePath(QStringLiteral("link"));
    // The link leads to the correctly signed file, so its content gives no reason for a refusal.
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_FALSE(CheckedInstaller::open(link, signature, m_key.publicKey())) << "a link";
    // One byte is appended while the signature stays that of the shorter content.
    writeInstaller(QStringLiteral("changed"), bytes + "#");
    EXPECT_FALSE(CheckedInstaller::open(m_dir.filePath(QStringLiteral("changed")), signature,
                                        m_key.publicKey()));
}

TEST_F(InstallerStarterTest, TheFileThatWasCheckedIsTheFileThatRuns) {
    const QByteArray bytes = script("checked");
    const QString path = writeInstaller(QStringLiteral("installer"), bytes);
    Expected<CheckedInstaller> checked =
        CheckedInstaller::open(path, m_key.sign(bytes), m_key.publicKey());
    ASSERT_TRUE(checked) << checked.error().message.toStdString();

    // Another file put in its place after the check is not what starts.
    const QString other = writeInstaller(QStringLiteral("other"), script("swapped"));
    ASSERT_TRUE(QFile::remove(path));
    // The path now names an unsigned script, so a starter that opened the path again would leave
    // "swapped" in the mark.
    ASSERT_TRUE(QFile::rename(other, path));

    LinuxInstallerStarter starter;
    const Expected<void> started = starter.startDetached(*checked);
    ASSERT_TRUE(started) << started.error().message.toStdString();
    EXPECT_EQ(waitForMark(), QByteArray("checked"));
}

TEST_F(InstallerStarterTest, AFileThatCannotRunIsReported) {
    const QByteArray bytes = "not a program";
    const QString path = writeInstaller(QStringLiteral("installer"), bytes);
    // Read permission stays, so the signature check can still pass; without execute permission the
    // failure has to come from the start itself.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    Expected<CheckedInstaller> checked =
        CheckedInstaller::open(path, m_key.sign(bytes), m_key.publicKey());
    ASSERT_TRUE(checked);
    EXPECT_FALSE(LinuxInstallerStarter().startDetached(*checked));
}

}  // namespace
}  // namespace kelto

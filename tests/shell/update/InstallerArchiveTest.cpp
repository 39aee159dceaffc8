#include "shell/update/InstallerArchive.h"

#include "support/TestContext.h"
#include "support/TestCrypto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kelto {
namespace {

using Entries = std::vector<std::pair<QByteArray, QByteArray>>;

class InstallerArchiveTest : public ::testing::Test {
protected:
    QString zipOf(const Entries& entries) {
        const QString path = m_dir.filePath(QStringLiteral("pkg.zip"));
        test::writeFile(path, test::makeZip(entries));
        return path;
    }
    QString folder() const { return m_dir.filePath(QStringLiteral("user/installer")); }
    Expected<ExtractedInstaller> extract(const QString& zip, std::int64_t cap = 1 << 20) {
        return extractInstaller(zip, folder(), QStringLiteral("KeltoInstaller_2_0_0.exe"), cap);
    }
    static mode_t modeOf(const QString& path) {
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 07777;
    }

    QTemporaryDir m_dir;
};

TEST_F(InstallerArchiveTest, TheFirstInstallerFileGoesToAFixedNameInAFreshPrivateFolder) {
    // The archive's own names (a folder, a path out of the folder) never
    // become paths.
    const QString zip = zipOf({{"readme.txt", "read me"},
                               {"Kelto/", ""},
                               {"../../KeltoSetup.run", "#!/bin/sh\necho new\n"},
                               {"../../KeltoSetup.run.sig", "SIG"},
                               {"KeltoOther.run", "second"}});
    QDir().mkpath(folder());
    test::writeFile(folder() + QStringLiteral("/stale"), "left from before");
    ::chmod(QFile::encodeName(folder()).constData(), 0755);

    const Expected<ExtractedInstaller> extracted = extract(zip);
    ASSERT_TRUE(extracted) << extracted.error().message.toStdString();
    ASSERT_TRUE(extracted->found);
    EXPECT_EQ(extracted->exePath, folder() + QStringLiteral("/KeltoInstaller_2_0_0.exe"));
    EXPECT_EQ(extracted->signaturePath, extracted->exePath + QStringLiteral(".sig"));
    EXPECT_EQ(test::readFile(extracted->exePath), QByteArray("#!/bin/sh\necho new\n"));
    EXPECT_EQ(test::readFile(extracted->signaturePath), QByteArray("SIG"));
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(extracted->exePath), 0700u);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("KeltoSetup.run"))));
}

TEST_F(InstallerArchiveTest, ArchivesThatCannotGiveAnInstaller) {
    const Expected<ExtractedInstaller> noEntry =
        extract(zipOf({{"setup.run", "x"}, {"Kelto/", ""}, {"Kelto.sig", "s"}}));
    ASSERT_TRUE(noEntry);
    EXPECT_FALSE(noEntry->found);

    EXPECT_FALSE(extract(zipOf({{"KeltoSetup.run", "x"}}))) << "no signature entry";

    const Expected<ExtractedInstaller> oversize =
        extract(zipOf({{"KeltoSetup.run", QByteArray(5000, 'a')}, {"KeltoSetup.run.sig", "s"}}),
                4096);
    EXPECT_FALSE(oversize);
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/KeltoInstaller_2_0_0.exe")));

    const QString damaged = m_dir.filePath(QStringLiteral("damaged.zip"));
    test::writeFile(damaged, "PK\x03\x04 not really a zip");
    EXPECT_FALSE(extract(damaged));
}

}  // namespace
}  // namespace kelto

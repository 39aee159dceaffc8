/*
 * Checks how extractInstaller picks the installer and its signature out of a zip and writes them
 * under fixed names into a private folder. Each test builds an archive in a temporary directory,
 * extracts it and then looks at the returned paths, the file modes and what is left on disk. Three
 * outcomes are kept apart: an extracted installer, a readable archive without one (found is
 * false), and an error. For the size cap, declareSize rewrites the sizes in a finished zip so that
 * its headers and its data disagree.
 */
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
    // Calls share one path, so an archive from an earlier call is gone once the next is made.
    QString zipOf(const Entries& entries) {
        const QString path = m_dir.filePath(QStringLiteral("pkg.zip"));
        test::writeFile(path, test::makeZip(entries));
        return path;
    }
    QString folder() const { return m_dir.filePath(QStringLiteral("user/installer")); }
    Expected<ExtractedInstaller> extract(const QString& zip, std::int64_t cap = 1 << 20) {
        // The user folder exists, as in the program: a failure is the archive's.
        QDir().mkpath(m_dir.filePath(QStringLiteral("user")));
        return extractInstaller(zip, folder(), QStringLiteral("KeltoInstaller_2_0_0.exe"), cap);
    }
    static mode_t modeOf(const QString& path) {
        // The struct starts zeroed, so a path that lstat cannot read gives mode 0 and fails the
        // comparison. lstat also reports a link itself, not its target.
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        return status.st_mode & 07777;
    }

    QTemporaryDir m_dir;
};

// Two entries that are no installer come before the match and a second candidate comes after it,
// so the test also fixes the choice: the first fitting entry wins.
TEST_F(InstallerArchiveTest, TheFirstInstallerFileGoesToAFixedNameInAFreshPrivateFolder) {
    // The archive's own names (a folder, a path out of the folder) never
    // become paths.
    const QString zip = zipOf({{"readme.txt", "read me"},
                               {"Kelto/", ""},
                               {"../../KeltoSetup.run", "#!/bin/sh\necho new\n"},
                               {"../../KeltoSetup.run.sig", "SIG"},
                               {"KeltoOther.run", "second"}});
    // An existing folder with a leftover file and the wider mode 0755 is the hard case: extraction
    // must both clear it and narrow it to 0700.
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
    // The two files are the installer and its signature, which shows that the stale file is gone
    // and that KeltoOther.run was not written.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(extracted->exePath), 0700u);
    // From user/installer the entry's ../../ leads to the temporary directory itself, so this is
    // where the file would appear if the archive's name were used as a path.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("KeltoSetup.run"))));
}

TEST_F(InstallerArchiveTest, ArchivesThatCannotGiveAnInstaller) {
    // An archive without a fitting entry is a success with found false, not an error. A folder and
    // a lone signature whose names begin with Kelto do not count as installers.
    const Expected<ExtractedInstaller> noEntry =
        extract(zipOf({{"setup.run", "x"}, {"Kelto/", ""}, {"Kelto.sig", "s"}}));
    ASSERT_TRUE(noEntry);
    EXPECT_FALSE(noEntry->found);

    EXPECT_FALSE(extract(zipOf({{"KeltoSetup.run", "x"}}))) << "no signature entry";

    // The 5000 bytes are over the cap of 4096, and the refusal must leave no installer file
    // behind.
    const Expected<ExtractedInstaller> oversize = extract(
        zipOf({{"KeltoSetup.run", QByteArray(5000, 'a')}, {"KeltoSetup.run.sig", "s"}}), 4096);
    EXPECT_FALSE(oversize);
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/KeltoInstaller_2_0_0.exe")));

    const QString damaged = m_dir.filePath(QStringLiteral("damaged.zip"));
    // The first four bytes are a valid local header signature, so the file looks like a zip at its
    // start and fails on its structure.
    test::writeFile(damaged, "PK\x03\x04 not really a zip");
    EXPECT_FALSE(extract(damaged));
}

// Sets the uncompressed size that the local header and the central
// directory give the entry; false when the entry is not there.
bool declareSize(QByteArray& zip, const QByteArray& name, std::uint32_t size) {
    // Zip numbers are little-endian. The casts to an unsigned byte keep values from 0x80 up from
    // turning negative: the bytes 0E 00 give 14, the length of KeltoSetup.run.
    const auto le16 = [&zip](qsizetype at) {
        return static_cast<std::uint8_t>(zip[at]) | static_cast<std::uint8_t>(zip[at + 1]) << 8;
    };
    // Writes the low byte first, so a size of 100 becomes 64 00 00 00.
    const auto put32 = [&zip, size](qsizetype at) {
        for (int i = 0; i < 4; ++i) {
            zip[at + i] = static_cast<char>(size >> (8 * i));
        }
    };
    int patched = 0;
    // Local header: size at +22, name length at +26, name at +30. Central
    // directory: size at +24, name length at +28, name at +46.
    const struct {
        QByteArray signature;
        int sizeAt, nameLengthAt, nameAt;
    } headers[] = {{QByteArray("PK\x03\x04", 4), 22, 26, 30},
                   {QByteArray("PK\x01\x02", 4), 24, 28, 46}};
    for (const auto& header : headers) {
        for (qsizetype at = zip.indexOf(header.signature); at >= 0;
             at = zip.indexOf(header.signature, at + 4)) {
            // Both header kinds keep the name length in front of the name, so this one test also
            // keeps le16 inside the array.
            if (at + header.nameAt > zip.size()) {
                break;
            }
            // The stored length takes part in the comparison, so KeltoSetup.run does not match the
            // entry KeltoSetup.run.sig, which begins with the same text.
            if (zip.mid(at + header.nameAt, le16(at + header.nameLengthAt)) == name) {
                put32(at + header.sizeAt);
                ++patched;
            }
        }
    }
    // One local header and one central entry are expected. Another count means that the zip is not
    // laid out as assumed and the test would prove nothing.
    return patched == 2;
}

// Headers that understate the installer: the bytes actually written stop
// it at the cap.
TEST_F(InstallerArchiveTest, AnEntryLargerThanItsHeadersSayStopsAtTheCap) {
    QByteArray zip =
        test::makeZip({{"KeltoSetup.run", QByteArray(50000, 'a')}, {"KeltoSetup.run.sig", "s"}});
    // The declared 100 bytes fit under the cap of 4096, so a check of the headers lets the entry
    // pass and the count of written bytes has to stop it.
    ASSERT_TRUE(declareSize(zip, "KeltoSetup.run", 100));
    const QString path = m_dir.filePath(QStringLiteral("understated.zip"));
    test::writeFile(path, zip);

    const Expected<ExtractedInstaller> extracted = extract(path, 4096);
    ASSERT_FALSE(extracted) << "the whole entry was written";
    // The cap in the message shows that the limit ended the extraction and not, for instance, a
    // mismatch between size and data found afterwards.
    EXPECT_TRUE(extracted.error().message.contains(QStringLiteral("4096")))
        << extracted.error().message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/KeltoInstaller_2_0_0.exe")));
}

}  // namespace
}  // namespace kelto

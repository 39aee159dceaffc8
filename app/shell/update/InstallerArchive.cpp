/*
 * Unpacks the installer and its signature from a zip into a newly made private folder.
 * extractInstaller first finds both entries, then clears and recreates the folder, and streams
 * each entry to disk under a size cap. Failures come back as an Error with the reason, and a
 * half-written file is removed. The signature is only unpacked here; comparing it with the
 * installer is left to the caller, who gets both paths.
 */
#include "shell/update/InstallerArchive.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelto {

namespace {

constexpr std::int64_t kMaxSignatureBytes = 1024;

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using EntryFile = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

// Reads errno, so it must be called right after the failing call, before anything else can change
// it.
Error errnoError(const QString& what) {
    return Error{what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno))};
}

// Owns one descriptor and closes it on every return; copying is barred because two owners would
// close it twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int get() const { return m_fd; }
    // The member is set to -1 before closing, so the destructor does not close again. The result
    // matters because a late write error can show up only here.
    bool close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

Expected<void> freshPrivateFolder(const QString& folder) {
    // A link is removed itself; clearing through it would empty the folder it points to.
    if (QFileInfo(folder).isSymLink()) {
        QFile::remove(folder);
    } else if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively()) {
        return Error{QStringLiteral("cannot clear the installer folder ") + folder};
    }
    const QByteArray native = QFile::encodeName(folder);
    // mkdir fails when the path exists, so a folder that appeared after the clearing is not taken
    // over.
    if (::mkdir(native.constData(), 0700) != 0) {
        return errnoError(QStringLiteral("cannot create the installer folder ") + folder);
    }
    // Looks at what is really there, without following a link: a folder of this user with no
    // rights for others. 0700 & 0077 is 0 and passes; 0750 & 0077 leaves 0050 and is refused.
    struct stat status {};
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid() || (status.st_mode & 0077) != 0) {
        return Error{QStringLiteral("the installer folder is not private: ") + folder};
    }
    return {};
}

// Streams one entry into a new file; the file is removed when that fails.
Expected<void> streamEntry(zip_t* archive, zip_uint64_t index, const QString& target, mode_t mode,
                           std::int64_t maxBytes) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An early refusal by the size the archive states. That size may be absent or wrong, so the
    // loop below counts the real bytes as well.
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0 &&
        stat.size > static_cast<zip_uint64_t>(maxBytes)) {
        return Error{
            QStringLiteral("the archive entry of %1 bytes is over the cap").arg(stat.size)};
    }
    const EntryFile entry(zip_fopen_index(archive, index, 0), &zip_fclose);
    if (!entry) {
        return Error{QStringLiteral("cannot read the archive entry: ") +
                     QString::fromUtf8(zip_strerror(archive))};
    }
    const QByteArray native = QFile::encodeName(target);
    // O_EXCL demands that the file is new and O_NOFOLLOW refuses a link, so nothing existing is
    // written over. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    FileDescriptor out(
        ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (out.get() < 0) {
        return errnoError(QStringLiteral("cannot create ") + target);
    }
    auto failed = [&](Error error) {
        // Harmless when the file is already closed: closing -1 just fails. The error was built by
        // the caller, before these calls can change errno.
        out.close();
        ::unlink(native.constData());
        return error;
    };
    std::array<char, 64 * 1024> buffer{};
    std::int64_t written = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (got < 0) {
            return failed(Error{QStringLiteral("the archive entry is damaged: ") +
                                QString::fromUtf8(zip_file_strerror(entry.get()))});
        }
        if (got == 0) {
            break;
        }
        written += got;
        // Counted before writing, so the file never grows past the cap. A signature of 1500 bytes
        // arriving in one read exceeds 1024 and none of it is written.
        if (written > maxBytes) {
            return failed(Error{
                QStringLiteral("the archive entry is over the cap of %1 bytes").arg(maxBytes)});
        }
        // write may take only part of the buffer, so it goes on from done; a call interrupted by a
        // signal is repeated.
        for (zip_int64_t done = 0; done < got;) {
            const ssize_t n =
                ::write(out.get(), buffer.data() + done, static_cast<size_t>(got - done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return failed(errnoError(QStringLiteral("cannot write ") + target));
            }
            done += n;
        }
    }
    // The data is forced to disk before success is reported.
    if (::fsync(out.get()) != 0 || !out.close()) {
        return failed(errnoError(QStringLiteral("cannot write ") + target));
    }
    return {};
}

}  // namespace

Expected<ExtractedInstaller> extractInstaller(const QString& zipPath, const QString& folder,
                                              const QString& fileName, std::int64_t maxEntryBytes) {
    int openError = 0;
    // zip_discard closes the archive without writing anything back, which suits reading.
    const Archive archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &openError),
                          &zip_discard);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return Error{QStringLiteral("cannot open the installer archive: ") + reason};
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    zip_int64_t installerIndex = -1;
    QByteArray installerName;
    // The first match wins, and the case-sensitive test looks at the whole entry path.
    // "Kelto-setup.exe.sig" and folder entries, which end in "/", are passed over;
    // "Kelto-setup.exe" is taken.
    for (zip_int64_t i = 0; i < count && installerIndex < 0; ++i) {
        const char* raw = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), 0);
        const QByteArray name = raw != nullptr ? QByteArray(raw) : QByteArray();
        if (name.contains("Kelto") && !name.endsWith('/') && !name.endsWith(".sig")) {
            installerIndex = i;
            installerName = name;
        }
    }
    if (installerIndex < 0) {
        // No installer in the archive is a result, not an Error, so callers must look at found as
        // well.
        return ExtractedInstaller{};
    }
    const zip_int64_t signatureIndex =
        zip_name_locate(archive.get(), (installerName + ".sig").constData(), 0);
    if (signatureIndex < 0) {
        return Error{QStringLiteral("the archive holds no signature for its installer")};
    }
    // Done only once both entries are known, so an archive lacking one leaves an earlier folder
    // untouched.
    if (Expected<void> made = freshPrivateFolder(folder); !made) {
        return made.error();
    }
    ExtractedInstaller extracted;
    extracted.found = true;
    // The name on disk comes from the caller, so a path inside the archive cannot choose where the
    // file lands.
    extracted.exePath = folder + u'/' + fileName;
    extracted.signaturePath = extracted.exePath + QStringLiteral(".sig");
    if (Expected<void> streamed =
            streamEntry(archive.get(), static_cast<zip_uint64_t>(installerIndex), extracted.exePath,
                        0700, maxEntryBytes);
        !streamed) {
        return streamed.error();
    }
    if (Expected<void> streamed =
            streamEntry(archive.get(), static_cast<zip_uint64_t>(signatureIndex),
                        extracted.signaturePath, 0600, kMaxSignatureBytes);
        !streamed) {
        // streamEntry has removed its own partial file; this removes the installer too, so it is
        // not left without a signature.
        QFile::remove(extracted.exePath);
        return streamed.error();
    }
    return extracted;
}

}  // namespace kelto

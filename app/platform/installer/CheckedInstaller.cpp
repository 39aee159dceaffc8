/*
 * Turns an installer path into an object that owns an open descriptor, and only after the file's
 * bytes passed the signature check. The file is opened once, and its type, size and contents are
 * all read through that descriptor, so a file swapped in at the path afterwards is not the one
 * checked. The same descriptor then moves with the object to whoever starts the installer.
 */
#include "platform/installer/CheckedInstaller.h"

#include "platform/installer/InstallerSignature.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelto {

namespace {
Error systemError(const QString& what) {
    return Error{what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno))};
}
}  // namespace

Expected<CheckedInstaller> CheckedInstaller::open(const QString& path, const QByteArray& signature,
                                                  const QByteArray& publicKey) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return systemError(QStringLiteral("cannot open the installer ") + path);
    }
    // Owns the descriptor from here on, so each early return below closes it through the
    // destructor.
    CheckedInstaller opened(path, fd);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return systemError(QStringLiteral("cannot read the installer's state"));
    }
    if (!S_ISREG(status.st_mode)) {
        return Error{QStringLiteral("the installer is not a regular file")};
    }
    // An empty file must stop here, since mmap refuses a length of zero.
    if (status.st_size <= 0 || status.st_size > kMaxSize) {
        return Error{QStringLiteral("the installer's size %1 is out of range").arg(status.st_size)};
    }
    const auto size = static_cast<size_t>(status.st_size);
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
        return systemError(QStringLiteral("cannot map the installer"));
    }
    const Expected<void> verified = verifyEd25519(
        QByteArrayView(static_cast<const char*>(mapped), static_cast<qsizetype>(size)), signature,
        publicKey);
    ::munmap(mapped, size);
    // The mapping is already released, so success and failure both leave only the descriptor open.
    if (!verified) {
        return verified.error();
    }
    return opened;
}

// The source keeps -1, which its destructor skips; otherwise the descriptor would be closed twice.
CheckedInstaller::CheckedInstaller(CheckedInstaller&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)) {}

CheckedInstaller& CheckedInstaller::operator=(CheckedInstaller&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

CheckedInstaller::~CheckedInstaller() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

}  // namespace kelto

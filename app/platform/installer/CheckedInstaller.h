#pragma once

#include "runtime/Expected.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace kelto {

// An installer file whose detached signature verified, held open: what is
// started later is this opened file, not whatever lies at the path by then.
class CheckedInstaller {
public:
    static constexpr std::int64_t kMaxSize = 200LL * 1024 * 1024;

    // Opens path (a regular file, not a link, at most kMaxSize bytes) and
    // verifies signature (64 bytes) of its bytes against publicKey (32 bytes).
    static Expected<CheckedInstaller> open(const QString& path, const QByteArray& signature,
                                           const QByteArray& publicKey);

    CheckedInstaller(CheckedInstaller&& other) noexcept;
    CheckedInstaller& operator=(CheckedInstaller&& other) noexcept;
    CheckedInstaller(const CheckedInstaller&) = delete;
    CheckedInstaller& operator=(const CheckedInstaller&) = delete;
    ~CheckedInstaller();

    const QString& path() const { return m_path; }
    // The open file's descriptor (close-on-exec).
    int descriptor() const { return m_fd; }

private:
    CheckedInstaller(QString path, int fd) : m_path(std::move(path)), m_fd(fd) {}

    QString m_path;
    int m_fd = -1;
};

}  // namespace kelto

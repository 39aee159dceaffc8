#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelto::runner {

// The folder of the lock and the socket: the user's runtime folder
// ($XDG_RUNTIME_DIR), else "Kelto" in the user's cache folder. It must be
// the user's own, mode 0700.
class InstanceFolder {
public:
    // The owner of a path (nullopt: it cannot be examined); tests replace it.
    using OwnerOf = std::function<std::optional<uid_t>(const QString& path)>;

    static QString defaultPath();

    // Creates the folder when missing and makes a folder of the user's own
    // private; a folder of another owner is refused. The error says why.
    static bool prepare(const QString& path, QString& error, const OwnerOf& ownerOf = {});
};

// One Kelto per user: an atomic lock file in the instance folder, and beside
// it a socket, open to the user only, on which a later start asks the
// running one to show its window. That request is all the socket accepts.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    static constexpr int kGraceMs = 2000;
    static inline const QByteArray kShowWindowRequest = QByteArrayLiteral("show-window\n");

    enum class Acquired { yes, heldByAnother, failed };

    // folder: where the lock and the socket live (InstanceFolder's when empty).
    explicit SingleInstance(QString folder = {}, InstanceFolder::OwnerOf ownerOf = {});
    ~SingleInstance() override;

    // Takes the lock; when another instance holds it, waits up to graceMs
    // for it to end (one that is closing, such as one restarting itself).
    // failed: the folder or the lock file is unusable (errorText says why).
    Acquired acquire(int graceMs = kGraceMs);
    const QString& errorText() const { return m_error; }
    // The running instance's side: onShowRequest runs for each request.
    bool listen(std::function<void()> onShowRequest);
    // A later start's side: asks the running instance to show its window.
    bool requestShowWindow(int timeoutMs = 2000) const;

    const QString& folder() const { return m_folder; }
    QString lockPath() const;
    QString socketPath() const;

private:
    void serve(class QLocalSocket* socket);

    QString m_folder;
    InstanceFolder::OwnerOf m_ownerOf;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    std::function<void()> m_onShowRequest;
};

}  // namespace kelto::runner

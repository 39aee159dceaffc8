#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace kelto::runner {

// One Kelto per user: an atomic lock file in the user's runtime folder, and
// beside it a socket, open to the user only, on which a later start asks the
// running one to show its window. That request is all the socket accepts.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    static constexpr int kGraceMs = 2000;
    static inline const QByteArray kShowWindowRequest = QByteArrayLiteral("show-window\n");

    // folder: where the lock and the socket live (the runtime folder when empty).
    explicit SingleInstance(QString folder = {});
    ~SingleInstance() override;

    // Takes the lock; when another instance holds it, waits up to graceMs
    // for it to end (one that is closing, such as one restarting itself).
    bool acquire(int graceMs = kGraceMs);
    // The running instance's side: onShowRequest runs for each request.
    bool listen(std::function<void()> onShowRequest);
    // A later start's side: asks the running instance to show its window.
    bool requestShowWindow(int timeoutMs = 2000) const;

    QString lockPath() const;
    QString socketPath() const;

private:
    void serve(class QLocalSocket* socket);

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    std::function<void()> m_onShowRequest;
};

}  // namespace kelto::runner

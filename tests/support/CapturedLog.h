#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

namespace kelto::test {

// Collects the warnings (and critical messages) of one log category while it
// lives, from any thread; every message still reaches the handler that was
// installed before. One lives at a time.
class CapturedLog {
public:
    explicit CapturedLog(QByteArray category);
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
    ~CapturedLog();

    QStringList warnings() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& where, const QString& message);

    QByteArray m_category;
    mutable std::mutex m_mutex;
    QStringList m_warnings;
};

}  // namespace kelto::test

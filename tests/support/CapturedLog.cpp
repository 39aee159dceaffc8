#include "support/CapturedLog.h"

#include <utility>

namespace kelto::test {

namespace {

// Guards the active log against a message of another thread while it comes
// or goes. The handler before it stays known after it goes, for a message
// that was on its way then.
std::mutex g_activeMutex;
CapturedLog* g_active = nullptr;
QtMessageHandler g_previous = nullptr;

}  // namespace

CapturedLog::CapturedLog(QByteArray category) : m_category(std::move(category)) {
    const std::lock_guard lock(g_activeMutex);
    g_active = this;
    // Qt gives its default handler when none was installed.
    g_previous = qInstallMessageHandler(&CapturedLog::handle);
}

CapturedLog::~CapturedLog() {
    const std::lock_guard lock(g_activeMutex);
    qInstallMessageHandler(g_previous);
    g_active = nullptr;
}

QStringList CapturedLog::warnings() const {
    const std::lock_guard lock(m_mutex);
    return m_warnings;
}

void CapturedLog::handle(QtMsgType type, const QMessageLogContext& where, const QString& message) {
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock(g_activeMutex);
        previous = g_previous;
        CapturedLog* active = g_active;
        if (active != nullptr && (type == QtWarningMsg || type == QtCriticalMsg) &&
            where.category != nullptr && active->m_category == where.category) {
            const std::lock_guard own(active->m_mutex);
            active->m_warnings.push_back(message);
        }
    }
    if (previous != nullptr) {
        previous(type, where, message);
    }
}

}  // namespace kelto::test

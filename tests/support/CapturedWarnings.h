#pragma once

#include <QByteArray>
#include <QMessageLogContext>
#include <QStringList>
#include <QtGlobal>

namespace kelto::test {

// The warnings of one logging category, collected while the object lives;
// every other message goes on to the handler that was installed before.
// One at a time, on the thread that logs.
class CapturedWarnings {
public:
    explicit CapturedWarnings(const char* category) : m_category(category) {
        s_active = this;
        m_previous = qInstallMessageHandler(&CapturedWarnings::handle);
    }
    CapturedWarnings(const CapturedWarnings&) = delete;
    CapturedWarnings& operator=(const CapturedWarnings&) = delete;
    ~CapturedWarnings() {
        qInstallMessageHandler(m_previous);
        s_active = nullptr;
    }

    QStringList messages;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        CapturedWarnings* self = s_active;
        if (self != nullptr && type == QtWarningMsg && context.category != nullptr &&
            self->m_category == context.category) {
            self->messages.push_back(text);
            return;
        }
        if (self != nullptr && self->m_previous != nullptr) {
            self->m_previous(type, context, text);
        }
    }

    inline static CapturedWarnings* s_active = nullptr;
    QByteArray m_category;
    QtMessageHandler m_previous = nullptr;
};

}  // namespace kelto::test

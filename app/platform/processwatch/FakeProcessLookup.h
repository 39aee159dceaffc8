#pragma once

#include "platform/processwatch/ProcessLookup.h"

#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>

namespace kelto {

// What a fake lookup answers; shared with the test, which may change it while
// a worker thread asks.
struct FakeProcessTable {
    // The program file names that run, compared exactly with the requested ones.
    void setRunning(QStringList names) {
        const std::lock_guard lock(mutex);
        running = std::move(names);
    }
    // Answered as it is instead of the running names.
    void setRawAnswer(std::optional<QString> answer) {
        const std::lock_guard lock(mutex);
        rawAnswer = std::move(answer);
    }
    void setFailure(std::optional<QString> message) {
        const std::lock_guard lock(mutex);
        failure = std::move(message);
    }
    QStringList requests() const {
        const std::lock_guard lock(mutex);
        return requestLog;
    }

    mutable std::mutex mutex;
    QStringList running;
    std::optional<QString> rawAnswer;
    std::optional<QString> failure;
    QStringList requestLog;
    QStringList savedIcons;  // "<program path>|<folder>"
};

// For tests of the lookup's users.
class FakeProcessLookup final : public ProcessLookup {
public:
    explicit FakeProcessLookup(
        std::shared_ptr<FakeProcessTable> shared = std::make_shared<FakeProcessTable>())
        : m_table(std::move(shared)) {}

    FakeProcessTable& table() { return *m_table; }

    Expected<QString> findProcessExe(const QString& request) override {
        const std::lock_guard lock(m_table->mutex);
        m_table->requestLog << request;
        if (m_table->failure) {
            return Error{*m_table->failure};
        }
        if (m_table->rawAnswer) {
            return *m_table->rawAnswer;
        }
        QString answer;
        for (const QString& name : request.split(ProcessLookupNative::kRequestSeparator)) {
            if (!name.isEmpty() && m_table->running.contains(name)) {
                answer += name + ProcessLookupNative::kAnswerSeparator;
            }
        }
        return answer;
    }

    Expected<QString> saveExeFileIcon(const QString& programPath, const QString& folder) override {
        const std::lock_guard lock(m_table->mutex);
        m_table->savedIcons << programPath + u'|' + folder;
        if (m_table->failure) {
            return Error{*m_table->failure};
        }
        return folder + QStringLiteral("/fake-icon.png");
    }

private:
    std::shared_ptr<FakeProcessTable> m_table;
};

}  // namespace kelto

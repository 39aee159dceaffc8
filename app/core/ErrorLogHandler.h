#pragma once

#include "runtime/ThreadContext.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

namespace kelto {

inline const QString kMainThreadHookName = QStringLiteral("Main Thread");

// An error handed to the thread's hook: its text and the stack it came with.
struct ErrorReport {
    QString message;
    QString stackTrace;  // empty: the report has no stack, nothing is written
};

// A thread's error hook. Naming one with init() makes it the hook of the
// calling thread; entries carry the name of the latest init on that thread.
class ErrorLogHandler {
public:
    QString threadName;

    void init(const QString& key = kMainThreadHookName);

    // Hands an error to the calling thread's current hook (whatever handler
    // it is called on).
    void reportError(const std::exception& error, const QString& stackTrace) const;
    void reportError(const QString& message, const QString& stackTrace) const;
};

// The hook slot of one thread (a per-thread service) and the error callback.
class ErrorHook {
public:
    explicit ErrorHook(ThreadContext& context) : m_context(context) {}

    void install(const QString& name) { m_name = name; }
    const std::optional<QString>& name() const { return m_name; }

    // Writes the entry when the report has a stack, then prints the report
    // (the default presentation). A report before any install is only printed.
    void handle(const ErrorReport& report);

private:
    ThreadContext& m_context;
    std::optional<QString> m_name;
    // An entry identical to the previous one within a second is counted,
    // not written again; the count is written with the next entry.
    QString m_lastEntryKey;
    std::int64_t m_lastWrittenMs = 0;
    int m_repeats = 0;
};

// Reports a caught error on the calling thread with the current stack.
void reportError(const std::exception& error);
void reportError(const QString& message);

// What a person may like to know but is no error (which capture serves, a
// display that is back): to the standard error, and so the journal, never
// to the error log.
void logInfo(const QString& message);

// Runs f at a task boundary (a tick, a handler, a hook, a listener): an
// exception escaping it is reported under the calling thread's current hook
// and goes no further. Returns false when f threw.
template <class F>
bool callReportingErrors(F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& error) {
        reportError(error);
    } catch (...) {
        reportError(QStringLiteral("unknown exception"));
    }
    return false;
}

// Helpers for the entry, public for tests and for the serial-port log.
QString filterStackTrace(const QString& stackTrace);
QString formatErrorLogEntry(const QDateTime& localTime, const QString& message,
                            const QString& threadName, const QString& filteredStack);
QString formatLogTime(const QDateTime& localTime);

}  // namespace kelto

/*
 * Sends errors to the ErrorHook of the calling thread, which appends an entry to error_log.txt and
 * prints the message to the standard error. Each report looks up the hook through the current
 * ThreadContext, so the entry carries the name installed on the reporting thread, whichever
 * handler object was used.
 */
#include "core/ErrorLogHandler.h"

#include "core/AppConfig.h"
#include "core/CappedLogFile.h"
#include "core/StackTrace.h"

#include <QStringList>

#include <cstdio>

namespace kelto {

namespace {

// The bound is exclusive: a repeat 999 ms after the written entry is counted, one at 1000 ms is
// written.
constexpr std::int64_t kRepeatWindowMs = 1000;

QString twoDigits(int value) {
    return QString::number(value).rightJustified(2, u'0');
}

void presentOnConsole(const ErrorReport& report) {
    const QByteArray text = (report.message + u'\n').toLocal8Bit();
    std::fputs(text.constData(), stderr);
}

}  // namespace

void ErrorLogHandler::init(const QString& key) {
    // The hook stores its own copy of the name, so changing threadName later does not rename
    // entries; another init() does.
    threadName = key;
    ThreadContext::current().service<ErrorHook>().install(threadName);
}

void ErrorLogHandler::reportError(const std::exception& error, const QString& stackTrace) const {
    reportError(QString::fromUtf8(error.what()), stackTrace);
}

void ErrorLogHandler::reportError(const QString& message, const QString& stackTrace) const {
    ThreadContext::current().service<ErrorHook>().handle(ErrorReport{message, stackTrace});
}

void ErrorHook::handle(const ErrorReport& report) {
    if (m_name && !report.stackTrace.isEmpty()) {
        // Emptiness was tested on the raw stack, so a trace of Qt frames alone still writes an
        // entry, with an empty stack part.
        const QString stack = filterStackTrace(report.stackTrace);
        // The separator keeps the parts distinct: without it "ab" + "c" and "a" + "bc" would give
        // the same key.
        const QString key = report.message + u'\x1f' + *m_name + u'\x1f' + stack;
        const std::int64_t now = m_context.clock().nowMs();
        if (key == m_lastEntryKey && now - m_lastWrittenMs < kRepeatWindowMs) {
            // The write time stays as it is, so a steady error still reaches the file. After a
            // write at 0 ms, repeats at 300, 600 and 900 are counted, and the one at 1200 is
            // written behind a line saying 3 more times.
            ++m_repeats;
        } else {
            const QDateTime time = m_context.wallClock().localNow();
            QString text;
            // The count belongs to the entry before, so its line goes first; until another entry
            // is written it stays pending.
            if (m_repeats > 0) {
                text += formatErrorLogEntry(
                    time, QStringLiteral("previous entry repeated %1 more times").arg(m_repeats),
                    *m_name, QString());
            }
            text += formatErrorLogEntry(time, report.message, *m_name, stack);
            const QString path =
                m_context.service<AppConfig>().paths().userFile(QStringLiteral("error_log.txt"));
            appendToCappedLog(path, text.toUtf8());
            m_lastEntryKey = key;
            m_lastWrittenMs = now;
            m_repeats = 0;
        }
    }
    // Runs for counted repeats and reports without a stack too.
    presentOnConsole(report);
}

void reportError(const std::exception& error) {
    ErrorLogHandler().reportError(error, currentStackTrace(2));
}

void reportError(const QString& message) {
    ErrorLogHandler().reportError(message, currentStackTrace(2));
}

void logInfo(const QString& message) {
    presentOnConsole(ErrorReport{message, QString()});
}

QString filterStackTrace(const QString& stackTrace) {
    QStringList kept;
    for (const QString& line : stackTrace.split(u'\n')) {
        // Frames inside Qt itself say nothing about our fault.
        if (!line.contains(QLatin1String("libQt6"))) {
            kept << line;
        }
    }
    return kept.join(u'\n');
}

QString formatLogTime(const QDateTime& localTime) {
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    return QString::number(d.year()) + u'-' + twoDigits(d.month()) + u'-' + twoDigits(d.day()) +
           u' ' + twoDigits(t.hour()) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second());
}

QString formatErrorLogEntry(const QDateTime& localTime, const QString& message,
                            const QString& threadName, const QString& filteredStack) {
    return formatLogTime(localTime) + QStringLiteral("  ---") + message +
           QStringLiteral("----------\n") + QStringLiteral("Thread-") + threadName +
           QStringLiteral("->") + filteredStack + QStringLiteral(" --- \n\n");
}

}  // namespace kelto

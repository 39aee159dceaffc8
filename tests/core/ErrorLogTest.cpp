/*
 * Covers the error log from a report to the text in the file: the layout of an entry, the
 * filtering of the stack, the hook that must be installed first, the counting of repeats and the
 * size cap. Reports go through a handler or the free reportError function, and both use the name
 * given by the latest init. Time comes from the test context, so stamps are fixed and repeats can
 * be timed exactly.
 */
#include "core/CappedLogFile.h"
#include "core/ErrorLogHandler.h"

#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <QFile>

#include <stdexcept>

namespace kelto {
namespace {

// The middle frame belongs to the toolkit and must vanish from an entry, while the two application
// frames around it stay.
const QString kStack = QStringLiteral(
    "bin/libapp.so kelto::DeviceCommunicateThread::runTask()+0x1c\n"
    "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6 QTimer::timeout()+0x30\n"
    "bin/libapp.so kelto::BaseThread::tick()+0x10");

TEST(ErrorLogTest, AnEntryHasTheTimeTextHookNameAndFilteredStack) {
    test::TestContext env;
    ErrorLogHandler handler;
    handler.init();
    handler.reportError(std::runtime_error("RangeError: index 3"), kStack);
    EXPECT_EQ(QString::fromUtf8(env.errorLog()),
              QStringLiteral("2026-05-01 09:03:07  ---RangeError: index 3----------\n"
                             "Thread-Main Thread->"
                             "bin/libapp.so kelto::DeviceCommunicateThread::runTask()+0x1c\n"
                             "bin/libapp.so kelto::BaseThread::tick()+0x10 --- \n\n"));
}

TEST(ErrorLogTest, AStackOfToolkitFramesOnlyLeavesAnEmptyStackPart) {
    test::TestContext env;
    ErrorLogHandler handler;
    handler.init(QStringLiteral("AudioFftThread"));
    // Filtering removes every frame here, but the entry is still written, because the stack handed
    // in was not empty.
    handler.reportError(QStringLiteral("x"),
                        QStringLiteral("/usr/lib/libQt6Core.so.6 a\n/usr/lib/libQt6Gui.so.6 b"));
    EXPECT_TRUE(env.errorLog().endsWith("----------\nThread-AudioFftThread-> --- \n\n"));
}

TEST(ErrorLogTest, AReportWithoutAStackWritesNothing) {
    test::TestContext env;
    ErrorLogHandler handler;
    handler.init();
    handler.reportError(QStringLiteral("no stack"), QString());
    EXPECT_FALSE(QFile::exists(env.userPath(QStringLiteral("error_log.txt"))));
}

TEST(ErrorLogTest, NothingIsWrittenBeforeAHookIsInstalled) {
    test::TestContext env;
    reportError(std::runtime_error("early"));
    EXPECT_EQ(env.errorLogEntryCount(), 0);
}

TEST(ErrorLogTest, TheLatestInitOnTheThreadNamesLaterEntries) {
    test::TestContext env;
    ErrorLogHandler worker;
    worker.init(QStringLiteral("DeviceCommunicateThread"));
    reportError(std::runtime_error("first"));
    // This handler is gone at the end of the statement, yet its name stays in force, even for
    // entries reported through `worker`.
    ErrorLogHandler().init(QStringLiteral("class SerialPortAdapter"));
    worker.reportError(std::runtime_error("second"), kStack);  // the handler does not choose
    const QByteArray log = env.errorLog();
    EXPECT_EQ(env.errorLogEntryCount(), 2);
    EXPECT_TRUE(log.contains("---first----------\nThread-DeviceCommunicateThread->"));
    EXPECT_TRUE(log.contains("---second----------\nThread-class SerialPortAdapter->"));
}

TEST(ErrorLogTest, YearIsNotPaddedAndTheRestIsTwoDigits) {
    EXPECT_EQ(formatLogTime(QDateTime(QDate(987, 1, 2), QTime(3, 4, 5))),
              QStringLiteral("987-01-02 03:04:05"));
    EXPECT_EQ(formatLogTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
              QStringLiteral("2026-12-31 23:59:58"));
}

// A fault in a 40 ms tick must not write 25 entries a second.
TEST(ErrorLogTest, IdenticalEntriesWithinASecondAreCountedNotRepeated) {
    test::TestContext env;
    ErrorLogHandler().init(QStringLiteral("DeviceCommunicateThread"));
    // 25 ticks of 40 ms make one second. The report at 0 ms is written, and the 24 from 40 to 960
    // ms are only counted.
    for (int tick = 0; tick < 25; ++tick) {
        ErrorLogHandler().reportError(QStringLiteral("same fault"), kStack);
        env.scheduler().advance(40);
    }
    EXPECT_EQ(env.errorLogEntryCount(), 1);
    ErrorLogHandler().reportError(QStringLiteral("same fault"), kStack);  // a second later
    const QByteArray log = env.errorLog();
    // The report at 1000 ms adds two entries, the note on the 24 repeats and the fault itself,
    // which makes three.
    EXPECT_EQ(env.errorLogEntryCount(), 3);
    EXPECT_TRUE(log.contains("previous entry repeated 24 more times"));
    ErrorLogHandler().reportError(QStringLiteral("other fault"), kStack);
    EXPECT_EQ(env.errorLogEntryCount(), 4);
}

TEST(ErrorLogTest, TheLogFileIsRotatedAtItsCap) {
    test::TestContext env;
    const QString path = env.userPath(QStringLiteral("capped.txt"));
    const QByteArray entry(400, 'x');
    // Two entries take 800 bytes and a third would make 1200, so six cannot fit under the cap of
    // 1000 without rotation. The ".1" file has to stay under the same cap.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(appendToCappedLog(path, entry, 1000));
    }
    EXPECT_LE(QFile(path).size(), 1000);
    EXPECT_LE(QFile(path + QStringLiteral(".1")).size(), 1000);
    EXPECT_GT(QFile(path + QStringLiteral(".1")).size(), 0);
}

}  // namespace
}  // namespace kelto

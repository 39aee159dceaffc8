/*
 * Runs the built program as a child process inside a world folder of its own, with home, data,
 * config and runtime folders redirected there. start() launches it directly or, when a user is
 * set, hands the world to that user and launches a reachable copy through setpriv. Output and
 * errors pile up in two texts that the wait functions search while the test's own event loop keeps
 * turning. The destructor kills what still runs and then clears its serial port locks.
 */
#include "KeltoProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <pwd.h>

namespace kelto::test {

KeltoProcess::KeltoProcess(QString worldFolder)
    : m_world(std::move(worldFolder)), m_environment(QProcessEnvironment::systemEnvironment()) {
    const QString runtime = m_world + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The XDG rules want the runtime folder open to its owner alone (mode 0700).
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_environment.insert(QStringLiteral("HOME"), m_world + QStringLiteral("/home"));
    m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder());
    m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_world + QStringLiteral("/config"));
    // Both bus addresses name a path inside the world, which keeps the program off the machine's
    // own buses.
    const QString noBus = QStringLiteral("unix:path=") + m_world + QStringLiteral("/no-bus");
    m_environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), noBus);
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), noBus);
    m_environment.insert(QStringLiteral("KELTO_SERIAL_PORTS"), QString());
}

KeltoProcess::~KeltoProcess() {
    // QProcess reports 0 once the process has ended, so the pid saved at the start is preferred;
    // locks of a program that ended by itself are cleared too.
    const qint64 pid = m_startedPid > 0 ? m_startedPid : m_process.processId();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // A killed program leaves its serial ports' lock files behind.
    if (m_process.state() == QProcess::NotRunning && pid > 0) {
        removeSerialPortLocksOf(pid);
    }
}

QString KeltoProcess::executablePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Kelto");
}

// True means the launch was requested, not that the program is up; callers learn that from the
// wait functions. False comes only from the steps for another user.
bool KeltoProcess::start() {
    m_process.setProcessEnvironment(m_environment);
    if (m_user.isEmpty()) {
        m_process.start(m_program, m_arguments);
        m_startedPid = m_process.processId();
        return true;
    }
    const passwd* user = ::getpwnam(m_user.toLocal8Bit().constData());
    if (user == nullptr) {
        return false;
    }
    // getpwnam returns a record that later calls may overwrite, so the ids are copied out at once.
    const QString uid = QString::number(user->pw_uid);
    const QString gid = QString::number(user->pw_gid);
    // chown -R leaves the targets of symbolic links (the products' ptys) alone.
    if (QProcess::execute(QStringLiteral("chown"),
                          {QStringLiteral("-R"), uid + u':' + gid, m_world}) != 0) {
        return false;
    }
    const QString program = programForUser();
    if (program.isEmpty()) {
        return false;
    }
    // Set again because programForUser() may have rewritten the sanitizer options in
    // m_environment.
    m_process.setProcessEnvironment(m_environment);
    QStringList arguments{QStringLiteral("--reuid=") + uid, QStringLiteral("--regid=") + gid,
                          QStringLiteral("--clear-groups"), QStringLiteral("--"), program};
    arguments += m_arguments;
    // setpriv changes the ids and then replaces itself with the program, so the saved pid is the
    // program's own, the one its lock files name.
    m_process.start(QStringLiteral("setpriv"), arguments);
    m_startedPid = m_process.processId();
    return true;
}

namespace {

// Hard links where the file system allows them (no copy of the library),
// else copies.
bool linkOrCopy(const QStringList& paths, const QString& into) {
    // The archive mode takes folders such as data with all they hold. Linking fails across file
    // systems, and then the second command makes real copies.
    return QProcess::execute(QStringLiteral("cp"),
                             QStringList{QStringLiteral("-al")} + paths + QStringList{into}) == 0 ||
           QProcess::execute(QStringLiteral("cp"),
                             QStringList{QStringLiteral("-a")} + paths + QStringList{into}) == 0;
}

}  // namespace

QString KeltoProcess::programForUser() {
    // Another user may not reach the build tree (a clone in a private home),
    // so the program runs from a folder of its own: itself, the library and
    // data beside it, and the sanitizers' suppression files. Made once: the
    // environment names the copies from then on.
    if (m_programFolder) {
        return m_programFolder->filePath(QFileInfo(m_program).fileName());
    }
    m_programFolder = std::make_unique<QTemporaryDir>();
    const QString folder = m_programFolder->path();
    // This is mode 0755: a temporary folder starts out open to its owner only, and the other user
    // has to enter and read it.
    constexpr QFile::Permissions kOpenToAll = QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther;
    if (!m_programFolder->isValid() || !QFile::setPermissions(folder, kOpenToAll)) {
        return {};
    }
    const QFileInfo program(m_program);
    QStringList files{program.absoluteFilePath()};
    for (const QString& beside : {QStringLiteral("libapp.so"), QStringLiteral("data")}) {
        if (QFileInfo::exists(program.dir().filePath(beside))) {
            files << program.dir().filePath(beside);
        }
    }
    if (!linkOrCopy(files, folder)) {
        return {};
    }
    for (const QString& name : {QStringLiteral("ASAN_OPTIONS"), QStringLiteral("LSAN_OPTIONS"),
                                QStringLiteral("TSAN_OPTIONS"), QStringLiteral("UBSAN_OPTIONS")}) {
        // "suppressions=/src/a.supp:verbosity=1" in LSAN_OPTIONS becomes
        // "suppressions=<folder>/LSAN_OPTIONS-a.supp:verbosity=1"; the other options pass through
        // unchanged.
        QStringList options = m_environment.value(name).split(u':');
        for (QString& option : options) {
            if (option.startsWith(QStringLiteral("suppressions="))) {
                const QString file = option.mid(option.indexOf(u'=') + 1);
                // The variable's name keeps files of the same name apart; QFile::copy refuses to
                // overwrite, so a clash would end the start.
                const QString copy = folder + u'/' + name + u'-' + QFileInfo(file).fileName();
                if (!QFile::copy(file, copy)) {
                    return {};
                }
                option = QStringLiteral("suppressions=") + copy;
            }
        }
        // Splitting an unset variable yields one empty option; the test keeps it from being added
        // as an empty variable.
        if (m_environment.contains(name)) {
            m_environment.insert(name, options.join(u':'));
        }
    }
    return folder + u'/' + program.fileName();
}

QString KeltoProcess::output() {
    // Reading drains the process's buffer, so the pieces are kept and each call returns the whole
    // text since the start.
    m_output += QString::fromUtf8(m_process.readAllStandardOutput());
    return m_output;
}

QString KeltoProcess::errors() {
    m_errors += QString::fromUtf8(m_process.readAllStandardError());
    return m_errors;
}

bool KeltoProcess::waitForOutput(const QString& text, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // The search covers all output so far, so text printed before the call counts, and it is
    // looked for once even with a timeout of 0.
    while (!output().contains(text)) {
        if (deadline.hasExpired()) {
            return false;
        }
        m_process.waitForReadyRead(50);
        // Objects in the test process, such as servers or timers, get their turn between the short
        // waits.
        QCoreApplication::processEvents();
    }
    return true;
}

bool KeltoProcess::waitForErrors(const QString& text, int timeoutMs, int times) {
    const QDeadlineTimer deadline(timeoutMs);
    // Occurrences are counted from the program's start, not from this call: to see a second one
    // after a first, pass times as 2.
    while (errors().count(text) < times) {
        if (deadline.hasExpired()) {
            return false;
        }
        m_process.waitForReadyRead(50);
        QCoreApplication::processEvents();
    }
    return true;
}

bool KeltoProcess::waitForExit(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (m_process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            return false;
        }
        m_process.waitForFinished(20);
        QCoreApplication::processEvents();
    }
    // Gathers what the program wrote last, so that the kept texts are complete on return.
    output();
    errors();
    return true;
}

void removeSerialPortLocksOf(qint64 pid) {
    // QSerialPort's lock files (LCK.. and the port's path): the first line
    // is the pid of the process that opened the port.
    const QDir locks(QStringLiteral("/var/lock"));
    for (const QString& name : locks.entryList({QStringLiteral("LCK..*")}, QDir::Files)) {
        QFile lock(locks.filePath(name));
        // A first line of "  4321" trims to 4321 and matches that pid. A line that is no number
        // reads as 0, so pid has to be positive, as the destructor makes sure.
        if (lock.open(QIODevice::ReadOnly) && lock.readLine().trimmed().toLongLong() == pid) {
            lock.close();
            lock.remove();
        }
    }
}

// An empty result stands for a failed start, a timeout or a non-zero exit code as well as for a
// command that printed nothing.
QString runCommand(const QString& program, const QStringList& arguments, int timeoutMs,
                   const QByteArray& display) {
    QProcess process;
    // Without a display the command inherits the test's environment as it is.
    if (!display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        process.setProcessEnvironment(environment);
    }
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace kelto::test

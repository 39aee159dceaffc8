#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace kelto::test {

// The real Kelto executable (next to the test in bin/) in a private world:
// its own home, runtime, data and configuration folders, and no D-Bus of the
// machine's. Two processes made with the same folder share that world, as
// two starts of one user do.
class KeltoProcess {
public:
    explicit KeltoProcess(QString worldFolder);
    ~KeltoProcess();

    void setEnvironment(const QString& name, const QString& value) {
        m_environment.insert(name, value);
    }
    // Another executable to run in Kelto's place (in the same world).
    void setProgram(const QString& path, const QStringList& arguments) {
        m_program = path;
        m_arguments = arguments;
    }
    // Runs it as that user (and the user's own group only), its world
    // handed to that user first: as a desktop user, not as root.
    void setUser(const QString& user) { m_user = user; }
    // False when the user is unknown or the world could not be handed over.
    bool start();
    QProcess& process() { return m_process; }
    qint64 pid() const { return m_process.processId(); }

    // Reads what the process wrote so far.
    QString output();
    QString errors();
    // Waits (real time) until its standard output or error holds text (the
    // error output at least that many times: a log line of each of them).
    bool waitForOutput(const QString& text, int timeoutMs);
    bool waitForErrors(const QString& text, int timeoutMs, int times = 1);
    bool waitForExit(int timeoutMs);

    QString dataFolder() const { return m_world + QStringLiteral("/data"); }
    static QString executablePath();

private:
    // The program in a folder the user may reach; empty when it cannot be made.
    QString programForUser();

    QString m_world;
    QString m_program = executablePath();
    QStringList m_arguments;
    QString m_user;
    std::unique_ptr<QTemporaryDir> m_programFolder;
    qint64 m_startedPid = 0;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QString m_output;
    QString m_errors;
};

// Removes the serial lock files that the process of that pid (ended) left.
void removeSerialPortLocksOf(qint64 pid);

// Runs a command, returns its standard output ("" when it fails); on the
// given X display when one is given.
QString runCommand(const QString& program, const QStringList& arguments, int timeoutMs = 10000,
                   const QByteArray& display = {});

}  // namespace kelto::test

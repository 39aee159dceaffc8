/*
 * Checks that one instance at a time can take the lock file kelto.lock, and where that file ends
 * up. The tests build folders inside a temporary directory and point the environment at them, or
 * pass a folder straight to the instance. They then call acquire and compare its result with the
 * lock path, the folder's mode and the error text. Folder and environment have to be ready before
 * acquire runs, since they decide which folder it takes.
 */
#include "SingleInstance.h"

#include "support/ScopedEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace kelto {
namespace {

using runner::InstanceFolder;
using runner::SingleInstance;
using test::ScopedEnvironment;

// Must differ from the user id the tests run under; chown takes a bare number, so no such account
// has to exist.
constexpr uid_t kOtherUser = 4242;

// Gives the permission bits alone, without the file type. A failed stat gives 0, so a missing
// folder fails a comparison with 0700 instead of passing unnoticed.
mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Makes the folder another user's: really where the tests may (root), else
// through the owner check the instance is given.
InstanceFolder::OwnerOf giveToAnotherUser(const QString& folder) {
    if (::getuid() == 0 &&
        ::chown(QFile::encodeName(folder).constData(), kOtherUser, kOtherUser) == 0) {
        return {};
    }
    // Holds its own copy of the folder's path, because the function is called after this one has
    // returned. Paths are compared as text, so the same folder spelled differently would count as
    // the current user's.
    return [folder](const QString& path) -> std::optional<uid_t> {
        return path == folder ? std::optional<uid_t>(kOtherUser) : std::optional<uid_t>(::getuid());
    };
}

class SingleInstanceTest : public ::testing::Test {
protected:
    QTemporaryDir world;
    QString path(const char* name) const { return world.filePath(QLatin1String(name)); }
};

// Without XDG_RUNTIME_DIR the folder is the user's own under the cache
// folder, never Qt's fallback in the shared temporary folder (which another
// user may have made) and never the file system's root.
TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheLockLivesInAPrivateCacheFolder) {
    const QString shared = path("tmp");
    // A decoy at the place Qt would fall back to. Choosing it would show up in the lock path
    // compared below.
    QDir().mkpath(shared + QStringLiteral("/runtime-") + qEnvironmentVariable("USER", "root"));
    giveToAnotherUser(shared + QStringLiteral("/runtime-") + qEnvironmentVariable("USER", "root"));
    ScopedEnvironment runtime("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnvironment temporary("TMPDIR", QFile::encodeName(shared));
    ScopedEnvironment cache("XDG_CACHE_HOME", QFile::encodeName(path("cache")));

    SingleInstance instance;
    ASSERT_EQ(instance.acquire(0), SingleInstance::Acquired::yes)
        << instance.errorText().toStdString();
    EXPECT_EQ(instance.lockPath().toStdString(),
              (path("cache") + QStringLiteral("/Kelto/kelto.lock")).toStdString());
    EXPECT_TRUE(QFile::exists(instance.lockPath()));
    // The test names the cache folder but doesn't create it, so both the folder and its mode come
    // from acquire.
    EXPECT_EQ(modeOf(path("cache") + QStringLiteral("/Kelto")), 0700u);
}

TEST_F(SingleInstanceTest, AFolderIsMadePrivateOrRefusedWhenItIsAnotherUsers) {
    struct Case {
        const char* what;
        mode_t mode;
        bool othersFolder;
    };
    // The last case is already 0700, so ownership is the one thing left that can get it refused.
    const Case cases[] = {
        {"the user's own, open to all", 0755, false},
        {"the user's own, private", 0700, false},
        {"another user's", 0700, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir local;
        const QString folder = local.filePath(QStringLiteral("run"));
        // mkpath applies the process's umask, hence the explicit chmod afterwards to give the case
        // its exact starting mode.
        ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(folder).constData(), c.mode);
        const InstanceFolder::OwnerOf ownerOf =
            c.othersFolder ? giveToAnotherUser(folder) : InstanceFolder::OwnerOf{};
        ScopedEnvironment runtime("XDG_RUNTIME_DIR", QFile::encodeName(folder));

        // With an empty folder argument the instance takes its folder from XDG_RUNTIME_DIR, set
        // just above.
        SingleInstance instance({}, ownerOf);
        const SingleInstance::Acquired acquired = instance.acquire(0);
        if (c.othersFolder) {
            EXPECT_EQ(acquired, SingleInstance::Acquired::failed);
            EXPECT_TRUE(instance.errorText().contains(folder))
                << instance.errorText().toStdString();
            EXPECT_TRUE(instance.errorText().contains(QStringLiteral("another user")));
            // A refusal must come before anything is written into the other user's folder.
            EXPECT_FALSE(QFile::exists(instance.lockPath()));
        } else {
            EXPECT_EQ(acquired, SingleInstance::Acquired::yes)
                << instance.errorText().toStdString();
            EXPECT_EQ(instance.lockPath().toStdString(),
                      (folder + QStringLiteral("/kelto.lock")).toStdString());
            EXPECT_EQ(modeOf(folder), 0700u);
        }
    }
}

// "Already opened" only while a live process holds the lock; the lock of a
// process that died is taken over.
TEST_F(SingleInstanceTest, ALiveLockIsHeldAndADeadOnesIsTakenOver) {
    const QString folder = path("run");
    SingleInstance first(folder);
    ASSERT_EQ(first.acquire(0), SingleInstance::Acquired::yes);
    // Read while the first instance holds the lock, to serve as a pattern for the stale one below.
    QFile lock(first.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    const QByteArray liveContents = lock.readAll();
    lock.close();

    SingleInstance second(folder);
    // Both instances live in this process, so the lock names a process that is certainly running.
    // Being held is a normal answer, not a failure, hence the empty error text.
    EXPECT_EQ(second.acquire(0), SingleInstance::Acquired::heldByAnother);
    EXPECT_TRUE(second.errorText().isEmpty());

    // The same lock as a crashed start leaves it: its process is gone.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted(5000));
    // Read before waitForFinished, because QProcess reports 0 once the process has ended. Waiting
    // also collects the child, so its id no longer belongs to a process.
    const qint64 deadPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished(5000));
    const QString crashed = path("crashed");
    ASSERT_TRUE(QDir().mkpath(crashed));
    QFile stale(crashed + QStringLiteral("/kelto.lock"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Swaps the first line, the process id, and keeps the rest from the newline on: "123\nrest"
    // becomes "456\nrest" for a dead process 456.
    stale.write(QByteArray::number(deadPid) + liveContents.mid(liveContents.indexOf('\n')));
    stale.close();

    SingleInstance third(crashed);
    EXPECT_EQ(third.acquire(0), SingleInstance::Acquired::yes) << third.errorText().toStdString();
}

}  // namespace
}  // namespace kelto

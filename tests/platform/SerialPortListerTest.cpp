/*
 * Covers the way from device paths to port names and back, and which ports a Linux lister reports.
 * Ports come from two sources: the system's USB serial devices, found in a sysfs tree that the
 * tests imitate in a temporary folder, and extra paths given directly or through the environment.
 * The later tests count how often the system source is asked, which depends on changes in the
 * watched folders.
 */
#include "platform/serialports/LinuxSerialPortLister.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelto {
namespace {

TEST(SerialPortListerTest, NamesHoldNoSlashAndLeadBackToTheirPath) {
    // The /dev/ prefix is dropped and the slashes that remain become exclamation marks, so
    // /dev/pts/7 is pts!7. A path outside /dev keeps its first slash as a leading mark, which
    // tells the way back not to put /dev/ in front. A by-id path is cut down to its last part.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/dev/ttyUSB0", "ttyUSB0"},
        {"/dev/pts/7", "pts!7"},
        {"/tmp/sim-1/ttyKELTO0", "!tmp!sim-1!ttyKELTO0"},
        {"/dev/serial/by-id/usb-Kelto_Bar_0001-if00", "usb-Kelto_Bar_0001-if00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString name = portNameForDevicePath(QString::fromLatin1(c.path));
        EXPECT_EQ(name, QString::fromLatin1(c.name));
        EXPECT_FALSE(name.contains(u'/'));
    }
    // Without a by-id entry of that name, a plain name is a kernel name.
    EXPECT_EQ(devicePathForPortName(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(devicePathForPortName(QStringLiteral("pts!7")), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(devicePathForPortName(QStringLiteral("!tmp!sim-1!ttyKELTO0")),
              QStringLiteral("/tmp/sim-1/ttyKELTO0"));
}

TEST(SerialPortListerTest, PathsThatCannotBeNamedGetNoName) {
    EXPECT_TRUE(portNameForDevicePath(QString()).isEmpty());
    // A mark already in the path would come back as a slash, so such a path gets no name rather
    // than one that leads elsewhere.
    EXPECT_TRUE(portNameForDevicePath(QStringLiteral("/tmp/odd!name")).isEmpty());
    EXPECT_TRUE(portNameForDevicePath(QStringLiteral("/dev/")).isEmpty());
}

class ExtraPortsTest : public ::testing::Test {
protected:
    // Opening for writing creates the file, and an empty plain file is enough for the lister to
    // count a path as existing. A name may contain a subfolder, but that folder must be there
    // already. The check is an EXPECT because ASSERT can't be used in a function that returns a
    // value.
    QString makeFile(const QString& name) {
        const QString path = folder.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(ExtraPortsTest, ListsTheExtraPathsThatExistInTheirOrder) {
    const QString second = makeFile(QStringLiteral("ttyKELTO1"));
    const QString first = makeFile(QStringLiteral("ttyKELTO0"));
    const QString missing = folder.path() + QStringLiteral("/ttyKELTO9");
    // The false leaves out the system's own ports, so only the given paths count. They are given
    // in reverse name order to show that the result isn't sorted.
    LinuxSerialPortLister lister(SerialPortListing{false, QStringList{second, missing, first}});
    const std::vector<QString> names = lister.getAvailablePorts();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], portNameForDevicePath(second));
    EXPECT_EQ(names[1], portNameForDevicePath(first));
    EXPECT_EQ(devicePathForPortName(names[1]), first);

    QFile::remove(second);
    const std::vector<QString> after = lister.getAvailablePorts();
    ASSERT_EQ(after.size(), 1u) << "a vanished device is no longer listed";
    EXPECT_EQ(after[0], portNameForDevicePath(first));
}

TEST_F(ExtraPortsTest, TwoPathsOfOneDeviceAreListedOnce) {
    const QString device = makeFile(QStringLiteral("ttyKELTO0"));
    const QString link = folder.path() + QStringLiteral("/link0");
    ASSERT_TRUE(QFile::link(device, link));
    // Both paths exist but lead to one file, so the duplicate must be found by the target and not
    // by the spelling.
    LinuxSerialPortLister lister(SerialPortListing{false, QStringList{link, device}});
    const std::vector<QString> names = lister.getAvailablePorts();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], portNameForDevicePath(link)) << "the first given path names it";
}

TEST_F(ExtraPortsTest, UnsetExtraPathsComeFromTheEnvironmentAtEveryListing) {
    const QString a = makeFile(QStringLiteral("ttyA"));
    const QString b = makeFile(QStringLiteral("ttyB"));
    // No list at all means the environment is read, unlike an empty list, which means no extra
    // paths. The lister is built before the variable is set, so the value can only be picked up
    // while listing.
    LinuxSerialPortLister lister(SerialPortListing{false, std::nullopt});
    qputenv(kSerialPortsEnvironmentVariable, (a + QStringLiteral("::") + b).toLocal8Bit());
    EXPECT_EQ(lister.getAvailablePorts().size(), 2u) << "empty entries are skipped";
    qputenv(kSerialPortsEnvironmentVariable, b.toLocal8Bit());
    const std::vector<QString> names = lister.getAvailablePorts();
    // Unset before the assertions, since a failing ASSERT leaves the test at once and the variable
    // would leak into later tests.
    qunsetenv(kSerialPortsEnvironmentVariable);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], portNameForDevicePath(b));
}

// A sysfs of the kind a PC has: a USB serial adapter, a USB modem-class
// light, two of the machine's own UARTs and a virtual terminal.
class FakeSysfs {
public:
    // The subsystem links say which bus a device belongs to. The adapter's own device is on
    // usb-serial and only the folders above it are on usb, while the modem's device is on usb
    // itself; both have to be found. The UARTs have a device too, but on platform or pnp, and tty0
    // has no device link at all.
    FakeSysfs() {
        dir("bus/usb");
        dir("bus/usb-serial");
        dir("bus/platform");
        dir("bus/pnp");
        const QString usbDevice = QStringLiteral("devices/pci0000:00/0000:00:14.0/usb1/1-2");
        link(usbDevice + "/subsystem", "bus/usb");
        link(usbDevice + "/1-2:1.0/subsystem", "bus/usb");
        link(usbDevice + "/1-2:1.0/ttyUSB0/subsystem", "bus/usb-serial");
        tty("ttyUSB0", usbDevice + "/1-2:1.0/ttyUSB0");
        const QString modem = QStringLiteral("devices/pci0000:00/0000:00:14.0/usb1/1-3");
        link(modem + "/subsystem", "bus/usb");
        link(modem + "/1-3:1.0/subsystem", "bus/usb");
        tty("ttyACM0", modem + "/1-3:1.0");
        link("devices/platform/serial8250/subsystem", "bus/platform");
        tty("ttyS1", QStringLiteral("devices/platform/serial8250"));
        link("devices/pnp0/00:01/subsystem", "bus/pnp");
        tty("ttyS0", QStringLiteral("devices/pnp0/00:01"));
        dir("devices/virtual/tty/tty0");
        link("class/tty/tty0", "devices/virtual/tty/tty0");
    }

    QString root() const { return m_root.path(); }

private:
    QString path(const QString& relative) const { return m_root.path() + u'/' + relative; }
    void dir(const QString& relative) { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    void link(const QString& from, const QString& to) {
        // Takes the root and its slash off the parent's path again, because dir expects a relative
        // one: class/tty/ttyS1 needs class/tty.
        dir(QFileInfo(path(from)).path().mid(m_root.path().size() + 1));
        ASSERT_TRUE(QFile::link(path(to), path(from))) << from.toStdString();
    }
    // The tty's own folder below its device, as the kernel lays it out.
    void tty(const QString& name, const QString& device) {
        // For ttyACM0 the own folder is the modem interface's path plus tty/ttyACM0. Its device
        // link points back up to the interface, and the class/tty entry points to the own folder.
        const QString own = device + QStringLiteral("/tty/") + name;
        dir(own);
        link(own + QStringLiteral("/device"), device);
        link(QStringLiteral("class/tty/") + name, own);
    }

    QTemporaryDir m_root;
};

TEST(SerialPortListerTest, OnlyTheSerialDevicesOnUsbAreTheSystemsPorts) {
    const FakeSysfs sysfs;
    // The order is checked as well: ttyACM0 comes first although ttyUSB0 was set up before it.
    EXPECT_EQ(
        usbSerialDevices(sysfs.root()),
        (std::vector<QString>{QStringLiteral("/dev/ttyACM0"), QStringLiteral("/dev/ttyUSB0")}))
        << "the machine's UARTs and the virtual terminal are no light";
    EXPECT_TRUE(usbSerialDevices(sysfs.root() + QStringLiteral("/missing")).empty());

    SCOPED_TRACE("the lister: the USB ports, then every given path that exists");
    QTemporaryDir extra;
    const QString given = extra.path() + QStringLiteral("/ttyKELTO0");
    QFile file(given);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The function in the second argument replaces the real system query, and the last argument
    // names the folders to watch.
    LinuxSerialPortLister lister(
        SerialPortListing{true, QStringList{given}},
        [root = sysfs.root()] { return usbSerialDevices(root); }, QStringList{extra.path()});
    EXPECT_EQ(lister.getAvailablePorts(),
              (std::vector<QString>{QStringLiteral("ttyACM0"), QStringLiteral("ttyUSB0"),
                                    portNameForDevicePath(given)}));
}

// The system is asked once, and again only after a change in a watched
// folder (and at the listings just after it).
TEST_F(ExtraPortsTest, TheSystemIsAskedAgainOnlyAfterAWatchedFolderChanges) {
    int asked = 0;
    std::vector<QString> devices{QStringLiteral("/dev/ttyKELTO0")};
    const QString watched = folder.path() + QStringLiteral("/dev");
    ASSERT_TRUE(QDir().mkpath(watched));
    LinuxSerialPortLister lister(
        SerialPortListing{true, QStringList{}},
        [&] {
            ++asked;
            // The by-id folder doesn't exist yet; one existing folder is enough for the answer to
            // be kept.
            return devices;
        },
        QStringList{watched, folder.path() + QStringLiteral("/by-id")});
    EXPECT_EQ(lister.getAvailablePorts(), std::vector<QString>{QStringLiteral("ttyKELTO0")});
    EXPECT_EQ(lister.getAvailablePorts().size(), 1u);
    EXPECT_EQ(asked, 1) << "nothing changed: the answer is kept";

    devices.push_back(QStringLiteral("/dev/ttyKELTO1"));
    makeFile(QStringLiteral("dev/ttyKELTO1"));
    EXPECT_EQ(lister.getAvailablePorts().size(), 2u);
    // The listing above already asked once for this change. The loop adds kListingsAfterAChange -
    // 1 more questions, and its last three listings use the kept answer.
    for (int i = 0; i < LinuxSerialPortLister::kListingsAfterAChange + 2; ++i) {
        lister.getAvailablePorts();
    }
    EXPECT_EQ(asked, 1 + LinuxSerialPortLister::kListingsAfterAChange);

    SCOPED_TRACE("a watched folder that appears is a change");
    ASSERT_TRUE(QDir().mkpath(folder.path() + QStringLiteral("/by-id")));
    lister.getAvailablePorts();
    EXPECT_EQ(asked, 2 + LinuxSerialPortLister::kListingsAfterAChange);
    // A new change starts the count afresh: one question for the folder's appearance, then a full
    // kListingsAfterAChange for this file. Had the old count just run on, the total would be one
    // lower.
    makeFile(QStringLiteral("by-id/usb-Kelto-if00"));
    for (int i = 0; i < LinuxSerialPortLister::kListingsAfterAChange + 2; ++i) {
        lister.getAvailablePorts();
    }
    EXPECT_EQ(asked, 2 + 2 * LinuxSerialPortLister::kListingsAfterAChange);
}

TEST_F(ExtraPortsTest, WithoutAWatchableFolderTheSystemIsAskedAtEveryListing) {
    int asked = 0;
    LinuxSerialPortLister lister(
        SerialPortListing{true, QStringList{}},
        [&] {
            ++asked;
            return std::vector<QString>{};
        },
        QStringList{folder.path() + QStringLiteral("/missing")});
    // With nothing to watch, no change could be noticed, so an answer is never kept: five
    // listings, five questions.
    for (int i = 0; i < 5; ++i) {
        lister.getAvailablePorts();
    }
    EXPECT_EQ(asked, 5);
}

}  // namespace
}  // namespace kelto

/*
 * Finds out which of the requested programs run, from a folder laid out like /proc, and saves a
 * picture for a program as a PNG file. For the first task, every process adds the names it may be
 * known by to one set, and the requested names are then looked up in it, with and without the .exe
 * ending. For the second, the desktop entries are searched for the one that starts the program
 * best; its icon, then a generic one, then a drawn one is tried until one gives an image. Icons
 * need the GUI thread, while the process lookup has no such check. No call leaves state behind in
 * the object.
 */
#include "platform/processwatch/LinuxProcessLookup.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace kelto {

namespace {

// The kernel adds this to the target of the exe link when the program's file was removed or
// replaced while it runs, as an update does.
const QString kDeletedSuffix = QStringLiteral(" (deleted)");
const QString kGenericProgramIcon = QStringLiteral("application-x-executable");

// The first argument is enough; longer command lines are cut here.
constexpr std::size_t kMaxCommandLineBytes = 4096;

// Splits at backslashes too, because a Windows program under a compatibility layer can show a
// command line such as C:\Games\a.exe, which gives a.exe. Without a slash the index is -1 and the
// whole text is returned.
QString lastPathPart(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(slash + 1);
}

// Reads up to a limit instead of asking for the size, since files in /proc report a size of 0. A
// file that can't be opened gives the same empty result as an empty one.
QByteArray readSmallFile(const QByteArray& path, std::size_t maxBytes) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    QByteArray bytes(static_cast<qsizetype>(maxBytes), '\0');
    std::size_t filled = 0;
    while (filled < maxBytes) {
        const ssize_t got = ::read(fd, bytes.data() + filled, maxBytes - filled);
        // A signal interrupted the read before any data came; this is not the end of the file.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.truncate(static_cast<qsizetype>(filled));
    return bytes;
}

// Collects names from three places because each can fail or differ: the exe link can't be read for
// many processes of other users and names the interpreter for a script, the command line holds the
// name the program was started by, and comm is what the kernel calls it.
void addProcessNames(const QByteArray& processFolder, QSet<QString>& names) {
    std::array<char, 4096> target{};
    const QByteArray exeLink = processFolder + "/exe";
    const ssize_t length = ::readlink(exeLink.constData(), target.data(), target.size());
    // readlink cuts a long target without an error and adds no final zero. A result that fills the
    // buffer may be cut, so it is dropped rather than yielding a wrong name.
    if (length > 0 && static_cast<std::size_t>(length) < target.size()) {
        QString path = QFile::decodeName(QByteArray(target.data(), length));
        if (path.endsWith(kDeletedSuffix)) {
            path.chop(kDeletedSuffix.size());
        }
        names.insert(lastPathPart(path));
    }
    const QByteArray commandLine = readSmallFile(processFolder + "/cmdline", kMaxCommandLineBytes);
    // Arguments are separated by zero bytes. None is found when the first argument was cut at the
    // limit or the process rewrote its command line; then all that was read is taken. Kernel
    // threads have an empty command line.
    const qsizetype end = commandLine.indexOf('\0');
    const QString first = QString::fromUtf8(end < 0 ? commandLine : commandLine.left(end));
    if (!first.isEmpty()) {
        names.insert(lastPathPart(first));
    }
    // The kernel cuts comm to 15 bytes: it can only equal a name that short.
    const QByteArray comm = readSmallFile(processFolder + "/comm", 64).trimmed();
    if (!comm.isEmpty()) {
        names.insert(QString::fromUtf8(comm));
    }
    // A path that ends in a slash leaves an empty name.
    names.remove(QString());
}

// The process folders are the ones named by digits alone; this leaves out ".", "..", "self" and
// files such as "meminfo".
bool isProcessId(const char* name) {
    if (*name == '\0') {
        return false;
    }
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9') {
            return false;
        }
    }
    return true;
}

// Desktop entry string values escape \s \n \t \r and \\.
QString unescapeDesktopValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[++i];
        if (next == u's') {
            out += u' ';
        } else if (next == u'n') {
            out += u'\n';
        } else if (next == u't') {
            out += u'\t';
        } else if (next == u'r') {
            out += u'\r';
        } else {
            // Covers the escaped backslash; for an unknown escape the backslash is dropped and the
            // character kept.
            out += next;
        }
    }
    return out;
}

struct DesktopEntry {
    QString exec;
    QString tryExec;
    QString icon;
};

// A file that can't be opened gives an empty entry, which programIcon passes over because it has
// no icon.
DesktopEntry readDesktopEntry(const QString& path) {
    DesktopEntry entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return entry;
    }
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            // Other groups, such as the actions of a program's menu, have Exec and Icon keys of
            // their own that must not replace the main ones.
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals <= 0 || line.startsWith(u'#')) {
            continue;
        }
        // Translated keys such as Icon[de] keep their bracket here and so match none of the names
        // below.
        const QString key = line.left(equals).trimmed();
        // First of two rounds of unescaping for Exec: this one undoes the escapes of the file
        // format, desktopExecWords those of the command line. Four backslashes in the file become
        // two here and one in the final word.
        const QString value = unescapeDesktopValue(line.mid(equals + 1).trimmed());
        if (key == QStringLiteral("Exec")) {
            entry.exec = value;
        } else if (key == QStringLiteral("TryExec")) {
            entry.tryExec = value;
        } else if (key == QStringLiteral("Icon")) {
            entry.icon = value;
        }
    }
    return entry;
}

// 2: the entry starts this very file; 1: a program of the same file name; 0: neither.
int entryMatch(const DesktopEntry& entry, const QString& programPath, const QString& fileName) {
    // All words are compared, not just the first, since an entry may start the program through
    // another one, as in "env A=1 /opt/game/run". TryExec is a single path and is therefore not
    // split.
    QStringList words = desktopExecWords(entry.exec);
    if (!entry.tryExec.isEmpty()) {
        words.prepend(entry.tryExec);
    }
    int best = 0;
    for (const QString& word : words) {
        if (word == programPath) {
            return 2;
        }
        if (lastPathPart(word) == fileName) {
            // Keeps looking, as a later word may still be the full path.
            best = 1;
        }
    }
    return best;
}

QImage render(const QIcon& icon) {
    constexpr int size = LinuxProcessLookup::kIconSizePx;
    const QPixmap pixmap = icon.pixmap(QSize(size, size));
    if (pixmap.isNull()) {
        return {};
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    // An icon may give a pixmap smaller than asked for or not square. It is scaled to fit and then
    // centred: a 32 by 16 picture fills the width, takes half the height and leaves a quarter of
    // the height free above and below.
    const QImage drawn =
        pixmap.toImage().scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&image);
    painter.drawImage((size - drawn.width()) / 2, (size - drawn.height()) / 2, drawn);
    return image;
}

// Our own program picture, for a program that has none.
QImage drawnProgramIcon() {
    constexpr int size = LinuxProcessLookup::kIconSizePx;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2f, 0x5d, 0x8c));
    painter.drawRoundedRect(QRectF(8, 8, size - 16, size - 16), 22, 22);
    painter.setBrush(QColor(0x9f, 0xc8, 0xee));
    painter.drawRoundedRect(QRectF(22, 22, size - 44, 14), 5, 5);
    // The triangle's corners are fixed numbers, while the rectangles follow kIconSizePx; after a
    // change of that size the triangle has to be moved by hand.
    QPainterPath play;
    play.moveTo(52, 52);
    play.lineTo(88, 74);
    play.lineTo(52, 96);
    play.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(play);
    return image;
}

// Also false when there is no application object or only a QCoreApplication, because pixmaps need
// a QGuiApplication.
bool onGuiThread() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace

ProgramIconSources ProgramIconSources::system() {
    ProgramIconSources sources;
    // The user's own data folder comes first in this list, so its entries win over equally good
    // ones of the system.
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        sources.applicationFolders << folder + QStringLiteral("/applications");
        sources.pixmapFolders << folder + QStringLiteral("/pixmaps");
    }
    return sources;
}

LinuxProcessLookup::LinuxProcessLookup(QString procFolder)
    : LinuxProcessLookup(std::move(procFolder), ProgramIconSources::system()) {}

LinuxProcessLookup::LinuxProcessLookup(QString procFolder, ProgramIconSources iconSources)
    : m_procFolder(std::move(procFolder)), m_iconSources(std::move(iconSources)) {}

Expected<QSet<QString>> LinuxProcessLookup::runningProgramNames() const {
    const QByteArray folder = QFile::encodeName(m_procFolder);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.constData()), ::closedir);
    if (!dir) {
        return Error{QStringLiteral("cannot list the processes in %1: %2")
                         .arg(m_procFolder, QString::fromLocal8Bit(std::strerror(errno)))};
    }
    QSet<QString> names;
    // A process that ends while it is read just gives fewer names.
    while (const dirent* entry = ::readdir(dir.get())) {
        if (isProcessId(entry->d_name)) {
            addProcessNames(folder + '/' + entry->d_name, names);
        }
    }
    return names;
}

Expected<QString> LinuxProcessLookup::findProcessExe(const QString& request) {
    if (request.isEmpty()) {
        return QString();  // nothing asked: /proc is not read
    }
    Expected<QSet<QString>> names = runningProgramNames();
    if (!names) {
        return names.error();
    }
    // A program registered as "name" is asked for as "name.exe"; it runs as
    // "name" or, under a compatibility layer, as "name.exe" in any case.
    QSet<QString> stems = *names;
    // Walks the original set while inserting into the copy, since inserting into a set being
    // walked would break the loop. "Game.EXE" adds "Game"; a name that is just the ending adds
    // nothing.
    for (const QString& name : *names) {
        if (name.size() > kExeSuffix.size() && name.endsWith(kExeSuffix, Qt::CaseInsensitive)) {
            stems.insert(name.chopped(kExeSuffix.size()));
        }
    }
    QString answer;
    QSet<QString> answered;
    // The answer keeps the order of the request and names a repeated program once.
    for (const QString& wanted : request.split(ProcessLookupNative::kRequestSeparator)) {
        if (wanted.isEmpty() || answered.contains(wanted)) {
            continue;
        }
        // For "game.exe" this accepts a process named "game.exe", "game" or "game.EXE", but not
        // "Game.exe", as the stem is compared with its case. A request for plain "game" is looked
        // up only among the names as they are, so "game.exe" alone doesn't satisfy it.
        const bool runs =
            names->contains(wanted) ||
            (wanted.endsWith(kExeSuffix) && stems.contains(wanted.chopped(kExeSuffix.size())));
        if (runs) {
            answered.insert(wanted);
            answer += wanted + ProcessLookupNative::kAnswerSeparator;
        }
    }
    return answer;
}

QImage LinuxProcessLookup::programIcon(const QString& programPath) const {
    const QString fileName = lastPathPart(programPath);
    DesktopEntry chosen;
    int chosenMatch = 0;
    for (const QString& folder : m_iconSources.applicationFolders) {
        QStringList files;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
        // The iterator returns files in whatever order the file system has them; sorting makes the
        // choice between equal matches the same on each run.
        files.sort();
        for (const QString& file : files) {
            DesktopEntry entry = readDesktopEntry(file);
            // An entry without an icon counts as no match, so it can't keep a later, weaker match
            // with an icon from being chosen.
            const int match = entry.icon.isEmpty() ? 0 : entryMatch(entry, programPath, fileName);
            // Only a better match replaces the chosen one: among equals the first stays, but a
            // full path match in a later folder still beats a file name match in an earlier one.
            if (match > chosenMatch) {
                chosen = std::move(entry);
                chosenMatch = match;
            }
            if (chosenMatch == 2) {
                break;
            }
        }
        if (chosenMatch == 2) {
            break;
        }
    }

    std::vector<QIcon> candidates;
    // Empty when no entry matched; then only the generic icon below is a candidate.
    const QString& name = chosen.icon;
    if (QDir::isAbsolutePath(name)) {
        if (QFileInfo(name).isFile()) {
            candidates.emplace_back(name);
        }
    } else if (!name.isEmpty() && !name.contains(u'/')) {
        // The theme comes before the pixmap folders. There the name is tried as it stands first,
        // because some entries already include the file ending.
        candidates.push_back(QIcon::fromTheme(name));
        for (const QString& folder : m_iconSources.pixmapFolders) {
            for (const QString& suffix : {QString(), QStringLiteral(".png"), QStringLiteral(".svg"),
                                          QStringLiteral(".xpm")}) {
                const QString path = folder + u'/' + name + suffix;
                if (QFileInfo(path).isFile()) {
                    candidates.emplace_back(path);
                }
            }
        }
    }
    // A theme may lack an icon of this name; render then gives a null image and the loop moves on,
    // in the end to the drawn picture.
    candidates.push_back(QIcon::fromTheme(kGenericProgramIcon));
    for (const QIcon& icon : candidates) {
        if (QImage image = render(icon); !image.isNull()) {
            return image;
        }
    }
    return drawnProgramIcon();
}

Expected<QString> LinuxProcessLookup::saveExeFileIcon(const QString& programPath,
                                                      const QString& folder) {
    if (programPath.isEmpty()) {
        return Error{QStringLiteral("no program to save an icon for")};
    }
    if (!onGuiThread()) {
        return Error{QStringLiteral("program icons are saved on the main thread")};
    }
    const QImage icon = programIcon(programPath);
    // The file name depends only on the program path, so saving again replaces the earlier
    // picture.
    const QString path = QDir(folder).filePath(programIconFileName(programPath));
    // Writes to a temporary file that takes the final name only in commit, so a failure leaves an
    // earlier icon intact and readers don't meet a half-written one. The folder must already
    // exist.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Error{QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
    }
    if (!icon.save(&file, "PNG")) {
        file.cancelWriting();
        return Error{QStringLiteral("cannot encode the icon for %1").arg(programPath)};
    }
    if (!file.commit()) {
        return Error{QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
    }
    return path;
}

// The hash gives 64 hexadecimal digits whatever the path holds, so slashes or great length can't
// spoil the file name. The text is hashed as given: two spellings of one path get two files.
QString programIconFileName(const QString& programPath) {
    return QString::fromLatin1(
               QCryptographicHash::hash(programPath.toUtf8(), QCryptographicHash::Sha256).toHex()) +
           QStringLiteral(".png");
}

// Splits at spaces outside double quotes: "/opt/my game/run" %U, with the quotes, gives /opt/my
// game/run and %U. Placeholders such as %U stay in the list as ordinary words.
QStringList desktopExecWords(const QString& execValue) {
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < execValue.size(); ++i) {
        const QChar c = execValue[i];
        if (c == u'\\' && i + 1 < execValue.size()) {
            word += execValue[++i];
            inWord = true;
        } else if (c == u'"') {
            quoted = !quoted;
            // Marks a word as begun even if nothing stands between the quotes, so a quoted empty
            // argument is kept as an empty word.
            inWord = true;
        } else if (c.isSpace() && !quoted) {
            if (inWord) {
                words << word;
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no space after it; an unclosed quote ends here too.
    if (inWord) {
        words << word;
    }
    return words;
}

}  // namespace kelto

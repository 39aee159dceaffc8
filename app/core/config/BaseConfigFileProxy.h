#pragma once

#include "core/Json.h"
#include "runtime/Expected.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QSaveFile;

namespace kelto {

enum class ConfigFolder { User, Installed };
// When a change is written: at once, or coalesced with the writes that follow
// within the store's gap (for a value a dragged slider sets).
enum class ConfigSave { now, coalesced };
// Whether a user file is created empty when its store is made.
enum class CreateWhenMissing { Yes, No };

// A user file larger than this is not read (it is treated as unreadable).
inline constexpr qint64 kMaxUserFileBytes = 16 * 1024 * 1024;

// One JSON file and its decoded top-level object. The first read happens when
// the store is made, so nothing can save over content it has not seen. Every
// save rewrites the whole file atomically. A file that cannot be read or
// decoded is logged, the previous map kept and a UserFileNotice raised; when
// the store first writes over such a file, it keeps it as "<name>.damaged"
// (replacing an older one) once the new file is on the disk, so the user's
// bytes are never lost. A failed write raises a notice too, and the next
// write that succeeds withdraws it. Use a store only on the thread that made
// it.
class BaseConfigFileProxy {
public:
    BaseConfigFileProxy(ThreadContext& context, const QString& fileName, ConfigFolder folder,
                        CreateWhenMissing create = CreateWhenMissing::Yes);
    BaseConfigFileProxy(const BaseConfigFileProxy&) = delete;
    BaseConfigFileProxy& operator=(const BaseConfigFileProxy&) = delete;
    // Writes a coalesced save that is still waiting.
    virtual ~BaseConfigFileProxy();

    const QString& path() const { return m_path; }
    ConfigFolder folder() const { return m_folder; }

    // The writable map counts as changed (see mapGeneration).
    Json& configMap() {
        ++m_mapGeneration;
        return m_configMap;
    }
    const Json& configMap() const { return m_configMap; }
    // Changes with every read that replaced the map and every writable use
    // of it: what a store parsed from the map holds while it stays the same.
    std::uint64_t mapGeneration() const { return m_mapGeneration; }

    // Reads the file again: a missing or empty file gives an empty map, an
    // unreadable or undecodable one (or a user file above kMaxUserFileBytes)
    // is logged and leaves the map as it was.
    const Json& readConfig();
    // Reads only when the file's size or modification time differ from the
    // last read or write of this store; true when it read. For the workers'
    // stores, which look at their files many times a second.
    bool readConfigIfChanged();

    // configMap := map, then the file is rewritten. A failed write is logged;
    // the map keeps the new content. When the last read could not use the
    // file, it is kept aside as the new one replaces it; when that fails
    // nothing is written and the file stays where it was.
    void saveConfig(Json map);
    void saveConfig();
    // The last saveConfig wrote nothing (its write failed, or the unreadable
    // file could not be moved aside).
    bool lastSaveFailed() const { return m_lastSaveFailed; }

    // For values that change many times a second (a dragged slider): the map
    // holds the change at once; the file is written now when the last write
    // is kCoalescedSaveGapMs old, else once when that time has come.
    void saveConfigCoalesced();
    // Writes a waiting coalesced save now (the end of a drag, the exit).
    void flushPendingSave();
    bool hasPendingSave() const { return m_pendingSave.isActive(); }
    static constexpr int kCoalescedSaveGapMs = 200;

    // Test seam: runs just before the atomic write commits.
    void setBeforeCommitHook(std::function<void(QSaveFile&)> hook) {
        m_beforeCommit = std::move(hook);
    }

protected:
    ThreadContext& context() { return m_context; }
    // The file as last read decoded, but some of its records were left out:
    // it goes aside before the first write, as an unreadable one does.
    void keepReadFileAsideBeforeWriting();
    // Counts the reads that replaced the map.
    std::uint64_t readCount() const { return m_readCount; }

private:
    // Atomic writes replace the file, so its inode changes with every save.
    struct FileStamp {
        bool exists = false;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedNs = 0;
        bool operator==(const FileStamp&) const = default;
    };
    FileStamp currentStamp() const;
    // Gives the file the last read could not use its ".damaged" name, just
    // before the new file replaces it. isMovedAside: it is no longer under
    // its own name, and goes back there when the write fails.
    Expected<void> keepUnreadableFileAside(bool& isMovedAside);
    void putBackUnreadableFile();
    // Tells the user once that the file could not be read, in whole or in
    // part, as soon as a read finds it.
    void raiseDamageNotice();

    ThreadContext& m_context;
    QString m_path;
    ConfigFolder m_folder;
    Json m_configMap = Json::object();
    FileStamp m_lastStamp;
    // The file as m_lastStamp saw it was there but could not be used, or
    // only in part.
    bool m_isUnreadableOnDisk = false;
    bool m_isPartlyRead = false;
    std::uint64_t m_readCount = 0;
    std::uint64_t m_mapGeneration = 0;
    std::function<void(QSaveFile&)> m_beforeCommit;
    std::int64_t m_lastWriteMs = 0;
    bool m_hasWritten = false;
    bool m_lastSaveFailed = false;
    ScopedTimer m_pendingSave;  // bound to no object: this store cancels it
};

// "}}}" at the very end becomes "}": files cut by an old writer were left
// with extra closing braces.
QByteArray repairTrailingBraces(const QByteArray& text);

// The whole decode path of a configuration file, without the store; a file
// above maxBytes (when given) is not read.
Expected<Json> readJsonFile(const QString& path, std::optional<qint64> maxBytes = std::nullopt);

// Where a store keeps a file it could not read: "<path>.damaged".
QString damagedFilePath(const QString& path);

}  // namespace kelto

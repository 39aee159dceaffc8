#pragma once

#include <QString>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace kelto {

// Something the user should hear about one of their files.
struct UserFileNotice {
    enum class Kind {
        keptAside,        // unreadable: moved to keptAsPath before it was written anew
        partlyKeptAside,  // some records unreadable: the file as it was moved to keptAsPath
        writeFailed,      // a save did not reach the disk
    };
    Kind kind = Kind::keptAside;
    QString path;
    QString keptAsPath;  // keptAside and partlyKeptAside only
    bool operator==(const UserFileNotice&) const = default;
};

// The notices of one thread's stores (a per-thread service): each kind of
// notice is raised once per file and run (until it is withdrawn), and waits
// until the main page takes it to tell the user.
class UserFileNotices {
public:
    void raise(UserFileNotice notice);
    // A later event made the notice of that kind and file untrue (a save
    // that worked after one that failed): it is no longer pending nor
    // current, and a new raise tells it again.
    void withdraw(UserFileNotice::Kind kind, const QString& path);
    // Raised and not withdrawn since.
    bool isCurrent(const UserFileNotice& notice) const {
        return m_raised.contains({static_cast<int>(notice.kind), notice.path});
    }

    // The notices raised since the last call, oldest first.
    std::vector<UserFileNotice> takePending() { return std::exchange(m_pending, {}); }
    bool hasPending() const { return !m_pending.empty(); }

    // Called after each new or withdrawn notice (one listener: the main
    // page).
    void setListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    std::set<std::pair<int, QString>> m_raised;
    std::vector<UserFileNotice> m_pending;
    std::function<void()> m_listener;
};

}  // namespace kelto

/*
 * Keeps a set of raised kind-and-path pairs beside a queue of untaken notices, and calls the
 * listener only when the set changes.
 */
#include "core/UserFileNotices.h"

#include <algorithm>

namespace kelto {

void UserFileNotices::raise(UserFileNotice notice) {
    // keptAsPath is not in the key, so a repeat that differs only there is dropped.
    if (!m_raised.emplace(static_cast<int>(notice.kind), notice.path).second) {
        return;
    }
    m_pending.push_back(std::move(notice));
    if (m_listener) {
        m_listener();
    }
}

void UserFileNotices::withdraw(UserFileNotice::Kind kind, const QString& path) {
    if (m_raised.erase({static_cast<int>(kind), path}) == 0) {
        return;
    }
    std::erase_if(m_pending, [&](const UserFileNotice& notice) {
        return notice.kind == kind && notice.path == path;
    });
    if (m_listener) {
        m_listener();
    }
}

}  // namespace kelto

#include "core/UserFileNotices.h"

namespace kelto {

void UserFileNotices::raise(UserFileNotice notice) {
    if (!m_raised.emplace(static_cast<int>(notice.kind), notice.path).second) {
        return;
    }
    m_pending.push_back(std::move(notice));
    if (m_listener) {
        m_listener();
    }
}

}  // namespace kelto

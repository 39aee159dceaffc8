#pragma once

#include "core/config/BaseConfigFileProxy.h"

#include <string_view>

namespace kelto {

// config.json in the user folder: one flat object of preference keys (see
// ConfigReadWrite). Keys no accessor knows are kept and written back. Made
// first of the start-up stores, right after the first-run copy.
class MainConfigFileProxy : public BaseConfigFileProxy {
public:
    explicit MainConfigFileProxy(ThreadContext& context);

    // The value under key, nullptr when the map has no such key.
    const Json* getValue(std::string_view key) const;
    // map[key] := value, then the whole file is written (now, or coalesced);
    // nothing when the map holds that value already.
    void setValue(std::string_view key, Json value, ConfigSave save = ConfigSave::now);

    // The user folder as it was when the store was made.
    const QString& userFolderPath() const { return m_userFolderPath; }

private:
    QString m_userFolderPath;
};

}  // namespace kelto

#include "core/config/MainConfigFileProxy.h"

#include "core/AppConfig.h"

#include <utility>

namespace kelto {

MainConfigFileProxy::MainConfigFileProxy(ThreadContext& context)
    : BaseConfigFileProxy(context, QStringLiteral("config.json"), ConfigFolder::User,
                          CreateWhenMissing::No),
      m_userFolderPath(context.service<AppConfig>().userFolderPath()) {}

const Json* MainConfigFileProxy::getValue(std::string_view key) const {
    const Json& map = configMap();
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

void MainConfigFileProxy::setValue(std::string_view key, Json value, ConfigSave save) {
    // The pages set their values again as they start: the same value leaves
    // the user's file as it is.
    // (50 and 50.0 compare equal but are written differently.)
    if (const Json* stored = getValue(key); stored != nullptr && *stored == value &&
                                            stored->is_number_float() == value.is_number_float()) {
        return;
    }
    configMap()[std::string(key)] = std::move(value);
    if (save == ConfigSave::coalesced) {
        saveConfigCoalesced();
    } else {
        saveConfig();
    }
}

}  // namespace kelto

#include "modes/ColorController.h"

#include "core/ErrorLogHandler.h"

namespace kelto {

// The installed store first, then the user's, as start-up makes them.
ColorController::ColorController(ThreadContext& context)
    : m_defaultStore(context.service<DefaultColorConfigFileProxy>()),
      m_userStore(context.service<UserColorConfigFileProxy>()) {}

Expected<void> ColorController::reloadColorConfigs() {
    Expected<std::vector<ColorModeModel>> list = m_userStore.getColorConfigList();
    if (!list) {
        reportError(list.error().message);
        return list.error();
    }
    m_colorModeModelList = std::move(list).value();
    return {};
}

}  // namespace kelto

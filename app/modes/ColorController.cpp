/*
 * Loads the saved colour configurations and the AutoSave record from their stores. The two differ
 * on failure: reloadColorConfigs keeps the old list and returns the error, while
 * loadAutoSaveColorModel logs it and still returns a usable record.
 */
#include "modes/ColorController.h"

#include "core/ErrorLogHandler.h"
#include "core/ProductCatalogue.h"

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
    // Pointers and references to entries of the old list are invalid from here on.
    m_colorModeModelList = std::move(list).value();
    return {};
}

ColorModeModel freshAutoSaveColorModel() {
    ColorModeModel model;
    model.id = ColorModeModel::kAutoSaveId;
    model.name = QStringLiteral("AutoSave");
    for (const LightArea area : kStripOrder) {
        model.lightList(area).assign(static_cast<std::size_t>(kAreaCellCaps.of(area)),
                                     kDefaultColor);
    }
    return model;
}

ColorModeModel loadAutoSaveColorModel(DefaultColorConfigFileProxy& store) {
    Expected<ColorModeModel> autoSave = store.getAutoSaveColorModel();
    if (autoSave) {
        return std::move(autoSave).value();
    }
    // The fresh record is not written to the store here, so the next call logs the error again if
    // the store is unchanged.
    reportError(autoSave.error().message + QStringLiteral("; a fresh AutoSave record is used"));
    return freshAutoSaveColorModel();
}

}  // namespace kelto

#pragma once

#include "core/BaseController.h"
#include "core/config/ColorConfigStores.h"
#include "model/ColorModeModel.h"
#include "runtime/Expected.h"
#include "runtime/ThreadContext.h"

#include <vector>

namespace kelto {

// The colour mode's controller: the saved colour configurations that the
// colour pages work on. Made once per thread (the main thread's lives for the
// run); making it makes sure both colorConfig.json stores exist.
class ColorController : public BaseController {
public:
    explicit ColorController(ThreadContext& context);

    // The configurations in user-file order, empty until the first reload.
    // They are copies of the store's records: a page that changes one saves
    // it through the store.
    std::vector<ColorModeModel>& colorModeModelList() { return m_colorModeModelList; }
    const std::vector<ColorModeModel>& colorModeModelList() const { return m_colorModeModelList; }

    // Replaces the list with the user file's configurations. A file that does
    // not parse is logged and the list kept as it was.
    Expected<void> reloadColorConfigs();

    UserColorConfigFileProxy& userStore() { return m_userStore; }
    DefaultColorConfigFileProxy& defaultStore() { return m_defaultStore; }

private:
    DefaultColorConfigFileProxy& m_defaultStore;
    UserColorConfigFileProxy& m_userStore;
    std::vector<ColorModeModel> m_colorModeModelList;
};

// A new AutoSave record (id 0, "AutoSave") whose six lists hold the default
// blue once per colour cell an area can have, and nothing else.
ColorModeModel freshAutoSaveColorModel();
// The store's AutoSave record, parsed anew; when the store holds none (or
// does not parse), the error is logged and a fresh record stands in.
ColorModeModel loadAutoSaveColorModel(DefaultColorConfigFileProxy& store);

inline ColorController& colorController(ThreadContext& context) {
    return context.service<ColorController>();
}

}  // namespace kelto

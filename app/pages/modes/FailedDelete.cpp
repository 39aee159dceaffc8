/*
 * Rereads the store's file first, then has the page report the error against that file's path.
 */
#include "pages/modes/FailedDelete.h"

#include "core/config/BaseConfigFileProxy.h"
#include "ui/base/BasePageState.h"

namespace kelto {

void keepRecordOfFailedDelete(BasePageState& page, BaseConfigFileProxy& store, const Error& error) {
    store.readConfig();
    page.reportFailedSave(error, store.path());
}

}  // namespace kelto

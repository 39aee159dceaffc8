#pragma once

#include "runtime/Expected.h"

namespace kelto {

class BaseConfigFileProxy;
class BasePageState;

// A delete the user asked for whose write did not reach the disk. The store
// has already dropped the record from its list; it reads its file back,
// which still holds the record, so the page shows it again and a second
// delete tries again. The page warns that the file was not written.
void keepRecordOfFailedDelete(BasePageState& page, BaseConfigFileProxy& store, const Error& error);

}  // namespace kelto

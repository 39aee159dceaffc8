#pragma once

#include "runtime/ThreadContext.h"

class QWidget;

namespace kelto {

// The tip shown when the program lies in a protected folder without
// administrator rights: what goes wrong, the ways out, and a restart with
// rights (a toast tells when that restart cannot be started).
QWidget* createInstallFolderPermissionDialog(ThreadContext& context);

// The check with this dialog, over context's window.
void checkInstallFolderPermission(ThreadContext& context, QWidget* pageContext);

}  // namespace kelto

#include "shell/AppRoot.h"

namespace kelto {

AppRoot::AppRoot(ThreadContext& context, NativeHost& host, QWidget* parent)
    : QWidget(parent), m_context(context), m_state(context, host) {
    setObjectName(QStringLiteral("AppRoot"));
}

}  // namespace kelto

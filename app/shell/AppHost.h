#pragma once

#include "platform/plugins/NativeHost.h"
#include "runtime/ThreadContext.h"

namespace kelto {

// The runner's host as the main thread sees it: set once by the library's
// entry point (tests set a fake); none in a program without a window.
class AppHost {
public:
    NativeHost* host = nullptr;
};

inline NativeHost* nativeHost(ThreadContext& context) {
    return context.service<AppHost>().host;
}

}  // namespace kelto

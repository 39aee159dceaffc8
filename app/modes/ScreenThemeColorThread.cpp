#include "modes/ScreenThemeColorThread.h"

namespace kelto {

ScreenThemeColorThread::ScreenThemeColorThread() : BaseThread(kThreadName) {
    setPeriodMs(kPeriodMs);
}

std::unique_ptr<BaseThread> ScreenThemeColorThread::clone() const {
    return std::make_unique<ScreenThemeColorThread>(*this);
}

}  // namespace kelto

#include "modes/ListenExeRunningThread.h"

namespace kelto {

ListenExeRunningThread::ListenExeRunningThread() : BaseThread(kThreadName) {
    setPeriodMs(kPeriodMs);
}

std::unique_ptr<BaseThread> ListenExeRunningThread::clone() const {
    return std::make_unique<ListenExeRunningThread>(*this);
}

}  // namespace kelto

#include "modes/KeyBoardMouseTaskThread.h"

namespace kelto {

KeyBoardMouseTaskThread::KeyBoardMouseTaskThread() : BaseThread(kThreadName) {
    setPeriodMs(kPeriodMs);
}

std::unique_ptr<BaseThread> KeyBoardMouseTaskThread::clone() const {
    return std::make_unique<KeyBoardMouseTaskThread>(*this);
}

}  // namespace kelto

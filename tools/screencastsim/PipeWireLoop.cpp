#include "PipeWireLoop.h"

#include <QSocketNotifier>

#include <pipewire/pipewire.h>

namespace kelto::screencastsim {

PipeWireLoop::PipeWireLoop(QObject* parent) : QObject(parent) {
    pw_init(nullptr, nullptr);
    m_loop = pw_loop_new(nullptr);
    // Entered for the loop's whole life: calls made from Qt's handlers then
    // count as made inside the loop, so invokes on it run at once, in order.
    pw_loop_enter(m_loop);
    m_notifier = std::make_unique<QSocketNotifier>(pw_loop_get_fd(m_loop), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this,
            [this] { pw_loop_iterate(m_loop, 0); });
}

PipeWireLoop::~PipeWireLoop() {
    m_notifier.reset();
    pw_loop_leave(m_loop);
    pw_loop_destroy(m_loop);
}

}  // namespace kelto::screencastsim

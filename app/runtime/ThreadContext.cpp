/*
 * Keeps the current context of each thread in a thread-local pointer: current() fills an empty one
 * with a lazily made default, while a ScopedThreadContext swaps it and later puts the old one
 * back, so scopes must nest. Services die with their context, the newest first.
 */
#include "runtime/ThreadContext.h"

#include "runtime/QtScheduler.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kelto {

namespace {

thread_local ThreadContext* t_current = nullptr;

ThreadContext*& installed() {
    return t_current;
}

ThreadContext& defaultContext() {
    thread_local std::unique_ptr<ThreadContext> context = std::make_unique<ThreadContext>();
    return *context;
}

}  // namespace

ThreadContext::ThreadContext()
    : ThreadContext(std::make_shared<QtScheduler>(), std::make_shared<SteadyClock>(),
                    std::make_shared<SystemWallClock>()) {}

ThreadContext::ThreadContext(std::shared_ptr<Scheduler> scheduler,
                             std::shared_ptr<MonotonicClock> clock,
                             std::shared_ptr<WallClock> wallClock)
    : m_scheduler(std::move(scheduler)),
      m_clock(std::move(clock)),
      m_wallClock(std::move(wallClock)) {}

ThreadContext::~ThreadContext() {
    // Popped one by one because a vector's own destruction promises no order, and a service may
    // use older ones until its end.
    while (!m_services.empty()) {
        m_services.pop_back();
    }
    // Otherwise current() would go on returning a destroyed context.
    if (installed() == this) {
        installed() = nullptr;
    }
}

ThreadContext& ThreadContext::current() {
    if (installed() == nullptr) {
        installed() = &defaultContext();
    }
    return *installed();
}

void ThreadContext::throwMissingService(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns malloc'ed memory, hence free; when it fails, the raw type name goes
    // into the message.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    throw std::logic_error("no " + name + " is installed on this thread");
}

bool ThreadContext::hasCurrent() {
    return installed() != nullptr;
}

ScopedThreadContext::ScopedThreadContext(ThreadContext& context) : m_previous(installed()) {
    installed() = &context;
}

ScopedThreadContext::~ScopedThreadContext() {
    // Null again if nothing was installed before, so hasCurrent() is false once more.
    installed() = m_previous;
}

}  // namespace kelto

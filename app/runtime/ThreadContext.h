#pragma once

#include "runtime/Clock.h"
#include "runtime/Scheduler.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace kelto {

// What one thread owns: its time sources and its lazily created services (the
// per-thread singletons: stores, error hook, time gate, selection state, ...).
// Each thread has its own; nothing in it is shared with another thread.
// Services are created on first use with (ThreadContext&) when they take it,
// else default-constructed, and destroyed in reverse order of creation.
// Platform services have no default: the thread's start-up names how each is
// made (`provide`: the program's Linux ones) or puts one in (`setService`: a
// test's fake), and `require` makes it on first use or finds it.
class ThreadContext {
public:
    ThreadContext();  // production: QTimer scheduler, steady clock, system wall clock
    ThreadContext(std::shared_ptr<Scheduler> scheduler, std::shared_ptr<MonotonicClock> clock,
                  std::shared_ptr<WallClock> wallClock);
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;
    ~ThreadContext();

    // The context installed on the calling thread; a production one is made on
    // first use when none was installed.
    static ThreadContext& current();
    static bool hasCurrent();

    Scheduler& scheduler() { return *m_scheduler; }
    const MonotonicClock& clock() const { return *m_clock; }
    const WallClock& wallClock() const { return *m_wallClock; }

    template <class T>
    T& service() {
        if (T* existing = findService<T>()) {
            return *existing;
        }
        std::unique_ptr<T> created;
        if constexpr (std::is_constructible_v<T, ThreadContext&>) {
            created = std::make_unique<T>(*this);
        } else {
            created = std::make_unique<T>();
        }
        return setService<T>(std::move(created));
    }

    template <class T>
    T* findService() {
        for (auto& slot : m_services) {
            if (slot.type == std::type_index(typeid(T))) {
                return static_cast<T*>(slot.holder->get());
            }
        }
        return nullptr;
    }

    // The service put in with setService, else the one `provide` makes (on
    // the first call); throws std::logic_error naming T when there is neither.
    template <class T>
    T& require() {
        if (T* existing = findService<T>()) {
            return *existing;
        }
        for (const Provider& provider : m_providers) {
            if (provider.type == std::type_index(typeid(T))) {
                const auto make = provider.make;  // it may provide more
                return setService<T>(std::unique_ptr<T>(static_cast<T*>(make(*this))));
            }
        }
        throwMissingService(typeid(T));
    }

    // How `require` makes T on this thread when no T was set: make is called
    // with this context and returns a std::unique_ptr to T (or to a class
    // derived from it). Replaces an earlier provider of T.
    template <class T, class Make>
    void provide(Make make) {
        ProviderFunction function = [make = std::move(make)](ThreadContext& context) -> void* {
            std::unique_ptr<T> made = make(context);
            return made.release();
        };
        for (Provider& provider : m_providers) {
            if (provider.type == std::type_index(typeid(T))) {
                provider.make = std::move(function);
                return;
            }
        }
        m_providers.push_back({std::type_index(typeid(T)), std::move(function)});
    }

    // Replaces (or installs) a service: tests use it to put in fakes.
    template <class T>
    T& setService(std::unique_ptr<T> service) {
        T* raw = service.get();
        for (auto& slot : m_services) {
            if (slot.type == std::type_index(typeid(T))) {
                slot.holder = std::make_unique<Holder<T>>(std::move(service));
                return *raw;
            }
        }
        m_services.push_back(
            {std::type_index(typeid(T)), std::make_unique<Holder<T>>(std::move(service))});
        return *raw;
    }

private:
    friend class ScopedThreadContext;

    [[noreturn]] static void throwMissingService(const std::type_info& type);

    struct HolderBase {
        virtual ~HolderBase() = default;
        virtual void* get() = 0;
    };
    template <class T>
    struct Holder final : HolderBase {
        explicit Holder(std::unique_ptr<T> p) : object(std::move(p)) {}
        void* get() override { return object.get(); }
        std::unique_ptr<T> object;
    };
    struct Slot {
        std::type_index type;
        std::unique_ptr<HolderBase> holder;
    };

    std::shared_ptr<Scheduler> m_scheduler;
    std::shared_ptr<MonotonicClock> m_clock;
    using ProviderFunction = std::function<void*(ThreadContext&)>;
    struct Provider {
        std::type_index type;
        ProviderFunction make;
    };

    std::shared_ptr<WallClock> m_wallClock;
    std::vector<Provider> m_providers;
    std::vector<Slot> m_services;
};

// Installs a context on the calling thread for its own lifetime and restores
// the previous one afterwards.
class ScopedThreadContext {
public:
    explicit ScopedThreadContext(ThreadContext& context);
    ScopedThreadContext(const ScopedThreadContext&) = delete;
    ScopedThreadContext& operator=(const ScopedThreadContext&) = delete;
    ~ScopedThreadContext();

private:
    ThreadContext* m_previous;
};

}  // namespace kelto

// The worker framework's cost on the device path: a colour message from the
// main thread to a worker and back, and how many messages one worker takes
// in per second.
#include "core/AppConfig.h"
#include "core/threads/ThreadManager.h"
#include "runtime/ThreadContext.h"
#include "runtime/VirtualScheduler.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

namespace kelto {
namespace {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// About the size of one product's colour message: six light areas of a
// 101-LED bar, the product identity and a copy of the selection state.
struct ColourMessage {
    QString bindProductId;
    std::array<std::vector<Rgb>, 6> areas;
    bool mustSend = false;
    double transitionRate = 0.5;
    QString selectedIdentity;
    bool isLinkage = false;
    std::vector<std::pair<QString, bool>> lightOn;
    std::int64_t sequence = 0;
};

ColourMessage makeColourMessage() {
    ColourMessage m;
    m.bindProductId = QStringLiteral("5-/dev/serial/by-id/usb-Kelto_Bar-if00-Kelto Bar");
    const std::array<int, 6> counts = {40, 20, 20, 10, 10, 1};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        m.areas[i].assign(static_cast<std::size_t>(counts[i]), Rgb{200, 120, 40});
    }
    m.selectedIdentity = m.bindProductId;
    m.lightOn = {{m.bindProductId, true}};
    return m;
}

struct Received {
    std::int64_t sequence = 0;
};

// Echoes every colour message back, or only a count of them.
class EchoThread final : public BaseThread {
public:
    explicit EchoThread(bool echoWhole)
        : BaseThread(QStringLiteral("EchoThread")), m_echoWhole(echoWhole) {}
    std::unique_ptr<BaseThread> clone() const override {
        return std::make_unique<EchoThread>(*this);
    }

protected:
    void onResume() override { sendToMain(Received{-1}); }
    void onMainMessage(const MessageValue& value) override {
        const auto* message = value.get<ColourMessage>();
        if (message == nullptr) {
            return;
        }
        if (m_echoWhole) {
            sendToMain(*message);
        } else if (message->sequence < 0) {
            sendToMain(Received{-message->sequence});
        }
    }

private:
    bool m_echoWhole;
};

// A main thread with a running, resumed echo worker.
class Harness {
public:
    explicit Harness(bool echoWhole)
        : m_scheduler(std::make_shared<VirtualScheduler>()),
          m_context(m_scheduler, m_scheduler, std::make_shared<SystemWallClock>()),
          m_scope(m_context) {
        AppPaths paths;
        paths.documentsDirectory = m_dir.path();
        m_context.service<AppConfig>().setPaths(paths);
        m_manager = std::make_unique<ThreadManager>(m_context);
        m_manager->registerThread(std::make_unique<EchoThread>(echoWhole));
        m_manager->addThreadListener(
            name(), std::make_shared<CallbackThreadListener>(
                        QStringLiteral("Bench"), nullptr, [this](const MessageValue& message) {
                            if (const auto* m = message.get<ColourMessage>()) {
                                m_last = m->sequence;
                            } else if (const auto* r = message.get<Received>()) {
                                m_last = r->sequence;
                            }
                        }));
        while (!m_manager->findHandle(name())->hasWorkerPort()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        m_manager->startThread(name());
        m_scheduler->advance(kStartThreadDelayMs);
        waitFor(-1);
    }

    static QString name() { return QStringLiteral("EchoThread"); }
    ThreadManager& manager() { return *m_manager; }

    void waitFor(std::int64_t sequence) {
        while (m_last != sequence) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<VirtualScheduler> m_scheduler;
    ThreadContext m_context;
    ScopedThreadContext m_scope;
    std::unique_ptr<ThreadManager> m_manager;
    std::int64_t m_last = 0;
};

void BM_ColourMessageRoundTrip(benchmark::State& state) {
    Harness harness(true);
    ColourMessage message = makeColourMessage();
    std::vector<double> roundTripsUs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ++message.sequence;
        harness.manager().sendToThread(Harness::name(), message);
        harness.waitFor(message.sequence);
        roundTripsUs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // The median of single round trips: a busy machine's outliers move the
    // mean, not this.
    if (!roundTripsUs.empty()) {
        auto middle = roundTripsUs.begin() + static_cast<std::ptrdiff_t>(roundTripsUs.size() / 2);
        std::nth_element(roundTripsUs.begin(), middle, roundTripsUs.end());
        state.counters["median_us"] = *middle;
    }
}
BENCHMARK(BM_ColourMessageRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A burst of colour messages handled by one worker, acknowledged once.
void BM_WorkerMessageThroughput(benchmark::State& state) {
    const auto burst = static_cast<std::int64_t>(state.range(0));
    Harness harness(false);
    ColourMessage message = makeColourMessage();
    std::int64_t round = 0;
    for (auto _ : state) {
        ++round;
        for (std::int64_t i = 1; i < burst; ++i) {
            message.sequence = i;
            harness.manager().sendToThread(Harness::name(), message);
        }
        message.sequence = -round;  // the last of the burst asks for the answer
        harness.manager().sendToThread(Harness::name(), message);
        harness.waitFor(round);
    }
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_WorkerMessageThroughput)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelto

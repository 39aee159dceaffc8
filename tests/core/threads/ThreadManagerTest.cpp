// The worker framework on real threads. The main side's delays run on the
// test's virtual scheduler; the workers tick on their own QTimer schedulers.
// What a worker does is learnt only from the messages it sends back.
#include "core/threads/ThreadManager.h"
#include "core/threads/ThreadMessages.h"

#include "support/CapturedLog.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <stdexcept>

namespace kelto {
namespace {

// Upper limit for waits in real time. A wait returns as soon as its condition holds, so the full
// time passes only on failure.
constexpr int kWaitMs = 10000;

// Names the hook in which a probe worker throws; None lets all of them run through.
enum class Fault { None, OnResume, OnPause, OnMainMessage, OnTick, OnStop };

// Sent by a probe worker for every hook it runs.
struct HookEvent {
    QString thread;
    QString hook;
    // The number received by onMainMessage, -1 if the message was not an int, and 0 for the other
    // hooks.
    int value = 0;
};
struct ProbeRequest {
    // Returned in the report, so that an answer can be matched to its question.
    int id = 0;
};
// State of the worker, read on its own thread while it handles a ProbeRequest. The main side can
// thus check it without touching the worker's object.
struct ProbeReport {
    QString thread;
    int id = 0;
    bool isPause = false;
    bool isStarted = false;
    int ticks = 0;
    int pauseMessages = 0;
};

// Copies are made and destroyed on different threads, hence the atomics. Made counts copy
// constructions, ended counts destroyed objects that had entered run; the two agree once each
// worker has finished and freed its copy.
std::atomic<int> g_copiesMade{0};
std::atomic<int> g_copiesEnded{0};

// Worker under test. The registered object serves as the pattern, and the worker runs a clone of
// it. Everything it does is reported by message: hooks send a HookEvent, and a ProbeRequest is
// answered with a ProbeReport.
class ProbeThread final : public BaseThread {
public:
    explicit ProbeThread(const QString& name = QStringLiteral("ProbeThread"),
                         Fault fault = Fault::None)
        : BaseThread(name), m_fault(fault) {
        // A short period, so that tests waiting for ticks in real time finish quickly.
        setPeriodMs(10);
    }
    // Takes over the fault but not the counters or m_onWorker, which start afresh in each copy.
    ProbeThread(const ProbeThread& other) : BaseThread(other), m_fault(other.m_fault) {
        ++g_copiesMade;
    }
    ~ProbeThread() override {
        // An object that never entered run, such as the registered one, is left out of the count.
        if (m_onWorker) {
            ++g_copiesEnded;
        }
    }
    std::unique_ptr<BaseThread> clone() const override {
        return std::make_unique<ProbeThread>(*this);
    }

    // Worker side: answers a probe (every message is offered to every handler).
    void observe(const MessageValue& message) {
        if (const auto* control = message.get<ThreadControlMessage>()) {
            // Counts pause and resume messages alike, since both travel under this name and differ
            // only in their value. Comparing the count with the hooks shows which messages changed
            // nothing.
            m_pauseMessages += control->name == kPauseHandlerName ? 1 : 0;
        } else if (const auto* request = message.get<ProbeRequest>()) {
            sendToMain(ProbeReport{threadName(), request->id, isPause(), isStarted(), m_ticks,
                                   m_pauseMessages});
        }
    }

protected:
    void onInit() override { addHandler(std::make_unique<ProbeHandler>(this)); }
    void run(const SendPort& mainPort) override {
        // Set before the base class takes over, so that the destructor counts this object however
        // its run ends.
        m_onWorker = true;
        BaseThread::run(mainPort);
    }
    void onResume() override { hook(QStringLiteral("onResume"), Fault::OnResume); }
    void onPause() override { hook(QStringLiteral("onPause"), Fault::OnPause); }
    void onStop() override { hook(QStringLiteral("onStop"), Fault::OnStop); }
    void onMainMessage(const MessageValue& value) override {
        const int* number = value.get<int>();
        hook(QStringLiteral("onMainMessage"), Fault::OnMainMessage, number ? *number : -1);
    }
    void onTick() override {
        // Counted before the throw, so a worker that faults in each tick still shows progress. No
        // HookEvent is sent from here: one every 10 ms would swamp the hook lists that the tests
        // compare.
        ++m_ticks;
        if (m_fault == Fault::OnTick) {
            throw std::runtime_error("probe fault in onTick");
        }
    }

private:
    // Passes each message on to the probe it belongs to. Requests take this way rather than
    // onMainMessage, which is why a paused worker answers them too.
    class ProbeHandler final : public ThreadHandler {
    public:
        explicit ProbeHandler(BaseThread* thread)
            : ThreadHandler(QStringLiteral("probe"), thread) {}
        ProbeHandler(const ProbeHandler&) = default;
        void onMessage(const MessageValue& message) override {
            static_cast<ProbeThread*>(thread())->observe(message);
        }
        // Ties the copied handler to the copied thread; a plain copy would go on pointing at the
        // original.
        std::unique_ptr<ThreadHandler> cloneFor(BaseThread& thread) const override {
            return cloneAs<ProbeHandler>(thread);
        }
    };

    void hook(const QString& name, Fault fault, int value = 0) {
        // Sent before the throw, so the main side learns of the hook even when it fails.
        sendToMain(HookEvent{threadName(), name, value});
        if (m_fault == fault) {
            throw std::runtime_error("probe fault in " + name.toStdString());
        }
    }

    Fault m_fault;
    bool m_onWorker = false;
    int m_ticks = 0;
    int m_pauseMessages = 0;
};

const QString kProbe = QStringLiteral("ProbeThread");

// Runs a manager with real workers and records what they send. Two clocks are involved:
// env.scheduler().advance moves the virtual delays of the main side, while QTest::qWaitFor turns
// the real event loop through which ports and messages arrive. Neither moves the other, so a test
// can stop exactly before or after a delay.
class ThreadManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ErrorLogHandler().init();
        // The counters are global and would otherwise carry over from the test before.
        g_copiesMade = 0;
        g_copiesEnded = 0;
    }

    // Registers a probe and records its events and reports. For a name that is already registered
    // the new object is dropped and the existing handle returned, so this also serves to attach
    // the recorder to workers registered elsewhere.
    ThreadHandle& spawn(const QString& name = kProbe, Fault fault = Fault::None) {
        manager->registerThread(std::make_unique<ProbeThread>(name, fault));
        ThreadHandle& handle = *manager->findHandle(name);
        manager->addThreadListener(
            name, std::make_shared<CallbackThreadListener>(
                      QStringLiteral("Recorder"), nullptr, [this](const MessageValue& message) {
                          if (const auto* event = message.get<HookEvent>()) {
                              events.push_back(*event);
                          } else if (const auto* report = message.get<ProbeReport>()) {
                              reports.push_back(*report);
                          }
                      }));
        return handle;
    }

    // The worker's port reaches the handle through the main event loop, so the loop has to turn
    // before anything can be sent to the worker.
    ThreadHandle& spawnWithPort(const QString& name = kProbe, Fault fault = Fault::None) {
        ThreadHandle& handle = spawn(name, fault);
        EXPECT_TRUE(QTest::qWaitFor([&]() { return handle.hasWorkerPort(); }, kWaitMs));
        return handle;
    }

    // The worker's state once it has handled everything sent before.
    ProbeReport probe(const QString& name = kProbe) {
        const int id = ++m_lastProbe;
        // Messages are handled in the order sent, so once the answer is here the worker has dealt
        // with all earlier ones, and the events they caused have arrived as well.
        manager->findHandle(name)->sendToWorker(ProbeRequest{id});
        const auto answered = [&]() {
            // Each probe has a fresh id, so a late answer to an earlier probe cannot be taken for
            // this one.
            return !reports.empty() && reports.back().id == id && reports.back().thread == name;
        };
        EXPECT_TRUE(QTest::qWaitFor(answered, kWaitMs)) << "no answer from " << name.toStdString();
        // After a timeout the test has already failed; the default report merely lets it go on
        // without reading an empty list.
        return answered() ? reports.back() : ProbeReport{};
    }

    void resume(const QString& name = kProbe) {
        manager->startThread(name);
        // Virtual time, so nothing is waited for. The worker's port must already be there,
        // otherwise the start goes on retrying and the probe still finds the worker paused.
        env.scheduler().advance(kStartThreadDelayMs);
        EXPECT_FALSE(probe(name).isPause);
    }

    std::vector<QString> hooks(const QString& name = kProbe) const {
        std::vector<QString> names;
        for (const HookEvent& event : events) {
            if (event.thread == name) {
                names.push_back(event.hook);
            }
        }
        return names;
    }

    bool waitUntilEnded(const ThreadHandle& handle) {
        const bool ended =
            QTest::qWaitFor([&]() { return !handle.isWorkerThreadRunning(); }, kWaitMs);
        // The thread may have ended with its last messages still queued for the main loop, the
        // onStop event among them.
        QCoreApplication::processEvents();  // what the worker sent before it ended
        return ended;
    }

    // Declared before the manager, which is built from its context: members are destroyed in
    // reverse order, so the context outlives the manager.
    test::TestContext env;
    std::unique_ptr<ThreadManager> manager = std::make_unique<ThreadManager>(env.context());
    std::vector<HookEvent> events;
    std::vector<ProbeReport> reports;

private:
    int m_lastProbe = 0;
};

using Hooks = std::vector<QString>;

TEST_F(ThreadManagerTest, RegisteringTheSameNameTwiceSpawnsOneWorker) {
    manager->registerThread(std::make_unique<ProbeThread>());
    manager->registerThread(std::make_unique<ProbeThread>());
    EXPECT_EQ(manager->threadNames(), std::vector<QString>{kProbe});
    // The second object is discarded without being cloned, so no second worker comes into being.
    EXPECT_EQ(g_copiesMade.load(), 1);
    const ThreadHandle& handle = *manager->findHandle(kProbe);
    // Registering alone starts the thread but leaves it paused; it takes startThread to make it
    // work.
    EXPECT_TRUE(handle.thread().isStarted());
    EXPECT_TRUE(handle.thread().isPause());
    EXPECT_TRUE(QTest::qWaitFor([&]() { return handle.hasWorkerPort(); }, kWaitMs));
}

TEST_F(ThreadManagerTest, AMainSendBeforeThePortIsLostAndOneBeforeTheFirstResumeIsDropped) {
    ThreadHandle& handle = spawn();
    ASSERT_FALSE(handle.hasWorkerPort());  // the main loop has not run since the spawn
    // There is no port to send through yet and nothing is kept for later, so 1 never leaves the
    // main side.
    manager->sendToThread(kProbe, 1);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return handle.hasWorkerPort(); }, kWaitMs));
    manager->sendToThread(kProbe, 2);  // reaches the worker, which is paused
    resume();
    manager->sendToThread(kProbe, 3);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return hooks().size() == 2; }, kWaitMs));
    // Neither 1 nor 2 reached onMainMessage: the sole event after the resume carries 3.
    EXPECT_EQ(hooks(), (Hooks{QStringLiteral("onResume"), QStringLiteral("onMainMessage")}));
    EXPECT_EQ(events.back().value, 3);
    EXPECT_EQ(probe().pauseMessages, 1);
}

TEST_F(ThreadManagerTest, AStartWaits600msAndThenRetriesEvery10msUntilThePortIsThere) {
    ThreadHandle& handle = spawn();
    manager->startThread(kProbe);
    // Moves the virtual clock only. The main loop does not turn, so the start falls due while the
    // handle still lacks its port.
    env.scheduler().advance(600);  // the port has not been taken in yet
    ASSERT_FALSE(handle.hasWorkerPort());
    ASSERT_TRUE(QTest::qWaitFor([&]() { return handle.hasWorkerPort(); }, kWaitMs));
    EXPECT_TRUE(probe().isPause);
    // The first retry falls due 10 ms after the failed attempt, so 9 ms change nothing and the
    // next one resumes the worker.
    env.scheduler().advance(9);  // retried every 10 ms
    EXPECT_TRUE(probe().isPause);
    env.scheduler().advance(1);
    EXPECT_FALSE(probe().isPause);
    EXPECT_EQ(hooks(), Hooks{QStringLiteral("onResume")});
    EXPECT_EQ(env.scheduler().pendingCount(), 0U);

    // With the port there: two requests, two messages, one hook.
    manager->pauseThread(kProbe);
    manager->startThread(kProbe);
    manager->startThread(kProbe);
    env.scheduler().advance(599);
    ProbeReport report = probe();
    EXPECT_TRUE(report.isPause);
    // The resume from the first part and the pause just sent.
    EXPECT_EQ(report.pauseMessages, 2);
    env.scheduler().advance(1);
    report = probe();
    EXPECT_FALSE(report.isPause);
    // Both starts delivered their message, 2 + 2 = 4, but the second found the worker already
    // running and so called no further onResume.
    EXPECT_EQ(report.pauseMessages, 4);
    EXPECT_EQ(hooks(), (Hooks{QStringLiteral("onResume"), QStringLiteral("onPause"),
                              QStringLiteral("onResume")}));
}

TEST_F(ThreadManagerTest, APauseWithinTheStartDelayCancelsThePendingStart) {
    spawnWithPort();
    manager->startThread(kProbe);
    env.scheduler().advance(599);
    manager->pauseThread(kProbe);
    // Ten times the start delay, enough for a surviving start or one of its retries to show
    // itself.
    env.scheduler().advance(6000);
    EXPECT_TRUE(probe().isPause);
    EXPECT_TRUE(hooks().empty());  // pausing a paused worker calls no hook
    EXPECT_EQ(env.scheduler().pendingCount(), 0U);

    resume();  // a later start schedules anew
    EXPECT_EQ(hooks(), Hooks{QStringLiteral("onResume")});
}

TEST_F(ThreadManagerTest, KillFalseChangesNothingAndKillOnAPausedWorkerCallsOnlyOnStop) {
    ThreadHandle& handle = spawnWithPort();
    // A kill message acts on its value, not on its mere arrival: with false the worker stays
    // started and paused.
    handle.sendToWorker(ThreadControlMessage{kKillHandlerName, false});
    const ProbeReport report = probe();
    EXPECT_TRUE(report.isStarted);
    EXPECT_TRUE(report.isPause);
    EXPECT_TRUE(hooks().empty());

    manager->killAllThreads();
    ASSERT_TRUE(waitUntilEnded(handle));
    // A paused worker is stopped as it is, without an onResume or onPause on the way out.
    EXPECT_EQ(hooks(), Hooks{QStringLiteral("onStop")});
}

TEST_F(ThreadManagerTest, AKilledWorkerEnds150msLaterAndLaterMessagesAreLost) {
    ThreadHandle& handle = spawnWithPort();
    resume();
    manager->startThread(kProbe);  // waiting when the kill comes: cancelled
    // The worker waits out its 150 ms on a real timer, so real time is measured here and not the
    // virtual clock.
    QElapsedTimer sinceKill;
    sinceKill.start();
    manager->killAllThreads();
    manager->killAllThreads();                                            // onStop runs once
    handle.sendToWorker(ThreadControlMessage{kPauseHandlerName, false});  // must not resume it
    // After this wait the thread is gone, so the checks below concern a handle whose worker no
    // longer exists.
    ASSERT_TRUE(waitUntilEnded(handle));
    EXPECT_GE(sinceKill.elapsed(), 150);
    EXPECT_EQ(hooks(), (Hooks{QStringLiteral("onResume"), QStringLiteral("onStop")}));

    ASSERT_TRUE(handle.hasWorkerPort());  // the handle keeps its port, but nobody listens
    EXPECT_FALSE(handle.workerSendPort()->isOpen());
    EXPECT_FALSE(handle.sendToWorker(ProbeRequest{99}));
    manager->sendToThread(kProbe, 5);
    // Long enough for the cancelled start to show up again, had it survived the kill or begun to
    // retry.
    env.scheduler().advance(10 * kStartThreadDelayMs);
    EXPECT_EQ(env.scheduler().pendingCount(), 0U);
    // Ending a worker does not unregister it: name and handle stay.
    EXPECT_EQ(manager->threadNames(), std::vector<QString>{kProbe});
}

TEST_F(ThreadManagerTest, OfTwoListenersUnderOneNameOnlyTheSecondReceives) {
    spawnWithPort();
    resume();
    std::vector<QString> received;
    const auto listener = [&](const QString& name, const QString& tag) {
        // The typed listener is called for HookEvent messages alone. tag is captured by value
        // because the parameter it comes from is gone when the listener runs.
        return makeThreadListener<HookEvent>(name, nullptr, [&received, tag](const HookEvent& e) {
            if (e.hook == QStringLiteral("onMainMessage")) {
                received.push_back(tag);
            }
        });
    };
    manager->addThreadListener(kProbe, listener(QStringLiteral("L"), QStringLiteral("first")));
    manager->addThreadListener(kProbe, listener(QStringLiteral("Other"), QStringLiteral("other")));
    manager->addThreadListener(kProbe, listener(QStringLiteral("L"), QStringLiteral("second")));
    // The second "L" takes over the place of the first instead of moving to the end, so it is also
    // called before "Other".
    EXPECT_EQ(manager->findHandle(kProbe)->listenerNames(),
              (std::vector<QString>{QStringLiteral("Recorder"), QStringLiteral("L"),
                                    QStringLiteral("Other")}));
    manager->sendToThread(kProbe, 1);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return received.size() == 2; }, kWaitMs));
    EXPECT_EQ(received, (std::vector<QString>{QStringLiteral("second"), QStringLiteral("other")}));
}

TEST_F(ThreadManagerTest, AListenerThatThrowsIsLoggedOnTheMainThreadAndTheOthersStillReceive) {
    spawnWithPort();
    resume();
    manager->addThreadListener(
        kProbe, std::make_shared<CallbackThreadListener>(
                    QStringLiteral("Faulty"), nullptr,
                    [](const MessageValue&) { throw std::runtime_error("listener fault"); }));
    manager->sendToThread(kProbe, 1);
    // The recorder still gets its events, onResume and onMainMessage, although the faulty listener
    // throws on what it receives.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return hooks().size() == 2; }, kWaitMs));
    // Listeners run on the main thread, so the entry carries that name and not the worker's.
    EXPECT_TRUE(env.errorLog().contains("---listener fault----------\nThread-Main Thread->"));
}

TEST_F(ThreadManagerTest, AListenerOfADestroyedReceiverGetsNothing) {
    spawnWithPort();
    resume();
    int received = 0;
    auto receiver = std::make_unique<QObject>();
    manager->addThreadListener(
        kProbe, makeThreadListener<HookEvent>(QStringLiteral("Page"), receiver.get(),
                                              [&](const HookEvent&) { ++received; }));
    manager->sendToThread(kProbe, 1);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return received == 1; }, kWaitMs));
    // The listener is bound to this object and falls silent with it, although nobody removes it
    // from the handle.
    receiver.reset();
    manager->sendToThread(kProbe, 2);
    // The third hook event proves that message 2 went to the worker and back. Without this wait
    // the unchanged count could merely mean that nothing had arrived yet.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return hooks().size() == 3; }, kWaitMs));
    EXPECT_EQ(received, 1);
}

struct FaultCase {
    Fault fault;
    // Used in the expected log text and as the name of the test case, so it has to match the name
    // that the probe passes to hook().
    const char* hook;
};

class ThreadHookFaultTest : public ThreadManagerTest,
                            public ::testing::WithParamInterface<FaultCase> {};

// The entry carries the worker's hook name; the worker then goes on ticking
// and handling messages (a fault in onStop still ends the thread).
TEST_P(ThreadHookFaultTest, AFaultIsLoggedUnderTheWorkersNameAndTheWorkerGoesOn) {
    const FaultCase c = GetParam();
    ThreadHandle& handle = spawnWithPort(kProbe, c.fault);
    // Already brings out the faults in onResume and onTick, so the switch below has nothing to add
    // for them. The worker must count as resumed even when onResume throws.
    resume();
    switch (c.fault) {
        case Fault::OnMainMessage:
            manager->sendToThread(kProbe, 7);
            break;
        case Fault::OnPause:
            manager->pauseThread(kProbe);
            break;
        case Fault::OnStop:
            manager->killAllThreads();
            break;
        default:
            break;
    }
    // For onPause this gives "---probe fault in onPause----------", a line break and
    // "Thread-ProbeThread->".
    const QByteArray expected =
        QByteArray("---probe fault in ") + c.hook + "----------\nThread-" + kProbe.toUtf8() + "->";
    ASSERT_TRUE(QTest::qWaitFor([&]() { return env.errorLog().contains(expected); }, kWaitMs))
        << env.errorLog().toStdString();

    // Nothing more can be asked of a worker that has stopped; what matters is that the fault did
    // not keep its thread alive.
    if (c.fault == Fault::OnStop) {
        EXPECT_TRUE(waitUntilEnded(handle));
        return;
    }
    // This case has paused the worker in order to raise the fault, and a paused worker would not
    // tick.
    if (c.fault == Fault::OnPause) {
        resume();
    }
    const int ticks = probe().ticks;
    // Each turn of this wait sends a new probe, so the count is fresh every time.
    EXPECT_TRUE(QTest::qWaitFor([&]() { return probe().ticks > ticks; }, kWaitMs));
    // In the onMainMessage case this call throws again, but the event with the 8 is sent before
    // the throw.
    manager->sendToThread(kProbe, 8);
    EXPECT_TRUE(
        QTest::qWaitFor([&]() { return !events.empty() && events.back().value == 8; }, kWaitMs));
}

INSTANTIATE_TEST_SUITE_P(Hooks, ThreadHookFaultTest,
                         ::testing::Values(FaultCase{Fault::OnResume, "onResume"},
                                           FaultCase{Fault::OnPause, "onPause"},
                                           FaultCase{Fault::OnMainMessage, "onMainMessage"},
                                           FaultCase{Fault::OnTick, "onTick"},
                                           FaultCase{Fault::OnStop, "onStop"}),
                         [](const auto& param) { return std::string(param.param.hook); });

TEST_F(ThreadManagerTest, StartUpRegistersTheLineUpAndStartsItsStartUpWorkers500msLater) {
    const auto probeOf = [](const char* name) -> ThreadFactory {
        // The name is captured as a pointer, which holds because the callers pass string literals.
        return [name]() { return std::make_unique<ProbeThread>(QString::fromLatin1(name)); };
    };
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
    // The first list holds the factories in registration order, the second the names to start. Its
    // order C, A has no effect on threadNames().
    manager->startUpThreads(ThreadLineUp{{probeOf("A"), probeOf("B"), probeOf("C")}, {c, a}});
    EXPECT_EQ(manager->threadNames(), (std::vector<QString>{a, b, c}));
    for (const QString& name : {a, b, c}) {
        spawnWithPort(name);  // already registered: only adds the recorder and waits
    }
    // The two delays follow each other: 500 ms until the starts are requested, then the 600 ms of
    // each start. At 1099 ms all are still paused, at 1100 ms A and C run, and B stays paused
    // because it is not in the second list.
    env.scheduler().advance(500 + 600 - 1);
    EXPECT_TRUE(probe(a).isPause);
    EXPECT_TRUE(probe(c).isPause);
    env.scheduler().advance(1);
    EXPECT_FALSE(probe(a).isPause);
    EXPECT_TRUE(probe(b).isPause);
    EXPECT_FALSE(probe(c).isPause);
}

TEST_F(ThreadManagerTest, AKillBeforeStartUpsDelayCancelsItsStarts) {
    manager->startUpThreads(
        ThreadLineUp{{[]() { return std::make_unique<ProbeThread>(); }}, {kProbe}});
    spawnWithPort();
    // The virtual clock has not moved since startUpThreads, so the 500 ms are still running when
    // the kill comes.
    manager->killAllThreads();
    env.scheduler().advance(10 * kStartThreadDelayMs);
    EXPECT_EQ(env.scheduler().pendingCount(), 0U);
    ASSERT_TRUE(waitUntilEnded(*manager->findHandle(kProbe)));
    EXPECT_EQ(hooks(), Hooks{QStringLiteral("onStop")});
}

// A typed handle needs only its class's registry name.
struct ProbeWorker {
    // Must equal the name under which the probes are registered, because a WorkerRef finds its
    // worker by this name.
    static inline const QString kThreadName = QStringLiteral("ProbeThread");
};

TEST_F(ThreadManagerTest, AWorkerRefMadeBeforeRegistrationReachesTheWorkerOnceItIsThere) {
    WorkerRef<ProbeWorker> worker = manager->worker<ProbeWorker>();
    // The ref exists but finds no worker, so these three calls are dropped rather than kept:
    // below, 1 never arrives and "Early" is missing from the listeners.
    worker.start();
    worker.send(1);
    worker.addListener(makeThreadListener<int>(QStringLiteral("Early"), nullptr, [](int) {}));
    EXPECT_EQ(env.scheduler().pendingCount(), 0U) << "nothing to start yet";

    const ThreadHandle& handle = spawnWithPort();
    // The same ref works now without being fetched again, since it looks the worker up when it is
    // used.
    worker.start();
    env.scheduler().advance(kStartThreadDelayMs);
    EXPECT_FALSE(probe().isPause);
    worker.send(4);
    worker.sendForTick(5);  // arrives by the worker's next tick
    ASSERT_TRUE(QTest::qWaitFor([&]() { return hooks().size() == 3; }, kWaitMs));
    EXPECT_EQ(hooks(), (Hooks{QStringLiteral("onResume"), QStringLiteral("onMainMessage"),
                              QStringLiteral("onMainMessage")}));
    // Index 0 is the onResume event. Both ways of sending end in onMainMessage, in the order of
    // the calls.
    EXPECT_EQ(events[1].value, 4);
    EXPECT_EQ(events[2].value, 5);

    worker.addListener(makeThreadListener<int>(QStringLiteral("Late"), nullptr, [](int) {}));
    EXPECT_EQ(handle.listenerNames(),
              (std::vector<QString>{QStringLiteral("Recorder"), QStringLiteral("Late")}));
    worker.removeListener(QStringLiteral("Late"));
    EXPECT_EQ(handle.listenerNames(), std::vector<QString>{QStringLiteral("Recorder")});
    worker.pause();
    EXPECT_TRUE(probe().isPause);
}

// A call through a WorkerRef before its worker is registered is a wiring
// mistake: it does nothing, and the first one says which worker was missing.
TEST_F(ThreadManagerTest, AWorkerRefUsedBeforeRegistrationIsLoggedOnceNamingTheWorker) {
    const test::CapturedLog log("kelto.threads");
    // Five calls through three separate refs, yet one warning: the note that it was given does not
    // live in the ref.
    manager->worker<ProbeWorker>().start();
    manager->worker<ProbeWorker>().send(1);
    WorkerRef<ProbeWorker> kept = manager->worker<ProbeWorker>();
    kept.addListener(makeThreadListener<int>(QStringLiteral("Early"), nullptr, [](int) {}));
    kept.pause();
    EXPECT_EQ(env.scheduler().pendingCount(), 0U);
    ASSERT_EQ(log.warnings().size(), 1) << log.warnings().join(u'\n').toStdString();
    EXPECT_TRUE(log.warnings().front().contains(QStringLiteral("ProbeThread")))
        << log.warnings().front().toStdString();

    spawnWithPort();
    kept.start();
    manager->worker<ProbeWorker>().send(2);
    EXPECT_EQ(log.warnings().size(), 1) << "a registered worker is no mistake";
}

TEST_F(ThreadManagerTest, RequestsForUnregisteredNamesDoNothing) {
    manager->startThread(QStringLiteral("Nobody"));
    manager->pauseThread(QStringLiteral("Nobody"));
    manager->sendToThread(QStringLiteral("Nobody"), 1);
    manager->addThreadListener(QStringLiteral("Nobody"),
                               makeThreadListener<int>(QStringLiteral("L"), nullptr, [](int) {}));
    // With no worker registered, killing all of them must be harmless too.
    manager->killAllThreads();
    EXPECT_EQ(env.scheduler().pendingCount(), 0U);
    EXPECT_TRUE(manager->threadNames().empty());
}

// No QThread::terminate: every worker, running, paused, killed or busy
// starting, finishes its loop and destroys its copy on its own thread, both
// through endAllThreads and when the manager goes with workers running.
TEST_F(ThreadManagerTest, EndingAllThreadsOrDestroyingTheManagerEndsEveryWorkerCleanly) {
    for (const bool throughEndAll : {true, false}) {
        SCOPED_TRACE(throughEndAll ? "endAllThreads" : "destructor");
        // Each round counts for itself, so the copies of the round before must not be included.
        g_copiesMade = 0;
        g_copiesEnded = 0;
        manager = std::make_unique<ThreadManager>(env.context());
        spawnWithPort(QStringLiteral("Running"));
        resume(QStringLiteral("Running"));
        spawnWithPort(QStringLiteral("Paused"));
        ThreadHandle& killed = spawnWithPort(QStringLiteral("Killed"));
        manager->killAllThreads();
        ASSERT_TRUE(waitUntilEnded(killed));
        // Registered after the kill and without waiting for its port, so the shutdown meets a
        // worker that is still starting.
        spawn(QStringLiteral("JustSpawned"));
        // One copy for each of the four names spawned in this round.
        ASSERT_EQ(g_copiesMade.load(), 4);
        if (throughEndAll) {
            manager->endAllThreads();
            // The handles stay registered after endAllThreads, so each can still be asked about
            // its thread.
            for (const QString& name : manager->threadNames()) {
                EXPECT_FALSE(manager->findHandle(name)->isWorkerThreadRunning());
            }
        } else {
            manager.reset();
        }
        // Read straight after the shutdown with no further wait: both ways must themselves wait
        // until each worker has left its loop and destroyed its copy.
        EXPECT_EQ(g_copiesEnded.load(), 4);
    }
}

}  // namespace
}  // namespace kelto

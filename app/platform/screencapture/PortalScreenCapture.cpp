#include "platform/screencapture/PortalScreenCapture.h"

#include "platform/screencapture/PipeWireScreenStream.h"
#include "platform/screencapture/ScreenCastPortal.h"
#include "platform/screencapture/ScreenSampler.h"

#include <QAtomicInteger>

#include <fcntl.h>

#include <vector>

namespace kelto {

namespace {

QDBusConnection connectPrivateSessionBus() {
    static QAtomicInteger<int> count = 0;
    return QDBusConnection::connectToBus(
        QDBusConnection::SessionBus,
        QStringLiteral("kelto-screen-cast-%1").arg(count.fetchAndAddRelaxed(1)));
}

ScreenCaptureProblem problemOf(ScreenCastPortal::Failure failure) {
    switch (failure) {
        case ScreenCastPortal::Failure::noBus:
            return ScreenCaptureProblem::noSessionBus;
        case ScreenCastPortal::Failure::noPortal:
            return ScreenCaptureProblem::noScreenSharing;
        case ScreenCastPortal::Failure::refused:
            return ScreenCaptureProblem::noPermission;
        case ScreenCastPortal::Failure::closed:
            return ScreenCaptureProblem::sharingEnded;
        case ScreenCastPortal::Failure::failed:
            break;
    }
    return ScreenCaptureProblem::sharingFailed;
}

}  // namespace

struct PortalScreenCapture::State {
    State(Scheduler& timers, PortalScreenCaptureOptions given)
        : scheduler(timers), options(std::move(given)), stream(options.clock) {}

    Scheduler& scheduler;
    PortalScreenCaptureOptions options;
    std::unique_ptr<ScreenCastPortal> portal;
    QDBusConnection bus{QString()};
    PipeWireScreenStream stream;
    bool isStreaming = false;
    bool isWanted = false;
    // The stream gave colours: its end is the desktop's, not a stream that
    // could never start.
    bool hasCaptured = false;
    // One ask by itself after the desktop ended a share, until the screen
    // modes begin again or the share it brought has lasted.
    bool mayAskAgain = true;
    bool isAskedAgain = false;
    ScopedTimer askAgainTimer;
    ScopedTimer steadyShareTimer;
    // The failure that stands until the screen modes begin again.
    ScreenCaptureState failure;
    // While a share that the desktop ended waits to be asked again.
    QString endedDetail;
    ScreenSampler sampler;
    std::vector<int> colours;

    bool hasFailed() const { return failure.problem != ScreenCaptureProblem::none; }
    bool hasRestoreToken() const {
        return options.loadRestoreToken && !options.loadRestoreToken().isEmpty();
    }

    void ask();
    void onShared(const ScreenCastPortal::SharedScreen& shared);
    void onFailed(ScreenCastPortal::Failure why, const QString& detail);
    void fail(ScreenCaptureProblem problem, const QString& detail);
    // The share ended without our asking: asked again once where that may
    // bring it back without a dialog, else a failure.
    void shareEnded(ScreenCaptureProblem problem, const QString& detail);
    // Ends the share and its stream; safe inside the portal's callbacks.
    void end();
    void disconnectBus();
};

void PortalScreenCapture::State::ask() {
    end();
    failure = {};
    endedDetail.clear();
    askAgainTimer.cancel();
    // Registered once a connection: the portal refuses a second time.
    const bool isNewBus = !bus.isConnected();
    if (isNewBus) {
        disconnectBus();
        bus = options.connectBus ? options.connectBus() : connectPrivateSessionBus();
    }
    portal = std::make_unique<ScreenCastPortal>(bus, isNewBus ? options.appId : QString());
    const QString token = options.loadRestoreToken ? options.loadRestoreToken() : QString();
    portal->start(
        token, [this](const ScreenCastPortal::SharedScreen& shared) { onShared(shared); },
        [this](ScreenCastPortal::Failure why, const QString& detail) { onFailed(why, detail); });
}

void PortalScreenCapture::State::onShared(const ScreenCastPortal::SharedScreen& shared) {
    // The portal took the token it was given: without a new one it is gone.
    if (options.saveRestoreToken) {
        options.saveRestoreToken(shared.restoreToken);
    }
    if (isAskedAgain) {
        isAskedAgain = false;
        steadyShareTimer.after(scheduler, kSteadyShareMs, nullptr, [this] { mayAskAgain = true; });
    }
    // The stream closes its own copy of the socket.
    const int fd = fcntl(shared.pipeWire.fileDescriptor(), F_DUPFD_CLOEXEC, 3);
    if (fd < 0) {
        fail(ScreenCaptureProblem::streamFailed,
             QStringLiteral("the desktop's PipeWire connection cannot be used"));
        return;
    }
    if (Expected<void> connected = stream.connect(fd, shared.nodeId); !connected) {
        fail(ScreenCaptureProblem::streamFailed, connected.error().message);
        return;
    }
    isStreaming = true;
    stream.setActive(isWanted);
}

void PortalScreenCapture::State::onFailed(ScreenCastPortal::Failure why, const QString& detail) {
    if (why == ScreenCastPortal::Failure::closed) {
        shareEnded(problemOf(why), detail);
    } else {
        fail(problemOf(why), detail);
    }
}

void PortalScreenCapture::State::fail(ScreenCaptureProblem problem, const QString& detail) {
    end();
    isAskedAgain = false;
    failure = {problem, screenCaptureNotAvailable(detail)};
}

void PortalScreenCapture::State::shareEnded(ScreenCaptureProblem problem, const QString& detail) {
    // Only a share asked with a token comes back without the user: a desktop
    // that kept no permission would show its dialog unasked.
    if (!isWanted || !mayAskAgain || !hasRestoreToken()) {
        fail(problem, detail);
        return;
    }
    end();
    mayAskAgain = false;
    isAskedAgain = true;
    endedDetail = detail;
    askAgainTimer.after(scheduler, kAskAgainDelayMs, nullptr, [this] { ask(); });
}

void PortalScreenCapture::State::end() {
    steadyShareTimer.cancel();
    hasCaptured = false;
    isStreaming = false;
    stream.disconnect();
    if (portal) {
        portal->close();
        // We may be inside one of its callbacks.
        portal.release()->deleteLater();
    }
    sampler.release();
    colours = {};
}

void PortalScreenCapture::State::disconnectBus() {
    if (!bus.name().isEmpty() && !options.connectBus) {
        QDBusConnection::disconnectFromBus(bus.name());
    }
    bus = QDBusConnection(QString());
}

PortalScreenCapture::PortalScreenCapture(Scheduler& scheduler, PortalScreenCaptureOptions options)
    : m_state(std::make_unique<State>(scheduler, std::move(options))) {}

PortalScreenCapture::~PortalScreenCapture() {
    // The portal ends what a peer that leaves the bus had asked for.
    m_state->end();
    m_state->disconnectBus();
}

Expected<void> PortalScreenCapture::open() {
    if (m_state->hasFailed()) {
        return Error{m_state->failure.detail};
    }
    return {};
}

int PortalScreenCapture::screenImageWidth() {
    return m_state->isStreaming ? m_state->stream.frameWidth() : 0;
}

int PortalScreenCapture::screenImageHeight() {
    return m_state->isStreaming ? m_state->stream.frameHeight() : 0;
}

std::span<const int> PortalScreenCapture::captureCellColors(float scaleRate,
                                                            std::span<const int> areas,
                                                            ScreenCapturePath /*path*/) {
    State& state = *m_state;
    if (!state.isStreaming) {
        return {};
    }
    const std::optional<ScreenImageView> frame = state.stream.newestFrame();
    if (!frame) {
        return {};
    }
    state.colours.resize(areas.size() / 4 * 3);
    if (!state.sampler.averageCells(*frame, scaleRate, areas, state.colours)) {
        return {};
    }
    return state.colours;
}

ScreenCaptureState PortalScreenCapture::state() {
    State& state = *m_state;
    if (state.isStreaming) {
        if (const std::optional<QString> why = state.stream.failure()) {
            // A stream that gave colours and stops was ended by the desktop
            // (or its PipeWire daemon); one that never did would fail again.
            if (state.hasCaptured) {
                state.shareEnded(ScreenCaptureProblem::streamFailed, *why);
            } else {
                state.fail(ScreenCaptureProblem::streamFailed, *why);
            }
        }
    }
    if (state.hasFailed()) {
        return state.failure;
    }
    if (!state.endedDetail.isEmpty()) {
        return {ScreenCaptureProblem::starting,
                state.endedDetail + QStringLiteral(", asking the desktop again")};
    }
    if (!state.isStreaming || !state.stream.newestFrame()) {
        // Frames that come but cannot be read are not a failure yet.
        return {
            ScreenCaptureProblem::starting,
            state.isStreaming ? state.stream.unreadableFrames().value_or(QString()) : QString()};
    }
    state.hasCaptured = true;
    return {};
}

void PortalScreenCapture::startCapturing() {
    State& state = *m_state;
    state.isWanted = true;
    // The screen modes begin: a new entry may be asked again by itself.
    state.mayAskAgain = true;
    state.isAskedAgain = false;
    if (state.isStreaming) {
        state.stream.setActive(true);
    } else if (state.portal == nullptr || !state.portal->isActive()) {
        state.ask();
    }
}

void PortalScreenCapture::pauseCapturing() {
    State& state = *m_state;
    state.isWanted = false;
    if (state.askAgainTimer.isActive()) {
        // Nobody needs the share any more; the next entry asks.
        state.askAgainTimer.cancel();
        state.endedDetail.clear();
        state.isAskedAgain = false;
    }
    if (state.isStreaming) {
        state.stream.setActive(false);
    }
}

void PortalScreenCapture::releaseImage() {
    m_state->askAgainTimer.cancel();
    m_state->endedDetail.clear();
    m_state->isAskedAgain = false;
    m_state->end();
    m_state->disconnectBus();
    m_state->failure = {};
}

}  // namespace kelto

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
        case ScreenCastPortal::Failure::noPortal:
            return ScreenCaptureProblem::noScreenSharing;
        case ScreenCastPortal::Failure::refused:
            return ScreenCaptureProblem::noPermission;
        case ScreenCastPortal::Failure::closed:
            return ScreenCaptureProblem::sharingEnded;
        case ScreenCastPortal::Failure::failed:
            break;
    }
    return ScreenCaptureProblem::streamFailed;
}

}  // namespace

struct PortalScreenCapture::State {
    explicit State(PortalScreenCaptureOptions options)
        : options(std::move(options)), stream(this->options.clock) {}

    PortalScreenCaptureOptions options;
    std::unique_ptr<ScreenCastPortal> portal;
    QDBusConnection bus{QString()};
    PipeWireScreenStream stream;
    bool isStreaming = false;
    bool isWanted = false;
    // The failure that stands until the screen modes begin again.
    ScreenCaptureState failure;
    ScreenSampler sampler;
    std::vector<int> colours;

    bool hasFailed() const { return failure.problem != ScreenCaptureProblem::none; }

    void ask();
    void onShared(const ScreenCastPortal::SharedScreen& shared);
    void onFailed(ScreenCastPortal::Failure why, const QString& detail);
    void fail(ScreenCaptureProblem problem, const QString& detail);
    // Ends the share and its stream; safe inside the portal's callbacks.
    void end();
    void disconnectBus();
};

void PortalScreenCapture::State::ask() {
    end();
    failure = {};
    if (!bus.isConnected()) {
        disconnectBus();
        bus = options.connectBus ? options.connectBus() : connectPrivateSessionBus();
    }
    portal = std::make_unique<ScreenCastPortal>(bus);
    const QString token = options.loadRestoreToken ? options.loadRestoreToken() : QString();
    portal->start(
        token, [this](const ScreenCastPortal::SharedScreen& shared) { onShared(shared); },
        [this](ScreenCastPortal::Failure why, const QString& detail) { onFailed(why, detail); });
}

void PortalScreenCapture::State::onShared(const ScreenCastPortal::SharedScreen& shared) {
    if (!shared.restoreToken.isEmpty() && options.saveRestoreToken) {
        options.saveRestoreToken(shared.restoreToken);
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
    fail(problemOf(why), detail);
}

void PortalScreenCapture::State::fail(ScreenCaptureProblem problem, const QString& detail) {
    end();
    failure = {problem, screenCaptureNotAvailable(detail)};
}

void PortalScreenCapture::State::end() {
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

PortalScreenCapture::PortalScreenCapture(PortalScreenCaptureOptions options)
    : m_state(std::make_unique<State>(std::move(options))) {}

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
            state.fail(ScreenCaptureProblem::streamFailed, *why);
        }
    }
    if (state.hasFailed()) {
        return state.failure;
    }
    if (!state.isStreaming || !state.stream.newestFrame()) {
        // Frames that come but cannot be read are not a failure yet.
        return {
            ScreenCaptureProblem::starting,
            state.isStreaming ? state.stream.unreadableFrames().value_or(QString()) : QString()};
    }
    return {};
}

void PortalScreenCapture::startCapturing() {
    State& state = *m_state;
    state.isWanted = true;
    if (state.isStreaming) {
        state.stream.setActive(true);
    } else if (state.portal == nullptr || !state.portal->isActive()) {
        state.ask();
    }
}

void PortalScreenCapture::pauseCapturing() {
    State& state = *m_state;
    state.isWanted = false;
    if (state.isStreaming) {
        state.stream.setActive(false);
    }
}

void PortalScreenCapture::releaseImage() {
    m_state->end();
    m_state->disconnectBus();
    m_state->failure = {};
}

}  // namespace kelto

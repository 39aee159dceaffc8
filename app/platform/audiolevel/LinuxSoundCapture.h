#pragma once

#include "platform/audiolevel/AudioLevelMeter.h"
#include "platform/audiolevel/SoundCapture.h"
#include "runtime/Pacing.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelto {

struct SoundCaptureOptions {
    // Empty: libpulse's default (PULSE_SERVER, then the session's server).
    QByteArray server;
    // The monitor of the default sink: what the system plays; the capture
    // follows a change of the default sink.
    QByteArray source = QByteArrayLiteral("@DEFAULT_MONITOR@");
    // How long a start waits for the server and the stream.
    int connectTimeoutMs = 3000;
};

// Records a PulseAudio source (PipeWire's pulse server serves too) as mono
// float at 48 kHz on libpulse's own thread, which keeps the newest block;
// a level is measured from that block when it is asked for.
class LinuxSoundCapture final : public SoundCapture {
public:
    static constexpr int kSampleRateHz = 48000;
    // A level's block covers the audio worker's whole tick: no sound falls
    // between two levels.
    static_assert(AudioLevelMeter::kBlockFrames * 1000 >= pacing::kWorkerTickMs * kSampleRateHz);
    // Reads in a row that find no new sound before the level reads silence:
    // a source that stops sending must not leave the last level standing.
    static constexpr int kStaleReads = 3;
    // A capture lost to the server (a restart, a crash) is opened again by
    // the level reads, at most this often; they read silence meanwhile.
    static constexpr int kReconnectIntervalMs = 1000;
    // A reconnect runs on the reading thread: it must not hold a tick long.
    static constexpr int kReconnectTimeoutMs = 500;

    explicit LinuxSoundCapture(SoundCaptureOptions options = {});
    LinuxSoundCapture(const LinuxSoundCapture&) = delete;
    LinuxSoundCapture& operator=(const LinuxSoundCapture&) = delete;
    ~LinuxSoundCapture() override;

    int startSoundCapture() override;
    void reStartSoundCapture() override;
    void stopSoundCapture() override;
    void killSoundCapture() override;
    int getSoundFftValue() override;
    bool hasSoundServer() const override { return m_hasSoundServer; }

private:
    struct Pulse;

    // Lock not held.
    void reconnectWhenDue();

    SoundCaptureOptions m_options;
    std::unique_ptr<Pulse> m_pulse;
    AudioLevelMeter m_meter;
    std::vector<float> m_block;  // the newest samples, oldest first
    std::uint64_t m_framesSeen = 0;
    int m_staleReads = 0;
    bool m_capturing = false;
    bool m_hasSoundServer = true;  // set by the latest open or read
    std::optional<std::chrono::steady_clock::time_point> m_lastReconnect;
};

}  // namespace kelto

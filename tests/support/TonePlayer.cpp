/*
 * Computes a whole sine tone up front and pipes it to a pacat process, one tone at a time per
 * player.
 */
#include "support/TonePlayer.h"

#include <QByteArray>

#include <cmath>
#include <cstring>
#include <numbers>

namespace kelto::test {

namespace {
// Has to agree with the --rate argument in play, or pitch and duration shift.
constexpr int kRateHz = 48000;
}

bool TonePlayer::play(double amplitude, double hz, double seconds, const QString& sink) {
    stop();
    QStringList arguments{
        QStringLiteral("--playback"),         QStringLiteral("--raw"),
        QStringLiteral("--format=float32le"), QStringLiteral("--rate=48000"),
        QStringLiteral("--channels=1"),       QStringLiteral("--latency-msec=100")};
    if (!sink.isEmpty()) {
        arguments << QStringLiteral("--device=") + sink;
    }
    m_process.start(QStringLiteral("pacat"), arguments);
    if (!m_process.waitForStarted(5000)) {
        return false;
    }
    // One second makes 48000 frames of 4 bytes, 192000 bytes in all.
    const auto frames = static_cast<int>(seconds * kRateHz);
    QByteArray bytes(frames * static_cast<int>(sizeof(float)), Qt::Uninitialized);
    for (int n = 0; n < frames; ++n) {
        const auto sample =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * n / kRateHz));
        std::memcpy(bytes.data() + n * sizeof(float), &sample, sizeof(float));
    }
    m_process.write(bytes);
    // The channel closes only after the buffered samples are written; pacat then sees the end of
    // its input and can finish by itself.
    m_process.closeWriteChannel();
    return true;
}

void TonePlayer::stop() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

}  // namespace kelto::test

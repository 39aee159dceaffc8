#pragma once

#include <QProcess>
#include <QString>

namespace kelto::test {

// Plays a sine into the default sink of the audio test host (pacat, raw
// mono float at 48 kHz) until it ends, is stopped or is destroyed.
class TonePlayer {
public:
    TonePlayer() = default;
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;
    ~TonePlayer() { stop(); }

    // amplitude: full scale 1.0; sink: empty for the default one. False when
    // pacat did not start.
    bool play(double amplitude, double hz, double seconds, const QString& sink = {});
    void stop();

private:
    QProcess m_process;
};

}  // namespace kelto::test

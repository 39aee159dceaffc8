#pragma once

#include "platform/audiolevel/SoundCapture.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <stdexcept>

namespace kelto {

// For tests: answers what it is told and records every call by name.
class FakeSoundCapture final : public SoundCapture {
public:
    int startSoundCapture() override {
        record(QStringLiteral("start"));
        return takeFirst(startResults, kSoundCaptureStarted);
    }
    void reStartSoundCapture() override { record(QStringLiteral("restart")); }
    void stopSoundCapture() override { record(QStringLiteral("stop")); }
    void killSoundCapture() override { record(QStringLiteral("kill")); }
    int getSoundFftValue() override {
        record(QStringLiteral("level"));
        return takeFirst(levels, level);
    }
    bool hasSoundServer() const override { return soundServer; }

    // Calls of the names that are not "level", in order.
    QStringList controlCalls() const {
        QStringList control = calls;
        control.removeAll(QStringLiteral("level"));
        return control;
    }

    std::deque<int> startResults;  // then kSoundCaptureStarted
    std::deque<int> levels;        // then `level`
    int level = 0;
    bool soundServer = true;
    // Every call throws, as a library that cannot be loaded.
    bool failing = false;
    QStringList calls;

private:
    static int takeFirst(std::deque<int>& queue, int otherwise) {
        if (queue.empty()) {
            return otherwise;
        }
        const int first = queue.front();
        queue.pop_front();
        return first;
    }
    void record(const QString& name) {
        calls.append(name);
        if (failing) {
            throw std::runtime_error("sound capture library not available");
        }
    }
};

}  // namespace kelto

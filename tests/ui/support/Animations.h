#pragma once

#include <QAbstractAnimation>
#include <QObject>

namespace kelto::test {

// Runs every animation under root to its end at once: the widgets' timelines
// are checked at their end states, never by waiting for the clock.
inline void finishAnimations(QObject& root) {
    for (int round = 0; round < 8; ++round) {
        bool ran = false;
        for (QAbstractAnimation* a : root.findChildren<QAbstractAnimation*>()) {
            if (a->state() == QAbstractAnimation::Running) {
                a->setCurrentTime(a->totalDuration());
                ran = true;
            }
        }
        if (!ran) {
            return;
        }
    }
}

}  // namespace kelto::test

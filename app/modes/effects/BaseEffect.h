#pragma once

#include "core/EffectFrameListener.h"
#include "model/AreaColorModel.h"
#include "model/RunningEffect.h"
#include "modes/templates/BaseColorTemplate.h"
#include "modes/templates/BaseLightEffectTemplate.h"
#include "modes/templates/EffectSegmentCounts.h"
#include "modes/templates/TemplateFrame.h"
#include "runtime/Lifetime.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelto {

// One stored effect (a scene, a music effect or a game key's effect) running
// for one product or the linked group on a periodic timer of the main thread.
// Each tick draws a frame with the two templates, cuts it into the product's
// six areas and hands it to the effect's listener. The templates and the
// colour list are shared with the copies that copyFrom makes for the members
// of a linked group; the timer is each effect's own.
class BaseEffect : public RunningEffect {
public:
    static constexpr int defaultIntervalTime =
        EffectSegmentCounts::baseInterval / EffectSegmentCounts::frameCount;  // 40 ms
    // The shortest interval (speed 100).
    static constexpr int intervalMaxTime = defaultIntervalTime / 2;  // 20 ms
    // The slow end of the speed scale; speed 1 gives 237 ms.
    static constexpr int intervalMinTime = defaultIntervalTime * 6;  // 240 ms
    static constexpr int defaultDurationTime = EffectSegmentCounts::baseInterval;
    static constexpr int minKeyDurationTime = EffectSegmentCounts::baseInterval / 2;      // 400 ms
    static constexpr int maxKeyDurationTime = EffectSegmentCounts::baseInterval * 3 / 2;  // 1200 ms

    explicit BaseEffect(ThreadContext& context);
    BaseEffect(const BaseEffect&) = delete;
    BaseEffect& operator=(const BaseEffect&) = delete;
    ~BaseEffect() override;

    // 0 when started, -1 when the effect is not configured (nothing changes).
    virtual int start() = 0;
    // isAction false and the timer (or a pending start) cancelled; the effect
    // stays configured and may be started again.
    void stop() override;
    // Running from now: elapsed time 0 and both templates reset.
    void resetAll();
    // Takes other's product, colours and templates (shared, not copied) and
    // its state; never its timer or listener.
    void copyFrom(const BaseEffect& other);

    // Fills the effect from a stored record (the builders do): the colour
    // template is cleared, the light-effect template reset, and the effect
    // is ready.
    void configure(const QString& productId, int interval, ColorRgbList colors,
                   std::shared_ptr<BaseColorTemplate> newColorTemplate,
                   std::shared_ptr<BaseLightEffectTemplate> newLightEffectTemplate);

    // A periodic timer or a pending start is there.
    bool hasTimer() const { return m_timer.isActive(); }

    QString bindProductId = QStringLiteral("---");
    // Never changed by a tick; shared with the copies.
    std::shared_ptr<const ColorRgbList> colorRgbs;
    std::shared_ptr<BaseColorTemplate> colorTemplate;
    std::shared_ptr<BaseLightEffectTemplate> lightEffectTemplate;
    bool isReady = false;
    bool isAction = false;
    int durationTime = defaultDurationTime;  // ms; a key effect's length
    int intervalTime = defaultIntervalTime;  // ms; the timer period
    int elapsedTime = 0;                     // ms since startTime (key and scene ticks)
    std::int64_t startTime = 0;              // monotonic ms

protected:
    // Music and scene starts: the running state kept when already running,
    // then after delayMs the light-effect template's counter reset and the
    // periodic timer started. A second start within the delay replaces the
    // pending one; a stop cancels it.
    int startAfterDelay(int delayMs);
    // The periodic timer of tick from now on; an interval below 1 ms runs at 1 ms.
    void startTimer();
    void cancelTimer() { m_timer.cancel(); }

    // One timer call; runs at a task boundary (an error is logged, the timer
    // goes on).
    virtual void tick() = 0;

    // The frame of this tick: the templates' strip, the centre-bottom colour
    // appended for a product that has centre LEDs, cut into its areas. Only a
    // scene frame takes the templates' transition rate. None when the colour
    // template drew nothing (no colours): nothing is sent.
    std::optional<OutPutColorAreaModel> composeFrame(EffectFrameKind kind, double value);
    int millisecondsSinceStart() const;

private:
    Scheduler& m_scheduler;
    const MonotonicClock& m_clock;
    ColorRgbList m_stripScratch;
    ScopedTimer m_timer;
    // Declared last, destroyed first: no timer call reaches a destroyed effect.
    Lifetime m_lifetime;
};

}  // namespace kelto

/*
 * The run cycle shared by the stored effects. configure makes an effect ready, a start arms its
 * timer, and each timer call runs the derived class's tick, which can have composeFrame draw and
 * split the frame. One timer serves both the delayed start and the periodic ticks, so arming
 * either replaces the other and stop ends both.
 */
#include "modes/effects/BaseEffect.h"

#include "core/ErrorLogHandler.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace kelto {

BaseEffect::BaseEffect(ThreadContext& context)
    : startTime(context.clock().nowMs()),
      m_scheduler(context.scheduler()),
      m_clock(context.clock()),
      m_timer(context.scheduler()) {}

BaseEffect::~BaseEffect() = default;

void BaseEffect::configure(const QString& productId, int interval, ColorRgbList colors,
                           std::shared_ptr<BaseColorTemplate> newColorTemplate,
                           std::shared_ptr<BaseLightEffectTemplate> newLightEffectTemplate) {
    bindProductId = productId;
    intervalTime = interval;
    colorRgbs = std::make_shared<const ColorRgbList>(std::move(colors));
    colorTemplate = std::move(newColorTemplate);
    lightEffectTemplate = std::move(newLightEffectTemplate);
    // With either template absent the effect stays unready: starts return -1 and composeFrame
    // gives no frame. The running state and the timer are not touched here.
    isReady = colorTemplate != nullptr && lightEffectTemplate != nullptr;
    if (isReady) {
        colorTemplate->clear();
        lightEffectTemplate->reset();
    }
}

void BaseEffect::stop() {
    isAction = false;
    m_timer.cancel();
}

void BaseEffect::resetAll() {
    isAction = true;
    elapsedTime = 0;
    startTime = m_clock.nowMs();
    if (colorTemplate) {
        colorTemplate->reset();
    }
    if (lightEffectTemplate) {
        lightEffectTemplate->reset();
    }
}

void BaseEffect::copyFrom(const BaseEffect& other) {
    bindProductId = other.bindProductId;
    colorRgbs = other.colorRgbs;
    colorTemplate = other.colorTemplate;
    lightEffectTemplate = other.lightEffectTemplate;
    isReady = other.isReady;
    // A copy of a running effect counts as running too, with the same start time but no timer.
    // startAfterDelay on it therefore skips resetAll, which would otherwise rewind the templates
    // it shares with the source.
    isAction = other.isAction;
    durationTime = other.durationTime;
    intervalTime = other.intervalTime;
    elapsedTime = other.elapsedTime;
    startTime = other.startTime;
}

int BaseEffect::startAfterDelay(int delayMs) {
    if (!isReady) {
        return -1;
    }
    if (!isAction) {
        resetAll();
    }
    // Also drops a start still pending, so two starts never leave two timers.
    m_timer.after(m_scheduler, delayMs, m_lifetime.context(), [this] {
        // Done when the delay is over, not when the start is requested, so the count begins with
        // the first periodic tick.
        lightEffectTemplate->resetCount();
        startTimer();
    });
    return 0;
}

void BaseEffect::startTimer() {
    m_timer.every(m_scheduler, std::max(1, intervalTime), m_lifetime.context(),
                  [this] { callReportingErrors([this] { tick(); }); });
}

int BaseEffect::millisecondsSinceStart() const {
    // Clamped while still 64 bits wide: narrowing first could wrap to a negative value once the
    // effect has run for about 24.8 days.
    return static_cast<int>(
        std::clamp<std::int64_t>(m_clock.nowMs() - startTime, 0, std::numeric_limits<int>::max()));
}

std::optional<OutPutColorAreaModel> BaseEffect::composeFrame(EffectFrameKind kind, double value) {
    if (!isReady || !colorRgbs) {
        return std::nullopt;
    }
    const Expected<TemplateFrame> drawn = drawTemplateFrame(
        *colorTemplate, *lightEffectTemplate, bindProductId, *colorRgbs, kind, value, elapsedTime);
    if (!drawn) {
        return std::nullopt;
    }
    std::optional<OutPutColorAreaModel> frame =
        splitEffectFrame(bindProductId, *drawn->strip, m_stripScratch);
    // For the other kinds a rate set by the templates is ignored, and the frame keeps the one it
    // got from the split.
    if (kind == EffectFrameKind::scene && drawn->rate.isSet) {
        frame->colorTransitionRate = drawn->rate.colorTransitionRate;
    }
    return frame;
}

}  // namespace kelto

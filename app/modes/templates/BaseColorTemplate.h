#pragma once

#include "modes/templates/BaseTemplate.h"

#include <optional>

namespace kelto {

// The colour templates' own transition rates (the previous frame's weight
// when the device blends): whole-frame colour jumps are softened, moving
// patterns keep their edges, a flash stays crisp.
struct ColorTemplateRates {
    static constexpr double softJump = 0.85;
    static constexpr double randomJump = 0.75;
    static constexpr double glide = 0.5;
    static constexpr double moving = 0.3;
    static constexpr double crisp = 0.1;
};

// A colour template lays the effect's colours out along the frame's segments
// and moves them from frame to frame. It builds its frame in currentRgbs,
// which it keeps between frames.
class BaseColorTemplate : public BaseTemplate {
public:
    // The next frame of a scene or key effect: currentRgbs itself. None when
    // the template has no colours to build one from; the runner then sends
    // nothing for that tick.
    virtual const ColorRgbList* nextFrame() = 0;
    // The next frame of a music effect; percent is the audio level 0..1 and
    // louder sound moves the cycle faster.
    virtual const ColorRgbList* frame(double percent) = 0;

    // The rate record with this template's own rate set, if it has one.
    virtual FrameTransitionRate transitionRate(FrameTransitionRate rate) const;
    // The base reset and an empty frame (done once, when the effect is built).
    virtual void clear();

    ColorRgbList currentRgbs;

protected:
    explicit BaseColorTemplate(QString productId) : BaseTemplate(std::move(productId)) {}
    // A template with a rate of its own (the previous frame's weight in the blend).
    BaseColorTemplate(QString productId, double ownTransitionRate)
        : BaseTemplate(std::move(productId)), m_ownTransitionRate(ownTransitionRate) {}

    const ColorRgbModel& colorAt(int index) const {
        return orignRgbs[static_cast<std::size_t>(index)];
    }
    // The usual cycle around a build (false: no colours, no frame). Scene and
    // key frames step once and move colorIndex on when the counter wraps; music
    // frames advance by int(10 x percent) and, when that wraps the counter,
    // step once more and move colorIndex on.
    const ColorRgbList* stepColorCycle(bool built, int& colorIndex);
    const ColorRgbList* advanceColorCycle(bool built, double percent, int& colorIndex);

    static void appendCopies(ColorRgbList& list, int n, const ColorRgbModel& color) {
        if (n > 0) {
            list.insert(list.end(), static_cast<std::size_t>(n), color);
        }
    }

private:
    std::optional<double> m_ownTransitionRate;
};

}  // namespace kelto

#pragma once

#include "model/ModeAttribute.h"
#include "model/ProductImageSource.h"
#include "runtime/ThreadContext.h"
#include "ui/base/LightPageState.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kelto {

class ConfigReadWrite;
class SyncMovieGameModeController;
enum class ScreenCaptureProblem;

// What the screen-sync pages (sync, movie, game) and the white page share.

// One speed choice of the sync and game pages.
struct SpeedOption {
    double speed = 0;  // the colour transition rate of the mode's frames
    QString picture;   // asset path
    QString labelKey;  // translation key
};

// Soft, Normal, Strong: the only speeds these pages keep.
const std::array<SpeedOption, 3>& speedOptions();
inline constexpr double kDefaultSyncSpeed = 0.65;

// speed when it is one of the options' speeds exactly, else the Normal one.
double snapSpeed(double speed);

// The mode state a page edits: the linked group's with linkage on (none
// before the group exists), else the current product's, none without one.
ModeAttribute* targetModeAttribute(ThreadContext& context);

// The current product is a wireless manager (linkage off) with a bound
// sub-device of typeId.
bool currentManagerHasSubDeviceType(int typeId, ThreadContext& context);
// ...with a tree lamp (32, 33 or 34): the pages then lower their bottom rows.
bool currentManagerHasTreeLamp(ThreadContext& context);
// True with linkage on, or for a wireless manager whose sub-devices are of
// two or more types: the page then shows the generic linked picture.
bool checkMixedSubDevices(ThreadContext& context);

// The folder of the per-model product pictures, ending in "/".
QString fakePicturePath();

// The product picture of a page: a picture pair (the dark one is shown under
// the fading normal one while the picture blinks) over the whole picture
// area, and the model overlays above it. The white page has no dark pictures.
enum class ProductPicturePage { sync, white, game };

struct ProductPicturePair {
    ProductImageSource normal;
    ProductImageSource dark;  // empty path on the white page

    friend bool operator==(const ProductPicturePair&, const ProductPicturePair&) = default;
};

struct ProductPictureChoice {
    ProductPicturePair base;
    std::vector<ProductPicturePair> overlays;  // in drawing order
};

// The pictures of page for the current selection; isMixedPicture is the
// page's flag (checkMixedSubDevices at its last show).
ProductPictureChoice chooseProductPictures(ProductPicturePage page, bool isMixedPicture,
                                           ThreadContext& context);

// Why the screen pages cannot follow the screen, as they tell the user: a
// short reason and what to do about it (translation keys).
struct ScreenCaptureNotice {
    QString reasonKey;
    QString remedyKey;

    friend bool operator==(const ScreenCaptureNotice&, const ScreenCaptureNotice&) = default;
};

// The notice of a capture problem; none while capturing or while the
// desktop (or the user) is still being asked.
std::optional<ScreenCaptureNotice> screenCaptureNoticeFor(ScreenCaptureProblem problem);
// The notice for the capture worker's last word on its state.
std::optional<ScreenCaptureNotice> currentScreenCaptureNotice(ThreadContext& context);

// What the sync and game pages' states share: the speed row's hover, the
// capture notice, and the sound-sync switch, which stores the page's
// preference, tells the controller for the page's mode and blinks the
// product picture: every half second the picture flips between hidden and
// shown; at 1500 ms it is back at its resting opacity, and at 2000 ms the
// blink ends and the page's own fade comes back.
class ScreenSyncPageState : public LightPageState {
public:
    static constexpr int kBlinkSteps = 5;
    static constexpr int kBlinkStepMs = 500;
    static constexpr int kBlinkFadeMs = 500;
    static constexpr int kFadeMs = 50;

    void onSyncMusicChanged(bool value);
    void setHoverSpeedIndex(int index);
    void clearHoverSpeedIndex(int index);
    // The picture fades out and in twice over two seconds.
    void blinkProductPicture();

    bool isBlinking() const { return m_isBlinking; }
    int fadeDuration() const { return m_fadeDuration; }
    // Full outside a blink.
    double pictureOpacity() const { return m_isBlinking ? m_blinkOpacity : 1.0; }
    int hoverSpeedIndex() const { return m_hoverSpeedIndex; }
    // Why the screen cannot be followed now, none while capture works.
    std::optional<ScreenCaptureNotice> captureNotice() const {
        return currentScreenCaptureNotice(context());
    }

protected:
    // setPreference stores the switch, modeKey names the page's mode;
    // fadeDuration is the picture's fade until the page sets its own.
    ScreenSyncPageState(ThreadContext& context, void (ConfigReadWrite::*setPreference)(bool),
                        ModeKey modeKey, int fadeDuration);

    // The page's own record of the switch, set as the blink starts.
    virtual void setSoundSync(bool value) = 0;
    // The picture's opacity outside a blink: a dim one blinks from hidden.
    virtual double restingPictureOpacity() const { return 1.0; }
    void setFadeDuration(int ms) { m_fadeDuration = ms; }

    SyncMovieGameModeController* m_controller;

private:
    void blinkStep(int step);

    void (ConfigReadWrite::*m_setPreference)(bool);
    ModeKey m_modeKey;
    bool m_isBlinking = false;
    double m_blinkOpacity = 1.0;
    int m_fadeDuration;
    int m_hoverSpeedIndex = -1;
};

}  // namespace kelto

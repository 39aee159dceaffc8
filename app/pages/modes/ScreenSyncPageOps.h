#pragma once

#include "model/ModeAttribute.h"
#include "model/ProductImageSource.h"
#include "runtime/ThreadContext.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kelto {

enum class ScreenCaptureProblem;

// What the screen-sync pages (sync, movie, game) and the white page share.

// One speed choice of the sync and game pages.
struct SpeedOption {
    double speed = 0;      // the colour transition rate of the mode's frames
    QString picture;       // asset path
    QString labelKey;      // translation key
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
std::optional<ScreenCaptureNotice> currentScreenCaptureNotice(
    ThreadContext& context);

}  // namespace kelto

/*
 * Turns the current selection into what the screen pages show and runs the state they share. The
 * selection is read afresh from the ThreadContext at each call: linkage first, then the current
 * product, then a wireless manager's sub-devices. Tables of model rows map those types to picture
 * paths, from which chooseProductPictures builds a base and overlays. ScreenSyncPageState passes
 * the sound switch on to the preferences and the controller, then blinks the picture in timed
 * steps. Capture problems become pairs of translation keys.
 */
#include "pages/modes/ScreenSyncPageOps.h"

#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "model/ProductWirelessManagerModel.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/SynController.h"
#include "modes/SyncMovieGameModeController.h"

#include <QSet>

#include <initializer_list>

namespace kelto {

namespace {

// The current product as a wireless manager; none with linkage on.
std::shared_ptr<ProductWirelessManagerModel> currentManager(ThreadContext& context) {
    if (runTimeSelectionState(context).isLinkage) {
        return nullptr;
    }
    const auto current = runTimeProductVariable(context).getCurrentOneProductModel();
    if (!current || !isWirelessManagerType(current->pid)) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<ProductWirelessManagerModel>(current);
}

// -1 stands for no single product, because linkage is on or nothing is selected. No row of the
// picture tables lists it, so product rows do not apply then.
int currentProductType(ThreadContext& context) {
    if (runTimeSelectionState(context).isLinkage) {
        return -1;
    }
    const auto current = runTimeProductVariable(context).getCurrentOneProductModel();
    return current ? current->pid : -1;
}

QString pageName(ProductPicturePage page) {
    switch (page) {
        case ProductPicturePage::sync:
            return QStringLiteral("sync");
        case ProductPicturePage::white:
            return QStringLiteral("white");
        case ProductPicturePage::game:
            return QStringLiteral("game");
    }
    return {};
}

// Who a model picture is for: the current product's own type, or a bound
// sub-device's type behind the current wireless manager.
enum class Holder { product, subDevice };

// A model's pictures: "<folder>/<page>_<stem>.dll" and "..._dark.dll".
struct ModelPictureRow {
    Holder holder;
    std::initializer_list<int> types;
    const char* folder;
    const char* stem;
};

// First row that applies wins.
const ModelPictureRow kBaseRows[] = {
    {Holder::subDevice, {14}, "nolva_tesk4", "nolva_tesk4"},
    {Holder::subDevice, {33}, "nolva_rosk1_5", "nolva_rosk1_5"},
    {Holder::subDevice, {34}, "nolva_rosk1_9", "nolva_rosk1_9"},
    {Holder::subDevice, {32}, "nolva_rosk1_12", "nolva_rosk1_12"},
    {Holder::product, {20}, "nolva_vantu4", "nolva_vantu4"},
    {Holder::product, {31}, "kelto_7_34_dl", "kelto_7_34_dl"},
};

// Every product row that applies adds its overlay; of the sub-device rows
// only the first (type 8 counts only without a type 4 sub-device).
const ModelPictureRow kProductOverlayRows[] = {
    {Holder::product, {9}, "nolva_vantu", "nolva_vantu"},
    {Holder::product, {12, 23}, "nolva_vantu2", "nolva_vantu2"},
    {Holder::product, {18}, "nolva_vantu3_27", "nolva_vantu3"},
    {Holder::product, {21, 24}, "nolva_vantu5", "nolva_vantu5"},
    {Holder::product, {29}, "nolva_tesk2_usb", "nolva_tesk2_usb"},
};
const ModelPictureRow kSubDeviceOverlayRows[] = {
    {Holder::subDevice, {4}, "nolva_tesk1", "nolva_tesk1"},
    {Holder::subDevice, {8}, "nolva_tesk2j", "nolva_tesk2j"},
};

// One matching type is enough: the row {12, 23} applies to a current product of type 23. With
// linkage on neither kind of holder matches.
bool applies(const ModelPictureRow& row, ThreadContext& context) {
    for (const int type : row.types) {
        const bool holds = row.holder == Holder::product
                               ? currentProductType(context) == type
                               : currentManagerHasSubDeviceType(type, context);
        if (holds) {
            return true;
        }
    }
    return false;
}

// For the sync page the row of type 18 gives nolva_vantu3_27/sync_nolva_vantu3.dll under the
// product pictures folder, and the same name with _dark before the extension. The folder and the
// stem are separate fields because they can differ, as here.
ProductPicturePair modelPictures(ProductPicturePage page, const ModelPictureRow& row) {
    const QString name = QString::fromLatin1(row.folder) + u'/' + pageName(page) + u'_' +
                         QString::fromLatin1(row.stem);
    ProductPicturePair pair;
    pair.normal = {fakePicturePath() + name + QStringLiteral(".dll"), ImageSourceType::file};
    if (page != ProductPicturePage::white) {
        pair.dark = {fakePicturePath() + name + QStringLiteral("_dark.dll"), ImageSourceType::file};
    }
    return pair;
}

// The computer pictures of the asset bundle: "assets/fake/<page>_computer<suffix>.dll".
ProductPicturePair computerPictures(ProductPicturePage page, bool linked) {
    // The dark mark goes before the link mark: the linked game pictures are game_computer_link.dll
    // and game_computer_dark_link.dll.
    const QString stem =
        QStringLiteral("assets/fake/") + pageName(page) + QStringLiteral("_computer");
    const QString link = linked ? QStringLiteral("_link") : QString();
    ProductPicturePair pair;
    pair.normal = {stem + link + QStringLiteral(".dll"), ImageSourceType::asset};
    if (page != ProductPicturePage::white) {
        pair.dark = {stem + QStringLiteral("_dark") + link + QStringLiteral(".dll"),
                     ImageSourceType::asset};
    }
    return pair;
}

}  // namespace

const std::array<SpeedOption, 3>& speedOptions() {
    static const std::array<SpeedOption, 3> options{{
        {0.95, QStringLiteral("assets/images/slowest_speed.png"), QStringLiteral("syncSpeed_0")},
        {kDefaultSyncSpeed, QStringLiteral("assets/images/normal_speed.png"),
         QStringLiteral("syncSpeed_1")},
        {0.1, QStringLiteral("assets/images/fast_speed.png"), QStringLiteral("syncSpeed_2")},
    }};
    return options;
}

// Nothing is rounded to the nearest option: 0.9 becomes 0.65, though 0.95 is closer.
double snapSpeed(double speed) {
    for (const SpeedOption& option : speedOptions()) {
        // The stored value must be one of the options exactly.
        if (speed == option.speed) {
            return speed;
        }
    }
    return kDefaultSyncSpeed;
}

ModeAttribute* targetModeAttribute(ThreadContext& context) {
    return runTimeProductVariable(context).getCurrentModeAttribute();
}

// Null entries in the device list are skipped. The answer is also false with linkage on or when
// the current product is no wireless manager, since currentManager then gives null.
bool currentManagerHasSubDeviceType(int typeId, ThreadContext& context) {
    const auto manager = currentManager(context);
    if (!manager) {
        return false;
    }
    for (const auto& device : manager->wirelessDeviceList) {
        if (device && device->pid == typeId) {
            return true;
        }
    }
    return false;
}

bool currentManagerHasTreeLamp(ThreadContext& context) {
    return currentManagerHasSubDeviceType(32, context) ||
           currentManagerHasSubDeviceType(33, context) ||
           currentManagerHasSubDeviceType(34, context);
}

// Linkage is tested first because currentManager gives null with it on, which would answer false.
// Each type counts once: two devices of type 33 give false, a 33 and a 34 give true.
bool checkMixedSubDevices(ThreadContext& context) {
    if (runTimeSelectionState(context).isLinkage) {
        return true;
    }
    const auto manager = currentManager(context);
    if (!manager) {
        return false;
    }
    QSet<int> types;
    for (const auto& device : manager->wirelessDeviceList) {
        if (device) {
            types.insert(device->pid);
            if (types.size() >= 2) {
                return true;
            }
        }
    }
    return false;
}

ScreenSyncPageState::ScreenSyncPageState(ThreadContext& context,
                                         void (ConfigReadWrite::*setPreference)(bool),
                                         ModeKey modeKey, int fadeDuration)
    : LightPageState(context),
      m_controller(registeredModeController<SyncMovieGameModeController>(context)),
      m_setPreference(setPreference),
      m_modeKey(modeKey),
      m_fadeDuration(fadeDuration) {}

// The preference is stored even without a controller. setSoundSync comes before the blink because
// the blink reads restingPictureOpacity at once, and a page may let that depend on the switch.
void ScreenSyncPageState::onSyncMusicChanged(bool value) {
    (context().service<ConfigReadWrite>().*m_setPreference)(value);
    if (m_controller) {
        m_controller->setModeMusicSync(m_modeKey, value);
    }
    setState([&] {
        setSoundSync(value);
        blinkProductPicture();
    });
}

void ScreenSyncPageState::setHoverSpeedIndex(int index) {
    setState([&] { m_hoverSpeedIndex = index; });
}

// Clears only the index that is still hovered. If the pointer goes from speed 0 to 1 and the enter
// of 1 arrives before the leave of 0, clearing 0 must not wipe out the 1.
void ScreenSyncPageState::clearHoverSpeedIndex(int index) {
    if (m_hoverSpeedIndex == index) {
        setState([&] { m_hoverSpeedIndex = -1; });
    }
}

// Queues the steps together, at 0, 500, 1000, 1500 and 2000 ms. The start value is the end nearer
// to the resting opacity, and step 0 flips it at once: resting at 1.0 the picture goes 0, 1, 0,
// then 1.0; resting at 0.3 it starts from 0 and goes 1, 0, 1, then 0.3.
void ScreenSyncPageState::blinkProductPicture() {
    m_isBlinking = true;
    m_fadeDuration = kBlinkFadeMs;
    m_blinkOpacity = restingPictureOpacity() < 0.5 ? 0.0 : 1.0;
    for (int step = 0; step < kBlinkSteps; ++step) {
        after(step * kBlinkStepMs, [this, step] { blinkStep(step); });
    }
}

void ScreenSyncPageState::blinkStep(int step) {
    if (!isMounted()) {
        return;
    }
    setState([&] {
        // The last step but one sets the resting opacity itself, since flipping gives only 0 or 1
        // here. The last step flips once more, but that value is not shown: the blink ends in the
        // same update, and pictureOpacity then returns 1.0.
        m_blinkOpacity = step == kBlinkSteps - 2 ? restingPictureOpacity() : 1.0 - m_blinkOpacity;
        if (step == kBlinkSteps - 1) {
            m_fadeDuration = kFadeMs;
            m_isBlinking = false;
        }
    });
}

QString fakePicturePath() {
    return productPicturesFolder();
}

// A mixed selection takes the linked computer picture alone, without overlays. Otherwise a
// matching base row replaces the plain computer picture, and overlays come on top: product type 20
// changes the base and has no overlay, type 18 keeps the computer base and adds one, and a manager
// with only type 8 sub-devices keeps that base and adds its sub-device overlay.
ProductPictureChoice chooseProductPictures(ProductPicturePage page, bool isMixedPicture,
                                           ThreadContext& context) {
    ProductPictureChoice choice;
    if (isMixedPicture) {
        choice.base = computerPictures(page, true);
        return choice;
    }
    choice.base = computerPictures(page, false);
    for (const ModelPictureRow& row : kBaseRows) {
        if (applies(row, context)) {
            choice.base = modelPictures(page, row);
            break;
        }
    }
    for (const ModelPictureRow& row : kProductOverlayRows) {
        if (applies(row, context)) {
            choice.overlays.push_back(modelPictures(page, row));
        }
    }
    for (const ModelPictureRow& row : kSubDeviceOverlayRows) {
        if (applies(row, context)) {
            choice.overlays.push_back(modelPictures(page, row));
            break;
        }
    }
    return choice;
}

// The remedy key is the reason key with Fix added: captureNoDisplay goes with captureNoDisplayFix,
// and both need a translation. The switch has no default, so a compiler that warns about unhandled
// enum values can point out a newly added problem; without a case it gives no notice.
std::optional<ScreenCaptureNotice> screenCaptureNoticeFor(ScreenCaptureProblem problem) {
    const auto notice = [](const char* reason) {
        const QString key = QString::fromLatin1(reason);
        return ScreenCaptureNotice{key, key + QStringLiteral("Fix")};
    };
    switch (problem) {
        case ScreenCaptureProblem::none:
        case ScreenCaptureProblem::starting:
            return std::nullopt;
        case ScreenCaptureProblem::noDisplay:
            return notice("captureNoDisplay");
        case ScreenCaptureProblem::noSessionBus:
            return notice("captureNoSessionBus");
        case ScreenCaptureProblem::noScreenSharing:
            return notice("captureNoScreenSharing");
        case ScreenCaptureProblem::noPermission:
            return notice("captureNoPermission");
        case ScreenCaptureProblem::sharingFailed:
            return notice("captureSharingFailed");
        case ScreenCaptureProblem::sharingEnded:
            return notice("captureSharingEnded");
        case ScreenCaptureProblem::streamFailed:
            return notice("captureStreamFailed");
    }
    return std::nullopt;
}

std::optional<ScreenCaptureNotice> currentScreenCaptureNotice(ThreadContext& context) {
    return screenCaptureNoticeFor(synController(context).captureState().problem);
}

}  // namespace kelto

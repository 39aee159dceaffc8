/*
 * Turns screen captures and key effects into device frames for the products in a screen mode. Its
 * three sources all enter through callBackColorRgbList: a music level only feeds the pulse, while
 * captures and key frames go on to productSyncModeHandle, sendSyncFrame and send. The mode
 * attributes are read anew for each frame, so a changed setting shows with the next one. The
 * setters only edit these attributes and leave the capture worker alone; updateModeThreads brings
 * the workers in line with the mode keys afterwards.
 */
#include "modes/SyncMovieGameModeController.h"

#include "core/ProductColorAreas.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ConfigReadWrite.h"
#include "device/DeviceThreadSender.h"

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

// A layout list's 33 colours in strip order: rightBottom 4, right 6, top 12,
// left 6, leftBottom 4 and the centre-bottom cell.
AreaCounts captureListSpans() {
    // The spans must add up to the length of the lists SynController cuts: 4 + 6 + 12 + 6 + 4 = 32
    // border colours and 1 for the centre. A change to the capture layouts has to be matched here.
    AreaCounts spans;
    spans.top = 12;
    spans.leftBottom = 4;
    spans.rightBottom = 4;
    spans.left = 6;
    spans.right = 6;
    spans.exeCenterBottom = 1;
    return spans;
}

}  // namespace

SyncMovieGameModeController::SyncMovieGameModeController(ThreadContext& context)
    : ModeController(runTimeProductVariable(context), runTimeSelectionState(context)),
      m_context(context),
      m_synController(kelto::synController(context)),
      m_musicController(kelto::musicController(context)),
      m_gameController(kelto::gameController(context)) {
    m_synController.addModeListener(kName, this);
    m_musicController.addModeListener(kName, this);
    m_gameController.addModeListener(kName, this);
    m_synController.listenToCaptureWorker();
    m_gameController.listenToRunningGames();
}

void SyncMovieGameModeController::callBackColorRgbList(const QString& sourceName,
                                                       const MessageValue& data) {
    if (sourceName == MusicController::kName) {
        const double level = m_musicController.fftLevel;
        // The square root lifts quiet sound: a quarter of fullPulseLevel gives 0.5. Levels above
        // full count as 1, and zero or less gives 0, which ends a running pulse.
        musicPercent = level > 0.0 ? std::sqrt(std::min(level / fullPulseLevel, 1.0)) : 0.0;
        m_synController.updatePulse(musicPercent);
        // A music level sends no frame of its own; the pulse becomes visible with the next screen
        // capture.
        return;
    }
    // Source name and data type must both fit, so an unexpected payload from a known controller is
    // dropped here.
    const bool isScreen = sourceName == SynController::kName && data.is<CaptureLayoutLists>();
    const bool isKey = sourceName == GameController::kName && data.is<OutPutColorAreaModel>();
    if (!isScreen && !isKey) {
        return;
    }
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    if (runTimeSelectionState(m_context).isLinkage) {
        if (const LinkageProductModel* group = registry.linkageProductModel()) {
            // The linked group is handled as one product under its own identity; the members get
            // no frames of their own from here.
            productSyncModeHandle(QString(kLinkageIdentityId), data, sourceName,
                                  group->modeAttribute);
        }
        return;
    }
    // The loop holds its own list, so a registry change during a send does not disturb the
    // iteration.
    const ProductModelList products = registry.allProductModelList();
    for (const auto& product : products) {
        productSyncModeHandle(product->getIdentityID(), data, sourceName, product->modeAttribute);
    }
}

void SyncMovieGameModeController::productSyncModeHandle(const QString& identity,
                                                        const MessageValue& data,
                                                        const QString& sourceName,
                                                        const ModeAttribute& attribute) {
    if (attribute.modeKey == ModeKey::null) {
        return;
    }
    OutPutColorAreaModel area;
    if (const auto* lists = data.get<CaptureLayoutLists>()) {
        // The capture is split anew for each identity, whereas a key frame below already is a
        // finished area and is only copied. The copy matters because the later steps change and
        // then move the area.
        area = splitStripToProductAreaModel(m_registry, identity, getCaptureLayoutList(*lists),
                                            captureListSpans());
    } else if (const auto* keyFrame = data.get<OutPutColorAreaModel>()) {
        area = *keyFrame;
    }
    // A key frame is offered to every product in the loop, and this test lets it through only for
    // the product it was made for.
    if (area.bindProductId == identity) {
        sendSyncFrame(identity, sourceName, area, attribute);
    }
}

const ColorRgbList& SyncMovieGameModeController::getCaptureLayoutList(
    const CaptureLayoutLists& lists) const {
    // The layout comes from the current mode attribute, not from the product being drawn, so all
    // products of one capture use the same list. multiGrid stands in when nothing is current or
    // its mode has no screen record.
    ScreenCaptureColorModeEmun layout = ScreenCaptureColorModeEmun::multiGrid;
    if (const ModeAttribute* current =
            runTimeProductVariable(m_context).getCurrentModeAttribute()) {
        if (const SyncModeAttribute* screen = current->screenAttribute(current->modeKey)) {
            layout = screen->screenCaptureColorModeEmun;
        }
    }
    return lists.of(layout);
}

void SyncMovieGameModeController::sendSyncFrame(const QString& identity, const QString& sourceName,
                                                OutPutColorAreaModel& area,
                                                const ModeAttribute& attribute) {
    const SyncModeAttribute* record = attribute.screenAttribute(attribute.modeKey);
    // A product whose mode has no screen record gets no frame, so captures do not paint over what
    // another mode shows.
    if (record == nullptr) {
        return;
    }
    area.whiteLedModel.whiteLedModeEnum = WhiteLedModeEnum::whiteRgbMixAdjust;
    if (attribute.modeKey == ModeKey::game) {
        // Screen frames wait while a key effect shows; a key frame that comes
        // after its effect ended or stopped is dropped.
        const bool idle = m_gameController.isKeyEffectIdle(identity);
        const bool shown = sourceName == SynController::kName ? idle : !idle;
        if (!shown) {
            return;
        }
    }
    // Comes after the checks above, because applyMusicPulse counts a pulse frame on each call: a
    // dropped frame must not use one up.
    applySyncModeAttribute(sourceName, area, attribute);
    // A key effect's first frame asks for no blending (rate 0): the effect
    // starts in its own colours instead of fading in from the screen's.
    const bool startsKeyEffect =
        sourceName == GameController::kName && area.colorTransitionRate == 0.0;
    send(area, startsKeyEffect ? 0.0 : record->speed);
}

void SyncMovieGameModeController::applySyncModeAttribute(const QString& sourceName,
                                                         OutPutColorAreaModel& area,
                                                         const ModeAttribute& attribute) {
    const SyncModeAttribute* record = attribute.screenAttribute(attribute.modeKey);
    if (record == nullptr) {
        return;
    }
    if (sourceName == SynController::kName) {
        // The pulse goes before the brightness because its boost clamps at 1. With value 0.9 and
        // brightness 0.5 and no pulse running, 0.9 is boosted to 1 and then halved to 0.5; the
        // other way round it would give 0.585. Key frames skip both steps and keep their own
        // brightness.
        if (record->isMusicSyn) {
            m_synController.applyMusicPulse(area);
        }
        SynController::scaleAreaValue(area, record->brignessPercent);
    }
    // Read on every frame from the preferences' map, so a change shows at once.
    ConfigReadWrite& config = m_context.service<ConfigReadWrite>();
    const bool isGame = attribute.modeKey == ModeKey::game;
    // Game mode has a preference of its own, and the other screen modes share the video one.
    // Darkness is judged after the brightness step: a value of 0.15 at half brightness is 0.075
    // and gets the fill colour, which itself is not dimmed.
    if (isGame ? config.getIsGiveLightToGameMode() : config.getIsGiveLightToVideoMode()) {
        SynController::replaceDarkAreaColors(area);
    }
}

void SyncMovieGameModeController::send(OutPutColorAreaModel& area, double transitionRate) {
    DeviceThreadSender& sender = deviceThreadSender(m_context);
    DeviceLightModel model = sender.newModel();
    // Moves the colours out, so the caller's area must not be used after send.
    model.outPutColorAreaModel = std::move(area);
    model.colorTransitionRate = transitionRate;
    sender.sendDeviceLightModel(std::move(model));
}

void SyncMovieGameModeController::setModeKey(ModeKey key) {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    if (runTimeSelectionState(m_context).isLinkage) {
        if (LinkageProductModel* group = registry.linkageProductModel()) {
            // Only the group's effects are stopped: with linkage on, StoredEffectApply gives the
            // members copies that are not started. They still take the key, so that they hold the
            // same mode once linkage is off.
            stopModeEffects(group->modeAttribute);
            group->modeAttribute.modeKey = key;
        }
        for (const auto& product : registry.allProductModelList()) {
            product->modeAttribute.modeKey = key;
        }
    } else if (const auto current = registry.getCurrentOneProductModel()) {
        stopModeEffects(current->modeAttribute);
        current->modeAttribute.modeKey = key;
    }
}

void SyncMovieGameModeController::setCaptureMode(ModeKey modeKey,
                                                 ScreenCaptureColorModeEmun layout) {
    ModeAttribute* target = runTimeProductVariable(m_context).getCurrentModeAttribute();
    // Writes the record of the given mode even when another mode is current, and does not switch
    // to it. Without a target or a record nothing happens.
    if (SyncModeAttribute* record = target ? target->screenAttribute(modeKey) : nullptr) {
        record->screenCaptureColorModeEmun = layout;
    }
}

void SyncMovieGameModeController::setModeMusicSync(ModeKey modeKey, bool value) {
    if (ModeAttribute* target = runTimeProductVariable(m_context).getCurrentModeAttribute()) {
        // Unlike setCaptureMode, this also makes modeKey the current mode, even when that mode has
        // no record to take the value.
        target->modeKey = modeKey;
        if (SyncModeAttribute* record = target->screenAttribute(modeKey)) {
            record->isMusicSyn = value;
        }
    }
    checkMusicThread();
}

void SyncMovieGameModeController::setSyncBrightness(double percent) {
    if (ModeAttribute* target = runTimeProductVariable(m_context).getCurrentModeAttribute()) {
        // Writes syncAttribute whatever mode is current. The value is a factor on the HSV value
        // and is not range-checked here; 1.0 leaves the colours as they are.
        target->syncAttribute.brignessPercent = percent;
    }
}

void SyncMovieGameModeController::updateModeThreads() {
    // Call this after the mode keys have been changed, since checkSyncMode reads them from the
    // registry to decide.
    m_synController.checkSyncMode();
    checkMusicThread();
    checkGameThread();
}

void SyncMovieGameModeController::stopAllModes() {
    RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    if (runTimeSelectionState(m_context).isLinkage) {
        if (LinkageProductModel* group = registry.linkageProductModel()) {
            stopModeEffects(group->modeAttribute);
            group->modeAttribute.modeKey = ModeKey::null;
        }
        for (const auto& product : registry.allProductModelList()) {
            product->modeAttribute.modeKey = ModeKey::null;
        }
    } else if (const auto current = registry.getCurrentOneProductModel()) {
        stopModeEffects(current->modeAttribute);
        current->modeAttribute.modeKey = ModeKey::null;
    }
    // Must follow the clearing of the keys, or the capture worker would still count as wanted.
    // Without linkage only the current product was cleared, so another product in a screen mode
    // keeps the worker running.
    updateModeThreads();
    if (ModeAttribute* attribute = registry.getCurrentModeAttribute()) {
        // The key and mouse effect hangs on the game record and may not have been created yet,
        // hence the null test.
        if (attribute->gameAttribute.keyMouseEffect) {
            attribute->gameAttribute.keyMouseEffect->stop();
        }
    }
}

}  // namespace kelto

/*
 * Runs the timed start-up of a bar light's model page. A show stops linked and bound effects and
 * later lets the subclass start its scene through a time gate. Separately, builds ask for the
 * route arguments until the view model is taken, which then names the product that shownLedProduct
 * looks up afresh on each call.
 */
#include "pages/devices/BarPageState.h"

#include "core/ErrorLogHandler.h"
#include "core/RunTimeProductVariable.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "runtime/TimeGate.h"
#include "ui/AppText.h"

namespace kelto {

namespace {

constexpr int kIdentifySceneId = 10;
constexpr int kIdentifySceneSpeed = 70;

}  // namespace

BarPageState::BarPageState(QString pageName, std::optional<QVariantMap> arguments,
                           ThreadContext& context)
    : BasePageState(context),
      m_pageName(std::move(pageName)),
      m_arguments(std::move(arguments)),
      m_sceneModeController(registeredModeController<SceneModeController>(context)) {}

void BarPageState::onPageShow() {
    // Only queued here, so the stop and the mode key below come before the scene starts.
    after(kSceneDelayMs, [this] { startSceneAfterShow(); });
    if (m_sceneModeController) {
        m_sceneModeController->stopLinkedAndBoundEffects();
        m_sceneModeController->setProductModeKey(ModeKey::specialDeviceScene);
    }
}

// Builds close together each queue a read: builds at 0 and 50 ms give reads at about 100 and 150
// ms, and the later one finds the flag already cleared.
void BarPageState::readRouteArguments() {
    if (!m_isWaitingForArguments) {
        return;
    }
    after(kArgumentsDelayMs, [this] { takeRouteArguments(); });
}

// Pages without arguments keep waiting; the next build asks again. A read
// that comes after an earlier one took them does nothing.
void BarPageState::takeRouteArguments() {
    if (!m_arguments || !m_isWaitingForArguments) {
        return;
    }
    after(0, [this] {
        // Tested again because two reads can both pass the check above before either of these
        // deferred calls runs.
        if (!m_isWaitingForArguments) {
            return;
        }
        setState([this] {
            // A missing key or a value that does not convert leaves the view model empty but still
            // ends the waiting, so later builds do not retry.
            const QVariant model = m_arguments->value(SpecialViewModel::kRouteArgument);
            m_specialViewModel = model.canConvert<SpecialViewModel>()
                                     ? std::optional(model.value<SpecialViewModel>())
                                     : std::nullopt;
            m_isWaitingForArguments = false;
            // Called after the view model is set, since an override may look up its product
            // through it, as the bar family's does.
            onArgumentsTaken();
        });
    });
}

void BarPageState::setSpecialDeviceSceneMode() {
    if (ModeAttribute* attribute = runTimeProductVariable(context()).getCurrentModeAttribute()) {
        attribute->modeKey = ModeKey::specialDeviceScene;
    }
}

void BarPageState::fillSceneModel(int id, const QString& name, ColorRgbList colors,
                                  const QString& effectTemplate, int speed) {
    // Reset first, so that fields not filled below fall back to their defaults instead of carrying
    // over from an earlier scene.
    m_sceneModel = SceneModel{};
    m_sceneModel.id = id;
    m_sceneModel.name = name;
    m_sceneModel.colors = std::move(colors);
    m_sceneModel.colorTransform = QStringLiteral("AllOneStaticColorTemplate");
    m_sceneModel.effectTransform = effectTemplate;
    m_sceneModel.speed = speed;
}

void BarPageState::startIdentifySceneModel() {
    fillSceneModel(kIdentifySceneId, m_pageName, {kBlue, kRed},
                   QStringLiteral("TwoSidesUpTemplate"), kIdentifySceneSpeed);
    startSceneModel();
}

bool BarPageState::startSceneModel() {
    // Comes before any change, so a refused start leaves the mode key alone and queues nothing.
    if (!context().service<TimeGate>().checkTimeGate(kSceneGateKey, kSceneGateMs)) {
        return false;
    }
    if (m_sceneModeController) {
        m_sceneModeController->applyScene(m_sceneModel);
    }
    // The controller marks the target "SCENE" after 5 ms; this key is the one that stays.
    after(kSpecialModeDelayMs, [this] { setSpecialDeviceSceneMode(); });
    return true;
}

void BarPageState::tellIfNotSaved(const Expected<void>& saved, const QString& storePath) {
    if (saved) {
        return;
    }
    reportFailedSave(saved.error(), storePath);
}

std::shared_ptr<LedProductModel> BarPageState::shownLedProduct() const {
    if (!m_specialViewModel) {
        return nullptr;
    }
    // The cast gives null both for an unknown identity and for a product that is not an
    // LedProductModel, so callers need a single test.
    return std::dynamic_pointer_cast<LedProductModel>(
        runTimeProductVariable(context()).findProductByIdentityID(
            m_specialViewModel->productIdentityID));
}

}  // namespace kelto

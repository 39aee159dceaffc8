#include "pages/devices/Plim310PageState.h"

#include "core/PlimLampReversalRecorder.h"
#include "core/RunTimeProductVariable.h"

namespace kelto {

namespace {

constexpr int kDirectionSceneId = 11;
constexpr int kDirectionSceneSpeed = 20;

// The direction scene lights the chosen product. A page whose lamp is no
// longer the chosen one (another row was picked; the tab follows a moment
// later) would turn its lamp and light the other one in the new colour,
// leaving its own lamp running the old colour on its new side.
bool lightsItsOwnLamp(ThreadContext& context, const ProductModel& lamp) {
    if (runTimeSelectionState(context).isLinkage) {
        return true;  // the linked group holds it
    }
    const auto chosen = runTimeProductVariable(context).getCurrentOneProductModel();
    return chosen && chosen->getIdentityID() == lamp.getIdentityID();
}

}  // namespace

Plim310PageState::Plim310PageState(std::optional<QVariantMap> arguments, ThreadContext& context)
    : BarPageState(kPageName, std::move(arguments), context) {}

QString Plim310PageState::directionPicture() const {
    if (!m_direction) {
        return {};
    }
    return m_isLeft ? QStringLiteral("plim_310/plim_310_order.dll")
                    : QStringLiteral("plim_310/plim_310_reversal.dll");
}

void Plim310PageState::onArgumentsTaken() {
    getCurrentLightEffectDirectionEnum();
    reStartSceneModel();
}

// Any direction but left counts as right.
void Plim310PageState::getCurrentLightEffectDirectionEnum() {
    if (const auto product = shownLedProduct()) {
        m_isLeft = product->linkageDirectionEnum == LightEffectDirectionEnum::left;
        m_direction = m_isLeft ? LightEffectDirectionEnum::left : LightEffectDirectionEnum::right;
    }
}

// Always a rebuild; without the product, or with another one chosen since,
// nothing is sent, stored or restarted.
void Plim310PageState::onReversal() {
    setState([this] {
        const auto product = shownLedProduct();
        if (!product || !lightsItsOwnLamp(context(), *product)) {
            return;
        }
        PlimLampReversalRecorder& recorder = plimLampReversalRecorder(context());
        const bool wasLeft = m_isLeft;
        const LightEffectDirectionEnum newDirection =
            PlimLampReversalRecorder::getDirection(!wasLeft);
        recorder.sendCommandData(*product, newDirection, wasLeft, true);
        tellIfNotSaved(recorder.save(specialViewModel()->productIdentityID,
                                     newDirection == LightEffectDirectionEnum::right, wasLeft),
                       recorder.storePath());
        getCurrentLightEffectDirectionEnum();
        reStartSceneModel();
    });
}

void Plim310PageState::reStartSceneModel() {
    if (!m_direction) {
        return;
    }
    const ColorRgbModel colour = m_isLeft ? kRed : kBlue;
    fillSceneModel(kDirectionSceneId, kPageName, {colour, colour},
                   QStringLiteral("MarqueeSceneTemplate"), kDirectionSceneSpeed);
    cancel(m_pendingRestart);
    m_pendingRestart = kNoTimer;
    if (!startSceneModel()) {
        // By then the gate is open: the lamp ends in the colour of its direction.
        m_pendingRestart = after(kSceneGateMs, [this] {
            m_pendingRestart = kNoTimer;
            reStartSceneModel();
        });
    }
}

}  // namespace kelto

#include "pages/devices/Plim310PageState.h"

#include "core/PlimLampReversalRecorder.h"

namespace kelto {

namespace {

constexpr int kDirectionSceneId = 11;
constexpr int kDirectionSceneSpeed = 20;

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

// Always a rebuild; without the product nothing is sent, stored or restarted.
void Plim310PageState::onReversal() {
    setState([this] {
        const auto product = shownLedProduct();
        if (!product) {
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

/*
 * Maps each bar page kind to its model and carries the left/right reversal between page, product,
 * device worker and store. Taking the route arguments copies the product's flag into the page; a
 * swap goes the other way, through the product, the command and the file, and reaches the page's
 * copy last.
 */
#include "pages/devices/BarFamilyPageState.h"

#include "core/BarLightReversalRecorder.h"
#include "core/DeviceCommandSink.h"

namespace kelto {

// The models are function statics, built on the first call and kept until the program ends, so
// callers may hold the returned pointer.
const BarFamilyModel* barFamilyModel(SpecialPageKind kind) {
    static const BarFamilyModel vantu2{QStringLiteral("NolvaVantu2Page"),
                                       QStringLiteral("nolva_vantu2/nolva_vantu2_order.dll")};
    static const BarFamilyModel vantu3{QStringLiteral("NolvaVantu3_27_Page"),
                                       QStringLiteral("nolva_vantu3_27/nolva_vantu3_27_order.dll")};
    static const BarFamilyModel vantu4{QStringLiteral("NolvaVantu4_24_Page"),
                                       QStringLiteral("nolva_vantu4/nolva_vantu4_order.dll"), 380};
    static const BarFamilyModel vantu5{QStringLiteral("NolvaVantu5Page"),
                                       QStringLiteral("nolva_vantu5/nolva_vantu5_order.dll")};
    // The USB lamp goes under its sibling's name and shows its picture whole.
    static const BarFamilyModel tesk2Usb{
        QStringLiteral("NolvaVantu2Page"),
        QStringLiteral("nolva_tesk2_usb/nolva_tesk2_usb_order.dll"), 430, ImageFit::contain};
    switch (kind) {
        case SpecialPageKind::nolvaVantu2:
            return &vantu2;
        case SpecialPageKind::nolvaVantu3:
            return &vantu3;
        case SpecialPageKind::nolvaVantu4:
            return &vantu4;
        case SpecialPageKind::nolvaVantu5:
            return &vantu5;
        case SpecialPageKind::nolvaTesk2Usb:
            return &tesk2Usb;
        default:
            return nullptr;
    }
}

BarFamilyPageState::BarFamilyPageState(const BarFamilyModel& family,
                                       std::optional<QVariantMap> arguments, ThreadContext& context)
    : BarPageState(family.pageName, std::move(arguments), context), m_family(family) {}

void BarFamilyPageState::readLeftRightReversal() {
    // Without a product the page keeps the value it had, which is false at first.
    if (const auto product = shownLedProduct()) {
        m_isLeftRightReversal = product->isReversal;
    }
}

// Nothing on the page shows the value: no rebuild.
void BarFamilyPageState::setLeftRightReversal(bool value) {
    const auto product = shownLedProduct();
    if (!product) {
        return;
    }
    // A product was found, so the view model is set: shownLedProduct returns null without one.
    const QString& identity = specialViewModel()->productIdentityID;
    product->isReversal = value;
    // The product's present linkageDirectionEnum goes along unchanged, because the command carries
    // direction and reversal together.
    postExtraCommand(context(), identity, ExtraSendCommandEnum::lightDirectionAndReversalColor,
                     LightDirectionReversalData{product->linkageDirectionEnum, value, false});
    // The device has the value even when the file does not.
    BarLightReversalRecorder& recorder = barLightReversalRecorder(context());
    tellIfNotSaved(recorder.save(identity, false, value), recorder.storePath());
    // Set even after a failed save, so the next tap toggles from what was last sent: with false
    // shown, one tap sends true and the next sends false.
    m_isLeftRightReversal = value;
}

}  // namespace kelto

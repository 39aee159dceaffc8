/*
 * Turns the area colours of a light model into one serial frame for a wired LED product and queues
 * it on the product's port. The colours pass through balance, mirroring and strip ordering, then
 * through the frame builder for the product type. Balance and mirroring are optional, so a pointer
 * follows whichever model is current: the input, the cached balanced copy or the mirrored scratch
 * copy. The scratch members are overwritten from one product to the next.
 */
#include "device/LedProductColorSender.h"

#include "core/ProductCatalogue.h"
#include "device/LedColorFrames.h"

namespace kelto {

bool LedProductColorSender::portTakesFrame(SerialPortConnection& connection) {
    return connection.serialPort().isOpened() &&
           m_timeGate.checkTimeGate(connection.serialPort().portName(), kPortFrameGateMs);
}

bool LedProductColorSender::sendLedProductColor(SerialPortConnection& connection,
                                                const LedProductModel& product,
                                                const DeviceLightModel& model) {
    // The LED test comes first so that a product without LEDs does not use up the gate of its
    // port. The true returns from here to the frame build mean that nothing was due, not that a
    // frame went out.
    if (!takesColorFrames(product) || !portTakesFrame(connection)) {
        return true;
    }
    if (!model.outPutColorAreaModel) {
        return true;
    }
    if (product.isWin11DL && isWin11DlType(product.pid) && m_selection.isWin11DynamicLightVersion) {
        return true;  // Windows drives it
    }
    // Balance and mirror work on copies: the stored and last-sent models stay.
    const AreaColorModel* area = &*model.outPutColorAreaModel;
    // The RGBW type skips this step because its frame builder applies the rates itself, to the
    // colour LEDs only; balancing here too would scale them twice.
    if (model.isColorCorrection && !model.isBypassProcessing && product.pid != kRgbwProductType) {
        area = &m_balance.balanced(*area, product, liftsSaturation(model));
    }
    if (product.isReversal) {
        // Mirroring works in place, so it gets its own copy; mirroring the cached balanced area
        // would hand reversed colours to the next product that hits the cache.
        m_area = *area;
        area = &mirrorAreaModel(m_area, product);
    }
    m_leds.clear();
    appendOrderedLedColors(m_leds, *area, product);
    QByteArray bytes =
        buildColorFrame(model, product, m_leds, model.outPutColorAreaModel->whiteLedModel);
    if (bytes.isEmpty()) {
        return false;
    }
    connection.enqueueFrame(std::move(bytes), model.isMustSend);
    return true;
}

const AreaColorModel& BalancedAreaCache::balanced(const AreaColorModel& source,
                                                  const ProductModel& product,
                                                  bool saturationLift) {
    const LedCorrection correction = LedCorrection::of(product);
    if (m_valid && correction == m_correction && saturationLift == m_saturationLift &&
        source == m_source) {
        return m_balanced;
    }
    // Holding the tables keeps their addresses from naming other tables.
    m_tables = {product.redTable, product.greenTable, product.blueTable};
    m_correction = correction;
    m_saturationLift = saturationLift;
    m_source = source;
    m_balanced = source;
    applyColorBalance(m_balanced, correction, saturationLift);
    m_valid = true;
    return m_balanced;
}

QByteArray LedProductColorSender::buildColorFrame(const DeviceLightModel& model,
                                                  const ProductModel& product,
                                                  const ColorRgbList& leds,
                                                  const WhiteLedModel& whiteLedModel) {
    if (product.pid == kRgbwProductType) {
        return m_rgbw.colorsToSerialDataFromKelto7(liftsSaturation(model), product, leds,
                                                   whiteLedModel);
    }
    return colorsToSerialData(leds);
}

}  // namespace kelto

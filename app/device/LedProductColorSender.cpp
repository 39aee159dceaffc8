#include "device/LedProductColorSender.h"

#include "core/ProductCatalogue.h"
#include "core/RunTimeProductVariable.h"
#include "runtime/TimeGate.h"

namespace kelto {

bool portTakesFrame(SerialPortConnection& connection) {
    return connection.serialPort().isOpened() &&
           checkTimeGate(connection.serialPort().portName(), kPortFrameGateMs);
}

bool LedProductColorSender::sendLedProductColor(SerialPortConnection& connection,
                                                const LedProductModel& product,
                                                const DeviceLightModel& model) {
    if (!portTakesFrame(connection)) {
        return true;
    }
    if (!model.outPutColorAreaModel) {
        return true;
    }
    if (runTimeSelectionState().isWin11DynamicLightVersion && isWin11DlType(product.pid) &&
        product.isWin11DL) {
        return true;  // Windows drives it
    }
    // Balance and mirror work on a copy: the stored and last-sent models stay.
    m_area = *model.outPutColorAreaModel;
    if (model.isColorCorrection && !model.isBypassProcessing && product.pid != kRgbwProductType) {
        applyColorBalance(m_area, product, liftsSaturation(model));
    }
    m_leds.clear();
    appendOrderedLedColors(m_leds, mirrorAreaModel(m_area, product), product);
    QByteArray bytes =
        buildColorFrame(model, product, m_leds, model.outPutColorAreaModel->whiteLedModel);
    if (bytes.isEmpty()) {
        return false;
    }
    connection.enqueueFrame(std::move(bytes), model.isMustSend);
    return true;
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

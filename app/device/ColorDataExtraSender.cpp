/*
 * Turns one light model into colour frames for one product and queues them on its connection. A
 * manager's sub-devices are split into groups and each group gets a frame of its own, filled from
 * the extra list, from the area colours or with black. An LED product gets one frame from a
 * mirrored and, where asked, corrected copy of the areas. The grouping, colour and area members
 * are buffers that later calls overwrite, so calls on one object must not overlap.
 */
#include "device/ColorDataExtraSender.h"

#include "core/config/DeviceConfigStores.h"
#include "device/LedColorFrames.h"
#include "device/SerialPortConnection.h"

#include <algorithm>
#include <stdexcept>

namespace kelto {

namespace {

bool hasAreaColours(const AreaColorModel& area) {
    return std::any_of(kStripOrder.begin(), kStripOrder.end(),
                       [&area](LightArea side) { return !area.lightList(side).empty(); });
}

}  // namespace

ProductColorPaths::ProductColorPaths(ThreadContext& context, LedProductColorSender& ledSender)
    : m_subdeviceConfig(context.service<SubdeviceConfigFileProxy>()), m_ledSender(ledSender) {}

void ProductColorPaths::handleAndSendColorDataExtra(SerialPortConnection& connection,
                                                    ProductModel& product,
                                                    const DeviceLightModel& model,
                                                    std::span<const ColorRgbModel> exColours) {
    if (!m_ledSender.portTakesFrame(connection)) {
        return;
    }
    if (auto* manager = dynamic_cast<ProductWirelessManagerModel*>(&product)) {
        sendManagerFrames(connection, *manager, model, ColourSource::extraList, exColours);
    } else if (const auto* led = dynamic_cast<const LedProductModel*>(&product)) {
        sendLedProductColors(connection, *led, model);
    }
}

void ProductColorPaths::sendManagerAreaColor(SerialPortConnection& connection,
                                             ProductWirelessManagerModel& manager,
                                             const DeviceLightModel& model) {
    // Areas without a single colour are dropped before grouping, and the null check here is what
    // lets sendManagerFrames dereference the area model when its source is areas.
    if (!m_ledSender.portTakesFrame(connection) || manager.wirelessDeviceList.empty() ||
        !model.outPutColorAreaModel || !hasAreaColours(*model.outPutColorAreaModel)) {
        return;
    }
    sendManagerFrames(connection, manager, model, ColourSource::areas);
}

void ProductColorPaths::sendManagerFrames(SerialPortConnection& connection,
                                          ProductWirelessManagerModel& manager,
                                          const DeviceLightModel& model, ColourSource source,
                                          std::span<const ColorRgbModel> exColours) {
    const SubDeviceModelList& all = manager.wirelessDeviceList;
    groupSubDevices(all, m_grouping);
    m_oversize.report(m_grouping);
    // Refreshed once before the loop, not per group, so a message with many groups costs one look
    // at the file.
    m_subdeviceConfig.refreshIfChanged();
    // A lights-off frame blacks every LED of every sub-device, wherever the
    // areas or the list of the mode before would leave some without colour.
    const bool turnOff = model.outPutColorAreaModel && model.outPutColorAreaModel->isTurnOff;
    for (const SubDeviceGroup& group : m_grouping.groups()) {
        m_colours.clear();
        if (turnOff) {
            for (const auto& member : group.members) {
                // resize adds default entries: members with 20, -1 and 30 LEDs give 50, because a
                // negative count is taken as 0.
                m_colours.resize(m_colours.size() +
                                 static_cast<std::size_t>(std::max(0, member->allLightNum)));
            }
        } else if (source == ColourSource::areas) {
            groupAreaColors(*model.outPutColorAreaModel, group.members, m_colours);
        } else {
            // The whole list goes along with the group because exColours follows the list's order,
            // not the group's.
            sliceGroupColors(group.members, all, exColours, m_colours);
        }
        connection.enqueueFrame(buildWirelessColorFrame(group.members, m_colours, model,
                                                        &m_subdeviceConfig, &correctProductColor),
                                model.isMustSend);
    }
}

void ProductColorPaths::sendLedProductColors(SerialPortConnection& connection,
                                             const LedProductModel& product,
                                             const DeviceLightModel& model) {
    if (!model.outPutColorAreaModel || !takesColorFrames(product)) {
        return;
    }
    // Mirroring works on a copy: the stored and last-sent models stay.
    m_area = *model.outPutColorAreaModel;
    m_leds.clear();
    appendOrderedLedColors(m_leds, mirrorAreaModel(m_area, product), product);
    // Bypass wins over correction: with both flags set the colours stay as ordered above.
    if (model.isColorCorrection && !model.isBypassProcessing) {
        // The RGBW builder corrects its colour LEDs once more.
        for (ColorRgbModel& led : m_leds) {
            led = correctProductColor(led, model, product);
        }
    }
    // The white values come from the message itself, not from the mirrored copy.
    QByteArray bytes = m_ledSender.buildColorFrame(model, product, m_leds,
                                                   model.outPutColorAreaModel->whiteLedModel);
    // An empty result is the builder's sign that the frame does not fit; throwing here leaves
    // nothing queued for this product.
    if (bytes.isEmpty()) {
        throw std::length_error("colour frame too long for the length field");
    }
    connection.enqueueFrame(std::move(bytes), model.isMustSend);
}

}  // namespace kelto

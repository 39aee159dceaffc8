#pragma once

#include "device/ColorDataExtraSender.h"
#include "device/ColorOutputDispatcher.h"
#include "device/DeviceLightModelStore.h"
#include "device/LedProductColorSender.h"
#include "device/SerialPortConnection.h"
#include "model/DeviceLightModel.h"
#include "model/ProductModel.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace kelto {

class SerialPortAdapter;

// What the colour output reaches of the port side on a tick: the products
// of the last scan and the connections, in their list orders.
class ColorOutputPorts {
public:
    virtual ~ColorOutputPorts() = default;
    virtual const ProductModelList& productModelList() const = 0;
    virtual std::size_t connectionCount() const = 0;
    virtual SerialPortConnection& connectionAt(std::size_t index) = 0;
    // The page shown when the message left; the serial log writes it.
    virtual void setPageCode(int pageCode) = 0;
};

// The device worker's colour output: on each tick, for every link, the
// rules that decide whether its newest model goes out (the same-colour
// filter; light off gives black), then the routing of the model to the
// products it addresses by its send type.
class DeviceColorOutput final : public ColorOutputDispatcher {
public:
    // An unchanged colour goes out on the two ticks after a change, then
    // once every this many ticks.
    static constexpr int kSameColorResetCount = 50;
    static constexpr int kSameColorFreeRepeats = 2;

    // With the thread's product-level paths (ProductColorPaths).
    explicit DeviceColorOutput(ThreadContext& context);
    // With other product-level paths; null: those products get nothing.
    DeviceColorOutput(ThreadContext& context, std::unique_ptr<ColorDataExtraSender> extraSender);

    void sendColors(DeviceColorState& state, SerialPortAdapter& adapter, bool isPause) override;

    // One tick: prunes the link names, then the send rules for each link in
    // order. A product that fails is reported once and skipped; the other
    // products and links are still served.
    void runTick(DeviceColorState& state, ColorOutputPorts& ports, bool isPause);

    static void pruneLinkNames(DeviceColorState& state, const ProductModelList& products);
    void sendRulesForLink(DeviceColorState& state, const QString& link, ColorOutputPorts& ports,
                          bool isPause);
    // The products the model addresses, by its send type. A linked model's
    // extra list gives every wireless manager its own section, after the
    // sections of the managers before it in the product list.
    void sendColorBySendType(DeviceLightModel& model, ColorOutputPorts& ports);

    // The copy of what last went out for a link, or null.
    const DeviceLightModel* lastSentModel(const QString& link) const;
    LedProductColorSender& ledProductColorSender() { return m_ledSender; }

private:
    enum class Path { area, perProduct };

    void sendToProduct(Path path, ProductModel& product, SerialPortConnection& connection,
                       const DeviceLightModel& model, std::span<const ColorRgbModel> exColours);
    void sendAreaPath(ProductModel& product, SerialPortConnection& connection,
                      const DeviceLightModel& model);
    void handleDeviceLightTypeExtra(ProductModel& product, SerialPortConnection& connection,
                                    const DeviceLightModel& model,
                                    std::span<const ColorRgbModel> exColours);
    void reportOnce(const ProductModel& product, const QString& message);

    DeviceLightModelStore m_store;
    LedProductColorSender m_ledSender;
    std::unique_ptr<ColorDataExtraSender> m_extraSender;
    QHash<QString, DeviceLightModel> m_lastSentModels;
    QHash<QString, int> m_sameColorCounts;
    QSet<QString> m_reportedFailures;
};

// Nothing the same-colour filter looks at changed: colours of every area,
// the extra list, and the white LEDs (only in the onlyRGB mode; white
// output always counts as changed).
bool isSameAsLastSent(const DeviceLightModel& model, const DeviceLightModel& last);

}  // namespace kelto

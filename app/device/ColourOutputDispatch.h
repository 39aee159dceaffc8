#pragma once

#include "device/DeviceLightModelStore.h"
#include "device/LedProductColorSender.h"
#include "device/SerialPortConnection.h"
#include "model/DeviceLightModel.h"
#include "model/ProductModel.h"
#include "model/ProductWirelessManagerModel.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <cstddef>
#include <vector>

namespace kelto {

// What the colour output reaches of the port side on a tick: the products
// of the last scan and the open connections, in their list orders.
class ColourOutputPorts {
public:
    virtual ~ColourOutputPorts() = default;
    virtual const ProductModelList& productModelList() const = 0;
    virtual std::size_t connectionCount() const = 0;
    virtual SerialPortConnection& connectionAt(std::size_t index) = 0;
    // The page shown when the message left; the serial log writes it.
    virtual void setPageCode(int pageCode) = 0;
};

// The per-product colour path (send types WIRELESS and ALLSEND) and the area
// path of wireless managers. Both check their port and gate themselves.
class ColorDataExtraSender {
public:
    virtual ~ColorDataExtraSender() = default;
    virtual void handleAndSendColorDataExtra(SerialPortConnection& connection,
                                             ProductModel& product,
                                             const DeviceLightModel& model) = 0;
    virtual void sendManagerAreaColor(SerialPortConnection& connection,
                                      ProductWirelessManagerModel& manager,
                                      const DeviceLightModel& model) = 0;
};

// The device worker's colour output: the newest model of every link, the
// rules that decide on each tick whether it goes out (the same-colour
// filter, light off gives black), and the routing of a model to the products
// it addresses.
class ColourOutputDispatch {
public:
    // An unchanged colour goes out on the two ticks after a change and then
    // once every this many ticks.
    static constexpr int kSameColorResetCount = 50;
    static constexpr int kSameColorFreeRepeats = 2;

    // The intake of a colour message (one that carries an area model).
    void onDeviceLightModel(const DeviceLightModel& model);

    // One tick: prunes the link names, then the send rules for each link in
    // order. A product that fails is reported once and skipped; the others
    // are still served.
    void runTick(ColourOutputPorts& ports, bool isPaused);

    void pruneLinkNames(const ProductModelList& products);
    void sendRulesForLink(const QString& link, ColourOutputPorts& ports, bool isPaused);
    void sendColorBySendType(DeviceLightModel& model, ColourOutputPorts& ports);

    // Wireless managers and the per-product path go here (none: not served).
    void setColorDataExtraSender(ColorDataExtraSender* sender) { m_extraSender = sender; }

    const std::vector<QString>& linkNames() const { return m_linkNames; }
    bool isLinkageMode() const { return m_isLinkageMode; }
    // The copy of what last went out for a link, or null.
    const DeviceLightModel* lastSentModel(const QString& link) const;
    DeviceLightModelStore& store() { return m_store; }
    LedProductColorSender& ledProductColorSender() { return m_ledSender; }

private:
    enum class Path { area, perProduct };

    void sendToProduct(Path path, ProductModel& product, SerialPortConnection& connection,
                       const DeviceLightModel& model);
    void sendAreaPath(ProductModel& product, SerialPortConnection& connection,
                      const DeviceLightModel& model);
    void handleDeviceLightTypeExtra(ProductModel& product, SerialPortConnection& connection,
                                    const DeviceLightModel& model);
    void reportOnce(const ProductModel& product, const QString& message);

    DeviceLightModelStore m_store;
    LedProductColorSender m_ledSender;
    ColorDataExtraSender* m_extraSender = nullptr;
    std::vector<QString> m_linkNames;
    std::vector<QString> m_keptLinkNames;  // buffer of pruneLinkNames
    QHash<QString, DeviceLightModel> m_lastSentModels;
    QHash<QString, int> m_sameColorCounts;
    bool m_isLinkageMode = false;
    QSet<QString> m_reportedFailures;
};

// Nothing the same-colour filter looks at changed: colours of every area,
// the extra list, and the white LEDs (only in the onlyRGB mode; white
// output always counts as changed).
bool isSameAsLastSent(const DeviceLightModel& model, const DeviceLightModel& last);

}  // namespace kelto

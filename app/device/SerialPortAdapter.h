#pragma once

#include "device/BadReplyLog.h"
#include "device/DeviceFrameProtocol.h"
#include "device/FrameAssembler.h"
#include "device/SerialPortConnection.h"
#include "device/WirelessManagerHandler.h"
#include "model/AreaChangeResult.h"
#include "model/ProductModel.h"
#include "platform/serialports/SerialPortLister.h"
#include "runtime/ThreadContext.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace kelto {

// The device worker's view of its ports: lists them, keeps one connection
// per open port, sends each port without a product the identify frame,
// turns identification replies into product models and routes every other
// reply (result reports to the serial log, manager replies to the wireless
// handler); bytes that are no valid reply are counted in the serial log.
// Everything runs on the worker's event loop.
class SerialPortAdapter final : public QObject {
public:
    using ConnectionList = std::vector<std::shared_ptr<SerialPortConnection>>;

    static constexpr int kReplyStepMs = 10;
    static constexpr int kFirstScanSettleMs = 10;
    static inline const QString kParseErrorHookName = QStringLiteral("class SerialPortAdapter");

    // Lists ports with the SerialPortLister installed on the thread (throws
    // when there is none).
    explicit SerialPortAdapter(ThreadContext& context);
    SerialPortAdapter(const SerialPortAdapter&) = delete;
    SerialPortAdapter& operator=(const SerialPortAdapter&) = delete;
    ~SerialPortAdapter() override;  // closes every port

    // One scan: drops vanished ports, carries identified products over,
    // opens and identifies the rest. The product list is replaced only when
    // a port vanished, and on the first scan; identification replies grow it.
    const ProductModelList& scanPorts();
    bool closeVanishedPorts(const std::vector<QString>& names);
    bool collectProductOfPort(ProductModelList& temporaryList, const QString& name);
    void openPort(const QString& name, const std::shared_ptr<ProductModelList>& temporaryList,
                  int position);
    void startListening(const std::shared_ptr<SerialPortConnection>& connection,
                        const std::shared_ptr<ProductModelList>& temporaryList, const QString& name,
                        int position);
    // A chunk read from the port of that name.
    void onPortData(const QString& name, const QByteArray& chunk);
    void dispatchReply(int code, const FrameData& readData, SerialPortConnection& connection,
                       const std::shared_ptr<ProductModelList>& temporaryList);
    // Every connection's sender stopped and its port closed.
    void closeAllPorts();
    // closeAllPorts after writing what each port still has queued (at most
    // timeoutMs for all of them).
    void drainAndCloseAllPorts(int timeoutMs);

    // The product of an identification reply; none when the reply is too
    // short for its fields (reported under "class SerialPortAdapter").
    static std::shared_ptr<ProductModel> parseIdentification(FrameView readData,
                                                             const QString& portName);

    const ProductModelList& productModelList() const { return *m_products; }
    ProductModelList& productModelList() { return *m_products; }
    const ConnectionList& connections() const { return m_connections; }
    // The connections of a port name that have their port open.
    std::vector<SerialPortConnection*> openConnectionsOf(const QString& portName) const;
    // The first connection of the port name whose port is open, or null.
    SerialPortConnection* findOpenConnection(const QString& portName) const;
    WirelessManagerHandler& wirelessManagerHandler() { return *m_wireless; }
    void setWirelessManagerHandler(std::unique_ptr<WirelessManagerHandler> handler);

    // Reset after every report.
    AreaChangeResult areaResult = AreaChangeResult::none;
    // Of the last port the scan tried to open: empty, "usbOccupy" or
    // "usbNoPermission" with the device and its group in accessDenial.
    QString statusText;
    std::optional<PortAccessDenial> accessDenial;
    bool isFirstScan = true;
    // The page code of the last colour message dispatched; only logged.
    int pageCode = 0;
    // One automatic scan for the first wireless manager found.
    bool mayAutoScan = true;

private:
    struct PortReplyContext {
        std::weak_ptr<SerialPortConnection> connection;
        std::shared_ptr<ProductModelList> temporaryList;
        int position = 0;
    };

    void handleChunk(const QString& name, const QByteArray& chunk);
    // Writes why a port did not open to the serial log, once per port until
    // the cause changes.
    void logOpenFailure(const QString& name, const QString& cause);

    ThreadContext& m_context;
    SerialPortLister& m_lister;
    std::shared_ptr<ProductModelList> m_products = std::make_shared<ProductModelList>();
    ConnectionList m_connections;
    std::map<QString, PortReplyContext> m_replyContexts;  // the latest binding per port
    std::map<QString, FrameAssembler> m_assemblers;       // joins replies cut at a read
    std::map<QString, QString> m_openFailureCauses;       // the last one logged per port
    std::unique_ptr<WirelessManagerHandler> m_wireless;
    BadReplyLog m_badReplies;
};

}  // namespace kelto

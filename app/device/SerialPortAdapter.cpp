/*
 * Turns the device worker's serial ports into a list of product models. A scan closes connections
 * whose port is gone or shut, carries known products over, and opens and identifies the remaining
 * ports. Data then comes back through the port's poll: a chunk waits a short delay, is joined into
 * frames, and each frame is validated and dispatched as an identification, a result report or a
 * wireless manager reply. The map of reply contexts ties a port name to the connection and list of
 * the scan that last asked it, so scans and late replies meet there.
 */
#include "device/SerialPortAdapter.h"

#include "core/ErrorLogHandler.h"
#include "core/ProductCatalogue.h"
#include "core/ProductModelFactory.h"
#include "device/DeviceReplies.h"
#include "device/SerialLog.h"
#include "model/FindStatusMessage.h"
#include "model/ProductWirelessManagerModel.h"
#include "platform/serialports/SerialPortLister.h"

#include <QDeadlineTimer>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace kelto {

namespace {

// Guards against duplicates: a port that has not answered is asked again by the next scan, so two
// identification replies can arrive for one port, and the second must not add another product.
bool hasProductOnPort(const ProductModelList& list, const QString& portName) {
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& product) { return product->portName == portName; });
}

// The hook is a local object, set up under the adapter's name before the error is reported and
// gone again when the function returns.
void reportParseError(const QString& message) {
    ErrorLogHandler hook;
    hook.init(SerialPortAdapter::kParseErrorHookName);
    reportError(message);
}

}  // namespace

SerialPortAdapter::SerialPortAdapter(ThreadContext& context)
    : m_context(context),
      m_lister(context.require<SerialPortLister>()),
      m_wireless(makeWirelessManagerHandler(context)),
      m_badReplies(context) {}

SerialPortAdapter::~SerialPortAdapter() {
    closeAllPorts();
}

// A null handler is ignored and the present one stays, because the reply path dereferences
// m_wireless without a check.
void SerialPortAdapter::setWirelessManagerHandler(std::unique_ptr<WirelessManagerHandler> handler) {
    if (handler) {
        m_wireless = std::move(handler);
    }
}

// Replies reach the adapter through the event loop, so the list returned here holds carried-over
// products at most; newly opened ports join it after the scan has returned.
const ProductModelList& SerialPortAdapter::scanPorts() {
    statusText.clear();
    accessDenial.reset();
    const std::vector<QString> names = m_lister.getAvailablePorts();
    // Runs before the loop so that a port closed by a bad reply loses its old connection first and
    // is opened and identified anew within the same scan.
    const bool changed = closeVanishedPorts(names);
    auto temporaryList = std::make_shared<ProductModelList>();
    for (std::size_t position = 0; position < names.size(); ++position) {
        const QString& name = names[position];
        // The first empty name ends the scan; names behind it are not looked at.
        if (name.isEmpty()) {
            break;
        }
        if (!collectProductOfPort(*temporaryList, name)) {
            openPort(name, temporaryList, static_cast<int>(position));
        }
    }
    // With no port gone, m_products stays in place and the new list lives on only in the reply
    // contexts. When a port is gone, its product disappears simply because it was not collected
    // into the list that now takes over.
    if (changed || isFirstScan) {
        m_products = temporaryList;
        if (isFirstScan) {
            m_context.scheduler().after(kFirstScanSettleMs, this, [this] { isFirstScan = false; });
        }
    }
    return *m_products;
}

// Besides unplugged ports this catches connections whose port was closed while the device is still
// listed. Products are not touched here; the return value tells the scan to replace the list.
bool SerialPortAdapter::closeVanishedPorts(const std::vector<QString>& names) {
    const auto vanished = [&](const std::shared_ptr<SerialPortConnection>& connection) {
        const QString& name = connection->serialPort().portName();
        return !connection->serialPort().isOpened() ||
               std::find(names.begin(), names.end(), name) == names.end();
    };
    bool removed = false;
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (vanished(*it)) {
            (*it)->close();
            it = m_connections.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

// True only for a port that is open and already has a product. An open port still waiting for its
// identification reply gives false, which sends it through openPort to be asked again.
bool SerialPortAdapter::collectProductOfPort(ProductModelList& temporaryList, const QString& name) {
    if (findOpenConnection(name) == nullptr) {
        return false;
    }
    const auto product =
        std::find_if(m_products->begin(), m_products->end(),
                     [&](const auto& candidate) { return candidate->portName == name; });
    if (product == m_products->end()) {
        return false;
    }
    temporaryList.push_back(*product);
    return true;
}

void SerialPortAdapter::openPort(const QString& name,
                                 const std::shared_ptr<ProductModelList>& temporaryList,
                                 int position) {
    std::shared_ptr<SerialPortConnection> connection;
    for (const auto& existing : m_connections) {
        if (existing->serialPort().portName() == name && existing->serialPort().isOpened()) {
            connection = existing;  // opened before and not answered yet
            break;
        }
    }
    const bool isNew = connection == nullptr;
    if (isNew) {
        connection = std::make_shared<SerialPortConnection>(m_context, name);
        // A connection that fails to open never enters m_connections, so the next scan starts over
        // with a new one. The cause and the denial are read before the connection is dropped.
        const Expected<void> opened = connection->open();
        if (!opened) {
            logOpenFailure(name, connection->serialPort().lastOpenFailureCause());
            accessDenial = connection->serialPort().lastAccessDenial();
            connection->close();
            statusText =
                accessDenial ? FindStatusMessage::kUsbNoPermission : FindStatusMessage::kUsbOccupy;
            return;
        }
        m_openFailureCauses.erase(name);
        m_assemblers.erase(name);  // a new device: nothing of the old one continues
    }
    // The handler is bound before the identify frame is queued. For a port still open from an
    // earlier scan this only swaps in the new list and position, as its sender is already running.
    startListening(connection, temporaryList, name, position);
    connection->sendIdentify();
    if (isNew) {
        m_connections.push_back(connection);
        connection->startSender();
    }
    // The status follows the last port tried: if the first port is denied and the second opens,
    // the scan ends with an empty status.
    statusText.clear();
    accessDenial.reset();
}

// An empty cause is stored but not written. That also re-arms the log: "denied", "denied", empty,
// "denied" writes two lines, the first and the last.
void SerialPortAdapter::logOpenFailure(const QString& name, const QString& cause) {
    QString& logged = m_openFailureCauses[name];
    if (cause == logged) {
        return;
    }
    logged = cause;
    if (!cause.isEmpty()) {
        writeSerialLog(QStringLiteral("Open port failed: ") + cause);
    }
}

void SerialPortAdapter::startListening(const std::shared_ptr<SerialPortConnection>& connection,
                                       const std::shared_ptr<ProductModelList>& temporaryList,
                                       const QString& name, int position) {
    m_replyContexts.insert_or_assign(name, PortReplyContext{connection, temporaryList, position});
    // The port object is cached for the thread's lifetime and can outlive this adapter, so the
    // handler holds a guarded pointer that turns null when the adapter is destroyed.
    const QPointer<SerialPortAdapter> self(this);
    connection->serialPort().startReading([self, name](const QByteArray& chunk) {
        if (self) {
            self->onPortData(name, chunk);
        }
    });
}

void SerialPortAdapter::onPortData(const QString& name, const QByteArray& chunk) {
    const auto context = m_replyContexts.find(name);
    if (context == m_replyContexts.end()) {
        return;
    }
    // The delay grows with the port's place in the scan: position 0 waits 10 ms, position 2 waits
    // 30 ms, so chunks read from several ports in one poll are handled one after another.
    const int delayMs = (context->second.position + 1) * kReplyStepMs;
    m_context.scheduler().after(delayMs, this, [this, name, chunk] { handleChunk(name, chunk); });
}

void SerialPortAdapter::handleChunk(const QString& name, const QByteArray& chunk) {
    const auto found = m_replyContexts.find(name);
    if (found == m_replyContexts.end()) {
        return;
    }
    // Copied because a scan may rebind the name while frames are waiting; they keep the connection
    // and list that were bound when their chunk was handled.
    const PortReplyContext context = found->second;
    // The assembler stays in the map between chunks, so a reply whose start came in one read can
    // be completed by the next. A chunk may therefore yield no frame at all.
    FrameAssembler& assembler = m_assemblers[name];
    std::vector<FrameData> frames = assembler.takeFrames(frameView(chunk));
    m_badReplies.count(name, assembler.droppedBytes());
    // Frames of one chunk are dispatched 10 ms apart: the first after 0 ms, the third after 20 ms.
    // The connection is held weakly, so a waiting frame does not keep a removed one alive.
    for (std::size_t k = 0; k < frames.size(); ++k) {
        m_context.scheduler().after(
            static_cast<int>(k) * kReplyStepMs, this,
            [this, context, frame = std::move(frames[k])]() {
                const std::shared_ptr<SerialPortConnection> connection = context.connection.lock();
                if (!connection) {
                    return;  // removed by a scan since
                }
                dispatchReply(validateFrame(frame), frame, *connection, context.temporaryList);
            });
    }
}

void SerialPortAdapter::dispatchReply(int code, const FrameData& readData,
                                      SerialPortConnection& connection,
                                      const std::shared_ptr<ProductModelList>& temporaryList) {
    switch (code) {
        case -1:
            m_badReplies.count(connection.serialPort().portName(), readData);
            connection.close();  // the next scan removes it and identifies the port again
            return;
        case frame::kReplyIdentification: {
            const auto product = parseIdentification(readData, connection.serialPort().portName());
            // Past the first scan the product joins the list as it is now:
            // the list of the scan that asked may be older, and taking it
            // back would drop what was found since and bring back what was
            // unplugged since.
            ProductModelList& list = isFirstScan ? *temporaryList : *m_products;
            if (product && product->company == CompanyEnum::common &&
                !hasProductOnPort(list, product->portName)) {
                list.push_back(product);
                m_wireless->offerAutoScan(*this, product);
            }
            return;
        }
        case frame::kReplyResultReport: {
            const std::optional<int> result = readResultCode(readData);
            // A report without a readable result code is logged as -1.
            writeSerialLog(QStringLiteral("F--Result=") + QString::number(result.value_or(-1)) +
                           QStringLiteral(" --pageCode==") + QString::number(pageCode));
            return;
        }
        default:
            break;
    }
    const QString& portName = connection.serialPort().portName();
    // Searches from the newest product backwards and stops at the first one on this port. If that
    // is not a wireless manager, the reply is ignored.
    for (auto it = m_products->rbegin(); it != m_products->rend(); ++it) {
        if ((*it)->portName == portName) {
            if (auto* manager = dynamic_cast<ProductWirelessManagerModel*>(it->get())) {
                m_wireless->handleWirelessReply(*this, readData, *manager, connection);
            }
            return;
        }
    }
}

// Gives null as soon as a needed field is missing, so a half-filled model never reaches the list.
// A product that is neither a manager nor an LED product is returned with just its id, name and
// port.
std::shared_ptr<ProductModel> SerialPortAdapter::parseIdentification(FrameView readData,
                                                                     const QString& portName) {
    const std::optional<int> pid = readIdentifiedTypeId(readData);
    if (!pid) {
        reportParseError(QStringLiteral("identification reply without a type id"));
        return nullptr;
    }
    std::shared_ptr<ProductModel> product = createProductModel(*pid);
    product->pid = *pid;
    product->productName = getProductName(*pid);
    product->portName = portName;
    if (auto* manager = dynamic_cast<ProductWirelessManagerModel*>(product.get())) {
        const std::optional<CompanyEnum> company = readManagerCompany(readData);
        if (!company) {
            reportParseError(QStringLiteral("wireless manager reply too short"));
            return nullptr;
        }
        manager->company = *company;
    } else if (auto* led = dynamic_cast<LedProductModel*>(product.get())) {
        const std::optional<LedIdentification> fields = readLedIdentification(readData);
        if (!fields) {
            reportParseError(QStringLiteral("LED product reply too short"));
            return nullptr;
        }
        led->linkageDirectionEnum = fields->linkageDirectionEnum;
        led->company = fields->company;
        led->redRate = fields->redRate;
        led->greenRate = fields->greenRate;
        led->blueRate = fields->blueRate;
        led->isReversal = fields->isReversal;
        led->leftBottomLightNum = fields->leftBottomLightNum;
        led->rightBottomLightNum = fields->rightBottomLightNum;
        led->rightLightNum = fields->rightLightNum;
        led->topLightNum = fields->topLightNum;
        led->leftLightNum = fields->leftLightNum;
        // The centre bottom count is not part of the fields read above; it keeps the value the
        // model was created with. With 30 top, 10 and 10 bottom, 15 left, 15 right and 0 centre,
        // the total is 80.
        led->allLightNum = led->topLightNum + led->leftBottomLightNum + led->rightBottomLightNum +
                           led->leftLightNum + led->rightLightNum + led->exeCenterBottomLightNum;
    }
    return product;
}

void SerialPortAdapter::drainAndCloseAllPorts(int timeoutMs) {
    // One deadline is shared by the ports in turn: of 500 ms, a first port that takes 200 leaves
    // 300 for the second. Once it has passed, the remaining time is 0, and later ports still write
    // their queue but do not wait.
    const QDeadlineTimer deadline(timeoutMs);
    for (const auto& connection : m_connections) {
        connection->drainAndClose(static_cast<int>(deadline.remainingTime()));
    }
    closeAllPorts();
}

// The closed connections stay in m_connections; a later scan finds them not open and removes them.
void SerialPortAdapter::closeAllPorts() {
    for (const auto& connection : m_connections) {
        connection->close();
    }
}

SerialPortConnection* SerialPortAdapter::findOpenConnection(const QString& name) const {
    for (const auto& connection : m_connections) {
        if (connection->serialPort().portName() == name && connection->serialPort().isOpened()) {
            return connection.get();
        }
    }
    return nullptr;
}

std::vector<SerialPortConnection*> SerialPortAdapter::openConnectionsOf(
    const QString& portName) const {
    std::vector<SerialPortConnection*> found;
    for (const auto& connection : m_connections) {
        if (connection->serialPort().portName() == portName &&
            connection->serialPort().isOpened()) {
            found.push_back(connection.get());
        }
    }
    return found;
}

}  // namespace kelto

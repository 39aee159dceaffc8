#pragma once

#include "device/SerialPortAdapter.h"
#include "model/FindStatusMessage.h"
#include "runtime/GridTimer.h"
#include "runtime/Pacing.h"
#include "runtime/Scheduler.h"
#include "runtime/ThreadContext.h"

#include <QObject>

#include <functional>

namespace kelto {

// The device worker's port finder: scans the ports once a second (first
// scan one second after start) and hands each scan's report to its
// listener; 100 ms after start it begins the wireless managers' device-list
// queries, every 1.2 s. Both run on the moments of the worker's 40 ms beat,
// so they wake the thread only when nothing else does.
class SerialPortFinder final : public QObject {
public:
    using Listener = std::function<void(const FindStatusMessage&)>;

    // stop() gives the ports this long in all to write what they still hold.
    static constexpr int kDrainTimeoutMs = 500;
    static constexpr int kDeviceListQueryDelayMs = 100;

    // Starts scanning at once.
    explicit SerialPortFinder(ThreadContext& context);
    SerialPortFinder(const SerialPortFinder&) = delete;
    SerialPortFinder& operator=(const SerialPortFinder&) = delete;
    ~SerialPortFinder() override;

    void start();
    // Stops scanning and querying and closes every port once what it still
    // has queued is written (the lights-off frames of the exit): nothing
    // opens a port again after the worker is told to stop.
    void stop();
    bool isScanning() const { return m_scanTimer.isStarted(); }

    // One scan and its report.
    void findSerialPort();

    void setListener(Listener listener) { m_listener = std::move(listener); }
    bool hasListener() const { return static_cast<bool>(m_listener); }

    // The product list and status of the last scan.
    const ProductModelList& productModelList() const { return m_productModelList; }
    const QString& statusText() const { return m_statusText; }
    SerialPortAdapter& serialPortAdapter() { return m_adapter; }

private:
    ThreadContext& m_context;
    SerialPortAdapter m_adapter;
    FindStatusMessage m_findStatusMessage;
    Listener m_listener;
    ProductModelList m_productModelList;
    QString m_statusText;
    GridTimer m_scanTimer;
    ScopedTimer m_queryStartTimer;
    GridTimer m_queryTimer;
};

}  // namespace kelto

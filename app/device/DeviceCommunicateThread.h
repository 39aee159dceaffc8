#pragma once

#include "core/threads/BaseThread.h"
#include "device/ColorOutputDispatcher.h"
#include "device/SerialPortFinder.h"

#include <QString>

#include <functional>
#include <memory>

namespace kelto {

// The device worker: owns every serial port. It takes colour messages
// (DeviceLightModel) and device commands (ExtraSendCommand) from the main
// side, scans and identifies the ports once a second and reports each
// scan's FindStatusMessage, and feeds the colour output on its 40 ms tick,
// which runs while paused too (only the main side's messages are dropped).
class DeviceCommunicateThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("DeviceCommunicateThread");

    using ColorOutputFactory =
        std::function<std::unique_ptr<ColorOutputDispatcher>(ThreadContext&)>;

    DeviceCommunicateThread();
    DeviceCommunicateThread(const DeviceCommunicateThread& other);
    std::unique_ptr<BaseThread> clone() const override;

    // Main side, before start: the colour output the worker makes in its
    // thread (makeColorOutputDispatcher by default). The factory runs on the
    // worker and must capture nothing that another thread changes.
    void setColorOutputFactory(ColorOutputFactory factory) {
        m_colorOutputFactory = std::move(factory);
    }

    // Worker-side state, for the colour output and tests.
    bool isRunning() const { return m_isRunning; }
    SerialPortFinder* serialPortFinder() const { return m_serialPortFinder.get(); }
    DeviceColorState& colorState() { return m_colorState; }

    // Posts the report to the main side once run has been called.
    void sendMainThreadFindStatus(const FindStatusMessage& message) const;

protected:
    void onResume() override;
    void onStop() override;
    void onMainMessage(const MessageValue& value) override;
    void onTick() override;
    void run(const SendPort& mainPort) override;

private:
    ColorOutputFactory m_colorOutputFactory;
    DeviceColorState m_colorState;
    bool m_isRunning = false;
    // Made in the worker, never copied.
    std::unique_ptr<SerialPortFinder> m_serialPortFinder;
    std::unique_ptr<ColorOutputDispatcher> m_colorOutput;
};

}  // namespace kelto

/*
 * Drives the port scanner and the colour output from one worker object. Main-side messages either
 * update the stored colour state or go straight to the wireless managers, and each tick hands that
 * state to the colour output. The finder and the output are made in the first onResume, so ticks
 * before that send nothing.
 */
#include "device/DeviceCommunicateThread.h"

#include "model/DeviceLightModel.h"
#include "model/ExtraSendCommand.h"
#include "runtime/Pacing.h"
#include "runtime/ThreadContext.h"

namespace kelto {

DeviceCommunicateThread::DeviceCommunicateThread()
    : BaseThread(kThreadName), m_colorOutputFactory(&makeColorOutputDispatcher) {
    setPeriodMs(pacing::kBeatMs);
    // Its tick runs while paused: port scanning and product-list reports go on.
    setTicksWhilePaused(true);
}

// The finder and the colour output stay null in the copy, so a clone builds its own pair in its
// first onResume.
DeviceCommunicateThread::DeviceCommunicateThread(const DeviceCommunicateThread& other)
    : BaseThread(other),
      m_colorOutputFactory(other.m_colorOutputFactory),
      m_colorState(other.m_colorState),
      m_isRunning(other.m_isRunning) {}

std::unique_ptr<BaseThread> DeviceCommunicateThread::clone() const {
    return std::make_unique<DeviceCommunicateThread>(*this);
}

void DeviceCommunicateThread::run(const SendPort& mainPort) {
    BaseThread::run(mainPort);
    m_isRunning = true;
}

void DeviceCommunicateThread::onResume() {
    // Later resumes keep the finder and the output with their state; only the listener is set
    // again.
    if (!m_serialPortFinder) {
        ThreadContext& context = ThreadContext::current();
        // With an empty factory m_colorOutput stays null, and onTick then sends no colours.
        if (m_colorOutputFactory) {
            m_colorOutput = m_colorOutputFactory(context);
        }
        m_serialPortFinder = std::make_unique<SerialPortFinder>(context);
    }
    m_serialPortFinder->setListener(
        [this](const FindStatusMessage& message) { sendMainThreadFindStatus(message); });
}

void DeviceCommunicateThread::onStop() {
    if (m_serialPortFinder) {
        m_serialPortFinder->stop();
    }
}

void DeviceCommunicateThread::onMainMessage(const MessageValue& value) {
    if (const auto* model = value.get<DeviceLightModel>()) {
        m_colorState.takeModel(*model);
        return;
    }
    if (const auto* command = value.get<ExtraSendCommand>()) {
        // A command that comes before the finder exists is dropped, while a colour model is kept
        // for a later tick.
        if (m_serialPortFinder) {
            SerialPortAdapter& adapter = m_serialPortFinder->serialPortAdapter();
            adapter.wirelessManagerHandler().handleExtraCommandForAll(adapter, *command);
        }
    }
}

void DeviceCommunicateThread::onTick() {
    if (!m_serialPortFinder || m_serialPortFinder->productModelList().empty() || !m_colorOutput) {
        return;
    }
    m_colorOutput->sendColors(m_colorState, m_serialPortFinder->serialPortAdapter(), isPause());
}

void DeviceCommunicateThread::sendMainThreadFindStatus(const FindStatusMessage& message) const {
    if (m_isRunning) {
        sendToMain(message);  // a copy: the finder reuses its message
    }
}

}  // namespace kelto

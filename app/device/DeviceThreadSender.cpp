/*
 * Builds the colour and command messages for the device worker and hands them over through post,
 * which decides whether the worker is woken. The colour methods start from newModel, a snapshot of
 * the selection state, so a method that changes that state has to do it before asking for the
 * model. The sender is created on demand as a service of the thread context, next to a small
 * adapter that passes the core's device commands on to it. The light switch methods also write to
 * the thread's registry and selection state.
 */
#include "device/DeviceThreadSender.h"

#include "core/RunTimeProductVariable.h"
#include "device/DeviceCommunicateThread.h"

namespace kelto {

namespace {

// The thread's command sink: the sender, which the context owns as itself.
class SenderCommandSink final : public DeviceCommandSink {
public:
    // Keeps a plain reference, so the sender has to stay alive for as long as commands come in
    // through this sink.
    explicit SenderCommandSink(DeviceThreadSender& sender) : m_sender(sender) {}
    void sendExtraCommand(const ExtraSendCommand& command) override {
        m_sender.sendExtraCommand(command);
    }

private:
    DeviceThreadSender& m_sender;
};

}  // namespace

DeviceThreadSender& installDeviceThreadSender(ThreadContext& context,
                                              std::unique_ptr<DeviceThreadSender> sender) {
    // The move leaves the parameter empty, so everything after it works with the reference that
    // setService returns.
    DeviceThreadSender& installed = context.setService<DeviceThreadSender>(std::move(sender));
    if (deviceCommandSink(context) == nullptr) {
        context.setService<DeviceCommandSink>(std::make_unique<SenderCommandSink>(installed));
    }
    return installed;
}

DeviceThreadSender& deviceThreadSender(ThreadContext& context) {
    // A sender installed earlier, such as a test's recording one, is found here and wins over the
    // default built below.
    if (DeviceThreadSender* existing = context.findService<DeviceThreadSender>()) {
        return *existing;
    }
    return installDeviceThreadSender(
        context, std::make_unique<DeviceThreadSender>(runTimeSelectionState(context),
                                                      runTimeProductVariable(context),
                                                      context.service<ThreadManager>()));
}

DeviceThreadSender::DeviceThreadSender(RunTimeSelectionState& selection,
                                       RunTimeProductVariable& registry, ThreadManager& workers)
    : m_selection(selection), m_registry(registry), m_workers(workers) {}

DeviceLightModel DeviceThreadSender::newModel() const {
    DeviceLightModel model;
    model.runTimeSelectionState = m_selection;
    return model;
}

void DeviceThreadSender::post(MessageValue message) {
    // Created late because the worker may not be registered yet when the sender is built; later
    // posts reuse the same reference.
    if (!m_worker) {
        m_worker.emplace(m_workers);
    }
    // The worker only reads colour models on its tick: waking it for each
    // one would cost a wake-up per frame for nothing.
    if (message.is<DeviceLightModel>()) {
        m_worker->sendForTick(std::move(message));
        return;
    }
    m_worker->send(std::move(message));
}

void DeviceThreadSender::sendDeviceLightModel(const DeviceLightModel& model) {
    post(model);
}

void DeviceThreadSender::sendDeviceLightModel(DeviceLightModel&& model) {
    post(std::move(model));
}

void DeviceThreadSender::sendAreaColor(const OutPutColorAreaModel& areaModel, bool isCommon,
                                       ColorProcessing processing) {
    // Checked before a model is built, so a switched-off target costs no snapshot. The black model
    // of sendCloseLight skips this check and still goes out.
    if (!m_registry.mayColorGoOut(m_registry.getBindProductId())) {
        return;
    }
    DeviceLightModel model = newModel();
    model.outPutColorAreaModel = areaModel;
    model.deviceLightModelSendType =
        isCommon ? DeviceLightModelSendType::COMMON : DeviceLightModelSendType::KELTO;
    model.setProcessing(processing);
    model.colorTransitionRate = areaModel.colorTransitionRate;
    post(model);
}

void DeviceThreadSender::sendWirelessColor(const QString& bindProductId,
                                           const ColorRgbList& exColorRgbList,
                                           ColorProcessing processing) {
    DeviceLightModel model = newModel();
    // The target comes from the caller, not from the registry's current send target as in
    // sendAreaColor.
    model.outPutColorAreaModel.emplace(bindProductId);
    model.exColorRgbList = exColorRgbList;
    model.deviceLightModelSendType = DeviceLightModelSendType::WIRELESS;
    model.setProcessing(processing);
    post(model);
}

void DeviceThreadSender::sendAllSendColor(const OutPutColorAreaModel& areaModel,
                                          const ColorRgbList& exColorRgbList,
                                          ColorProcessing processing) {
    DeviceLightModel model = newModel();
    model.outPutColorAreaModel = areaModel;
    model.exColorRgbList = exColorRgbList;
    model.deviceLightModelSendType = DeviceLightModelSendType::ALLSEND;
    model.setProcessing(processing);
    post(model);
}

void DeviceThreadSender::sendExtraCommand(const ExtraSendCommand& command) {
    post(command);
}

void DeviceThreadSender::sendCloseLight(bool isAll) {
    RunTimeSelectionState& state = m_selection;
    // Read before isLinkage changes below, so the black model names the product that was bound
    // when the call came in.
    const QString target = m_registry.getBindProductId();
    if (isAll) {
        // The message carries the main side's state itself until it is
        // posted, so closing everything puts the application into linkage.
        state.isLinkage = true;
        state.isCloseAllLight = true;
    }
    // Built after the flags are set: with isAll the snapshot has to carry isLinkage and
    // isCloseAllLight to the worker.
    DeviceLightModel model = newModel();
    model.outPutColorAreaModel.emplace(target);
    model.makeBlack(isAll);
    post(model);
}

void DeviceThreadSender::setLightOpen(bool isOpen) {
    RunTimeSelectionState& state = m_selection;
    RunTimeProductVariable& registry = m_registry;
    if (state.isLinkage) {
        if (LinkageProductModel* group = registry.linkageProductModel()) {
            group->isLightOpen = isOpen;
        }
        for (const auto& product : registry.allProductModelList()) {
            product->isLightOpen = isOpen;
            state.lightOpenMap.insert(product->getIdentityID(), isOpen);
        }
    } else if (const auto current = registry.getCurrentOneProductModel()) {
        current->isLightOpen = isOpen;
    }
    state.lightOpenMap.insert(registry.getBindProductId(), isOpen);
    // Comes last, so the snapshot in the black message already holds the switched-off entry.
    // Switching on sends nothing by itself.
    if (!isOpen) {
        sendCloseLight(false);
    }
}

}  // namespace kelto

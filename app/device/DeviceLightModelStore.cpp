#include "device/DeviceLightModelStore.h"

#include "device/FramePostProcessors.h"

namespace kelto {

void DeviceLightModelStore::put(const DeviceLightModel& model) {
    m_links[model.bindProductId()].latest = model;
}

DeviceLightModel* DeviceLightModelStore::latestModelForLink(const QString& link) {
    const auto found = m_links.find(link);
    if (found == m_links.end()) {
        return nullptr;
    }
    LinkModels& models = found.value();
    if (models.latest.isMustSend) {
        return &models.latest;
    }
    // Assigning into the buffer reuses the capacity of its lists.
    models.processed = models.latest;
    if (!models.processed.isBypassProcessing) {
        blendProcessor(models.processed);
        cleanUpProcessor(models.processed);
    }
    return &models.processed;
}

void DeviceLightModelStore::blendProcessor(DeviceLightModel& model) {
    if (!model.outPutColorAreaModel) {
        return;
    }
    const QString id = model.bindProductId();
    const auto previous = m_previousModels.find(id);
    if (previous != m_previousModels.end() && previous->outPutColorAreaModel) {
        blendAreaColors(*model.outPutColorAreaModel, *previous->outPutColorAreaModel,
                        model.colorTransitionRate);
    }
    m_previousModels[id] = model;
}

void DeviceLightModelStore::cleanUpProcessor(DeviceLightModel& model) {
    if (model.outPutColorAreaModel) {
        cleanUpAreaColors(*model.outPutColorAreaModel);
    }
}

}  // namespace kelto

/*
 * Turns a link's newest colour message into the model that goes out. A must-send message is handed
 * back as it is; any other is copied, then blended and cleaned up unless it bypasses both.
 * Previous frames are kept by bindProductId, not by link.
 */
#include "device/DeviceLightModelStore.h"

#include "device/FramePostProcessors.h"

namespace kelto {

DeviceLightModel* DeviceLightModelStore::latestModelForLink(LatestModels& latestModels,
                                                            const QString& link) {
    const auto found = latestModels.find(link);
    if (found == latestModels.end()) {
        return nullptr;
    }
    DeviceLightModel& latest = found->second;
    if (latest.isMustSend) {
        return &latest;
    }
    // Assigning into the kept buffer reuses the capacity of its lists.
    DeviceLightModel& processed = m_processed[link];
    processed = latest;
    if (!processed.isBypassProcessing) {
        blendProcessor(processed);
        cleanUpProcessor(processed);
    }
    return &processed;
}

void DeviceLightModelStore::blendProcessor(DeviceLightModel& model) {
    if (!model.outPutColorAreaModel) {
        return;
    }
    // Only the colours of the previous frame are read again.
    std::optional<OutPutColorAreaModel>& previous = m_previousAreas[model.bindProductId()];
    // Empty on the first frame for this key, which therefore goes out unblended.
    if (previous) {
        blendAreaColors(*model.outPutColorAreaModel, *previous, model.colorTransitionRate);
    }
    // Stored before the clean-up runs, so the next blend starts from blended colours that were not
    // cleaned.
    previous = model.outPutColorAreaModel;
}

void DeviceLightModelStore::cleanUpProcessor(DeviceLightModel& model) {
    if (model.outPutColorAreaModel) {
        cleanUpAreaColors(*model.outPutColorAreaModel);
    }
}

}  // namespace kelto

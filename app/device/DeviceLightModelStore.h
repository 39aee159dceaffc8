#pragma once

#include "model/DeviceLightModel.h"

#include <QHash>
#include <QString>

#include <map>
#include <optional>

namespace kelto {

// What the device does to a link's newest colour message before it goes
// out: a blend with the link's previous processed frame, then the colour
// clean-up. The newest models themselves are the worker's (its colour
// state's latestModels); the store keeps the processed copies and the
// previous frames in buffers that keep their capacity, so a tick allocates
// nothing here.
class DeviceLightModelStore {
public:
    using LatestModels = std::map<QString, DeviceLightModel>;

    // The model to send for a link, or null when there is none. A must-send
    // model is the newest one itself (a caller that changes it changes
    // latestModels); any other is a processed copy, valid until the next
    // call for the same link, and unprocessed when it bypasses processing.
    DeviceLightModel* latestModelForLink(LatestModels& latestModels, const QString& link);

    // The blend: each colour moves from the entry of the previous processed
    // frame of its bindProductId toward the new one by colorTransitionRate;
    // the result becomes the previous frame.
    void blendProcessor(DeviceLightModel& model);
    // The colour clean-up (stateless).
    static void cleanUpProcessor(DeviceLightModel& model);

private:
    QHash<QString, DeviceLightModel> m_processed;
    QHash<QString, std::optional<OutPutColorAreaModel>> m_previousAreas;
};

}  // namespace kelto

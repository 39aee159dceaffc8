#pragma once

#include "model/DeviceLightModel.h"

#include <QHash>
#include <QString>

namespace kelto {

// The newest colour message of every link, and what the device does to it
// before it goes out: a blend with the link's previous processed frame, then
// the colour clean-up. The models are kept per link and copied into buffers
// that keep their capacity, so a tick allocates nothing here.
class DeviceLightModelStore {
public:
    // The newest model of its bindProductId, replacing the older one.
    void put(const DeviceLightModel& model);

    // The model to send for a link, or null when there is none. A must-send
    // model is the stored one itself (a caller that changes it changes the
    // store); any other is a processed copy, valid until the next call for
    // the same link, and unprocessed when it bypasses processing.
    DeviceLightModel* latestModelForLink(const QString& link);

    // The blend: each colour moves from the entry of the previous processed
    // frame of its bindProductId toward the new one by colorTransitionRate;
    // the result becomes the previous frame.
    void blendProcessor(DeviceLightModel& model);
    // The colour clean-up (stateless).
    static void cleanUpProcessor(DeviceLightModel& model);

private:
    struct LinkModels {
        DeviceLightModel latest;
        DeviceLightModel processed;
    };

    QHash<QString, LinkModels> m_links;
    QHash<QString, DeviceLightModel> m_previousModels;
};

}  // namespace kelto

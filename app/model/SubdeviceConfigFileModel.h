#pragma once

#include "model/ColorRgbModel.h"

#include <QString>

namespace kelto {

// What is remembered of one wireless sub-device, keyed by its MAC key. Inside
// a colour configuration only the id, the nickname and the colours count.
struct SubdeviceConfigFileModel {
    QString subdeviceId;  // MAC key
    QString nikeName;
    ColorRgbList colorRgbList;  // subdeviceConfig.json writes it as [] and never reads it
    bool isSpotSwitch = true;
    bool isAmbientSwitch = true;

    // A record made new by a page holds one random colour.
    static SubdeviceConfigFileModel makeNew(RandomSource& random) {
        SubdeviceConfigFileModel record;
        record.colorRgbList.push_back(ColorRgbModel::random(random));
        return record;
    }

    friend bool operator==(const SubdeviceConfigFileModel&,
                           const SubdeviceConfigFileModel&) = default;
};

}  // namespace kelto

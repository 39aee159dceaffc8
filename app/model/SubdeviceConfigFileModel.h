#pragma once

#include "model/ColorRgbModel.h"

#include <QString>

namespace kelto {

// What is remembered of one wireless sub-device, keyed by its MAC key. Inside
// a colour configuration only the id, the nickname and the colours count.
struct SubdeviceConfigFileModel {
    QString subdeviceId;  // MAC key
    QString nikeName;
    ColorRgbList colorRgbList;
    bool isSpotSwitch = true;
    bool isAmbientSwitch = true;

    friend bool operator==(const SubdeviceConfigFileModel&,
                           const SubdeviceConfigFileModel&) = default;
};

}  // namespace kelto

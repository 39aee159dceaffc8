#pragma once

#include "model/ColorRgbModel.h"
#include "runtime/RandomSource.h"

#include <QString>

namespace kelto {

// Settings of single devices kept across runs. Each record is keyed by its
// first field: a sub-device's MAC key or a product's identity.

// A wireless sub-device's name and its spot and ambient switches.
struct SubdeviceConfigFileModel {
    QString subdeviceId;  // MAC key
    QString nikeName;     // the user's name for it; empty is a name too
    // Never stored: always written as [] and read as [].
    ColorRgbList colorRgbList;
    bool isSpotSwitch = true;
    bool isAmbientSwitch = true;

    // A record made new by a page holds one random colour.
    static SubdeviceConfigFileModel makeNew(RandomSource& random) {
        SubdeviceConfigFileModel record;
        record.colorRgbList.push_back(ColorRgbModel::random(random));
        return record;
    }
};

// The shape picture chosen for a tree lamp.
struct TreeLampConfigModel {
    QString id;      // MAC key
    int index = -1;  // picture index; -1 the none-of-the-above choice
};

// Direction and left/right reversal of a bar light or the Plim lamp.
struct ReversalConfigModel {
    QString id;  // product identity
    bool isReversal = false;
    bool isLeftRightReversal = false;
};

// Whether a product is handed to Windows Dynamic Lighting.
struct Win11DlConfigModel {
    QString id;  // product identity
    bool isWin11DL = false;
};

}  // namespace kelto

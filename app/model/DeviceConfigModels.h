#pragma once

#include "model/SubdeviceConfigFileModel.h"

#include <QString>

namespace kelto {

// Settings of single devices kept across runs. Each record is keyed by its
// first field: a sub-device's MAC key (SubdeviceConfigFileModel, the tree
// lamps) or a product's identity.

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

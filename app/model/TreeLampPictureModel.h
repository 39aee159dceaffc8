#pragma once

#include <QString>

namespace kelto {

// One shape in which a tree lamp can be mounted.
struct TreeLampPictureModel {
    int index = -1;  // -1 for the none-of-the-above choice
    int ledNum = 0;  // LEDs lit in this shape
    QString path;    // file in the pictures folder
};

}  // namespace kelto

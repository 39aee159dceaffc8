#include "device/ColorDataExtraSender.h"

namespace kelto {

std::unique_ptr<ColorDataExtraSender> makeColorDataExtraSender() {
    return nullptr;
}

}  // namespace kelto

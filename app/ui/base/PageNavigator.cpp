/*
 * Finds the navigator in charge of a widget by climbing its parent chain with a dynamic cast.
 */
#include "ui/base/PageNavigator.h"

#include <QWidget>

namespace kelto {

PageNavigator* PageNavigator::nearest(QWidget* from) {
    for (QWidget* widget = from; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* navigator = dynamic_cast<PageNavigator*>(widget)) {
            return navigator;
        }
    }
    return nullptr;
}

}  // namespace kelto

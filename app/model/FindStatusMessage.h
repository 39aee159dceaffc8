#pragma once

#include "model/ProductModel.h"

#include <QString>

namespace kelto {

// The device worker's report after every port scan. A copy clones every
// product (wireless managers with their sub-devices), so the receiving
// thread owns the models it gets.
struct FindStatusMessage {
    static inline const QString kUsbOccupy = QStringLiteral("usbOccupy");

    // Empty, or "usbOccupy" when the last port tried could not be opened.
    QString statusText;
    ProductModelList productModelList;
    // 0 nothing to report, 1 area change confirmed, 2 area change failed.
    int areaResult = 0;

    FindStatusMessage() = default;
    FindStatusMessage(const FindStatusMessage& other);
    FindStatusMessage& operator=(const FindStatusMessage& other);
    FindStatusMessage(FindStatusMessage&&) noexcept = default;
    FindStatusMessage& operator=(FindStatusMessage&&) noexcept = default;
    ~FindStatusMessage() = default;
};

// A list of clones of the products of list (null entries are left out).
ProductModelList cloneProductList(const ProductModelList& list);

}  // namespace kelto

#pragma once

#include "model/AreaChangeResult.h"
#include "model/ProductModel.h"

#include <QString>

#include <optional>

namespace kelto {

// A serial device this user may not open: the path a user can look at
// (the symbolic links resolved) and the group that owns it.
struct PortAccessDenial {
    QString devicePath;
    QString group;

    friend bool operator==(const PortAccessDenial&, const PortAccessDenial&) = default;
};

// The device worker's report after every port scan. A copy clones every
// product (wireless managers with their sub-devices), so the receiving
// thread owns the models it gets.
struct FindStatusMessage {
    static inline const QString kUsbOccupy = QStringLiteral("usbOccupy");
    static inline const QString kUsbNoPermission = QStringLiteral("usbNoPermission");

    // Of the last port tried: empty when it opened, "usbNoPermission" when
    // the user may not open it (accessDenial says which and whose), else
    // "usbOccupy" (another program holds it, or it failed otherwise).
    QString statusText;
    std::optional<PortAccessDenial> accessDenial;
    ProductModelList productModelList;
    AreaChangeResult areaResult = AreaChangeResult::none;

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

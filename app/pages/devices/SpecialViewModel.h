#pragma once

#include "model/ProductIdentity.h"
#include "model/ProductImageSource.h"
#include "model/ProductModel.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace kelto {

// One special product as the special-product tab hands it to its model
// page (the route argument "specialViewModel"); rebuilt on every build.
struct SpecialViewModel {
    static inline const QString kRouteArgument = QStringLiteral("specialViewModel");

    int productType = 0;
    QString productIdentityID = QString(kNoProductIdentityId);
    ProductImageSource picture;
    QString productName = QStringLiteral("Kelto-Product");

    friend bool operator==(const SpecialViewModel&, const SpecialViewModel&) = default;
};

// The product's view model when its type has a page of its own.
std::optional<SpecialViewModel> specialViewModelOf(const ProductModel& product);

// The pages of the special tab, chosen by type id.
enum class SpecialPageKind {
    empty,
    subDeviceArea,
    nolvaVantu,
    nolvaVantu2,
    nolvaVantu3,
    nolvaVantu4,
    nolvaVantu5,
    nolvaTesk2Usb,
    plim310,
};

SpecialPageKind specialPageKindOf(int typeId);
// The element key of a kind's page ("" for the empty page).
QString specialPageKey(SpecialPageKind kind);

}  // namespace kelto

Q_DECLARE_METATYPE(kelto::SpecialViewModel)

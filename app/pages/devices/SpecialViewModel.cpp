/*
 * Builds the view model of a product that has a special page, and maps type ids to page kinds and
 * kinds to element keys.
 */
#include "pages/devices/SpecialViewModel.h"

#include "core/ProductCatalogue.h"

namespace kelto {

std::optional<SpecialViewModel> specialViewModelOf(const ProductModel& product) {
    // This check decides who appears in the tab; a type it accepts also needs a case in
    // specialPageKindOf, or its item opens the blank page.
    if (!isSpecialPageType(product.pid)) {
        return std::nullopt;
    }
    // The name comes from the type alone, so two products of one type get equal names and differ
    // here by their identity.
    return SpecialViewModel{.productType = product.pid,
                            .productIdentityID = product.getIdentityID(),
                            .picture = getProductImg(product),
                            .productName = getProductName(product.pid)};
}

SpecialPageKind specialPageKindOf(int typeId) {
    switch (typeId) {
        case 10:
            return SpecialPageKind::subDeviceArea;
        case 9:
            return SpecialPageKind::nolvaVantu;
        // Several ids may share a page: 12 and 23 both give nolvaVantu2. An id not listed, such as
        // the 0 of a default model, gives the empty kind.
        case 12:
        case 23:
            return SpecialPageKind::nolvaVantu2;
        case 18:
            return SpecialPageKind::nolvaVantu3;
        case 21:
        case 24:
            return SpecialPageKind::nolvaVantu5;
        case 20:
            return SpecialPageKind::nolvaVantu4;
        case 29:
            return SpecialPageKind::nolvaTesk2Usb;
        case 28:
            return SpecialPageKind::plim310;
        default:
            return SpecialPageKind::empty;
    }
}

// A key cannot be turned back into a kind, since two kinds return "NolvaVantu2Page".
QString specialPageKey(SpecialPageKind kind) {
    switch (kind) {
        case SpecialPageKind::subDeviceArea:
            return QStringLiteral("SubDeviceAreaPage");
        case SpecialPageKind::nolvaVantu:
            return QStringLiteral("NolvaVantuPage");
        case SpecialPageKind::nolvaVantu2:
        case SpecialPageKind::nolvaTesk2Usb:  // the USB model shares its sibling's key
            return QStringLiteral("NolvaVantu2Page");
        case SpecialPageKind::nolvaVantu3:
            return QStringLiteral("NolvaVantu3_27_Page");
        case SpecialPageKind::nolvaVantu4:
            return QStringLiteral("NolvaVantu4_24_Page");
        case SpecialPageKind::nolvaVantu5:
            return QStringLiteral("NolvaVantu5Page");
        case SpecialPageKind::plim310:
            return QStringLiteral("Plim310Page");
        case SpecialPageKind::empty:
            break;
    }
    return {};
}

}  // namespace kelto

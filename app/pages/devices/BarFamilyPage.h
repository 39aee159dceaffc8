/*
 * Declares a shared page widget for bar lights and five final classes that differ only in the
 * SpecialPageKind whose model they hand to it. The base pairs the picture and tip row with a
 * BarFamilyPageState, which keeps its own copy of the model and holds the reversal.
 */
#pragma once

#include "pages/devices/BarFamilyPageState.h"
#include "ui/base/BasePage.h"

namespace kelto {

class ModelPageTipRow;
class QvImageView;

// A bar light's model page: its picture, the two tips and the swap button.
class BarFamilyPage : public StatefulPage<BarFamilyPageState> {
    Q_OBJECT

public:
    ModelPageTipRow* tipRow() const { return m_tipRow; }
    QvImageView* picture() const { return m_picture; }

protected:
    // Protected, so that a page is made only through a subclass that names its kind.
    BarFamilyPage(const BarFamilyModel& family, std::optional<QVariantMap> arguments,
                  QWidget* parent);
    void updatePage() override;

private:
    // Both are set in the constructor and belong to the content widget whose layout holds them, so
    // Qt deletes them with it.
    QvImageView* m_picture;
    ModelPageTipRow* m_tipRow;
};

// The five pages, made by the special tab for their types.
class NolvaVantu2Page final : public BarFamilyPage {
public:
    // The dereference relies on barFamilyModel having a case for this kind, since it gives null
    // for the others; a further page class needs its case there first.
    explicit NolvaVantu2Page(std::optional<QVariantMap> arguments = std::nullopt,
                             QWidget* parent = nullptr)
        : BarFamilyPage(*barFamilyModel(SpecialPageKind::nolvaVantu2), std::move(arguments),
                        parent) {}
};

class NolvaVantu3_27_Page final : public BarFamilyPage {
public:
    explicit NolvaVantu3_27_Page(std::optional<QVariantMap> arguments = std::nullopt,
                                 QWidget* parent = nullptr)
        : BarFamilyPage(*barFamilyModel(SpecialPageKind::nolvaVantu3), std::move(arguments),
                        parent) {}
};

class NolvaVantu4_24_Page final : public BarFamilyPage {
public:
    explicit NolvaVantu4_24_Page(std::optional<QVariantMap> arguments = std::nullopt,
                                 QWidget* parent = nullptr)
        : BarFamilyPage(*barFamilyModel(SpecialPageKind::nolvaVantu4), std::move(arguments),
                        parent) {}
};

class NolvaVantu5Page final : public BarFamilyPage {
public:
    explicit NolvaVantu5Page(std::optional<QVariantMap> arguments = std::nullopt,
                             QWidget* parent = nullptr)
        : BarFamilyPage(*barFamilyModel(SpecialPageKind::nolvaVantu5), std::move(arguments),
                        parent) {}
};

// Its model carries the page name "NolvaVantu2Page", so its object names equal those of that page;
// a lookup by name cannot tell the two apart.
class NolvaTesk2UsbPage final : public BarFamilyPage {
public:
    explicit NolvaTesk2UsbPage(std::optional<QVariantMap> arguments = std::nullopt,
                               QWidget* parent = nullptr)
        : BarFamilyPage(*barFamilyModel(SpecialPageKind::nolvaTesk2Usb), std::move(arguments),
                        parent) {}
};

}  // namespace kelto

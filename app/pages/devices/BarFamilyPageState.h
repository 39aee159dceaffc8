#pragma once

#include "pages/devices/BarPageState.h"
#include "ui/widgets/PictureCache.h"

namespace kelto {

// What tells the five bar pages apart: the name of the page (its key, the
// prefix of its element keys and the name of its scene) and its picture.
struct BarFamilyModel {
    QString pageName;
    QString picture;             // in the product pictures folder
    double pictureHeight = 430;  // design; 1100 wide
    ImageFit fit = ImageFit::cover;
};

// The bar pages' models by kind; the kinds without a bar page give none.
const BarFamilyModel* barFamilyModel(SpecialPageKind kind);

// The page of a bar light that only swaps its left and right colours: each
// swap is sent to the device worker and stored for the product in
// nolvaVantuUserConfig.json.
class BarFamilyPageState final : public BarPageState {
public:
    BarFamilyPageState(const BarFamilyModel& family, std::optional<QVariantMap> arguments,
                       ThreadContext& context);

    const BarFamilyModel& family() const { return m_family; }
    bool isLeftRightReversal() const { return m_isLeftRightReversal; }

    void readLeftRightReversal();
    // Sets, sends and stores the product's reversal; nothing before the
    // view model is known or for a product that is gone.
    void setLeftRightReversal(bool value);
    void onSwapTap() { setLeftRightReversal(!m_isLeftRightReversal); }

protected:
    void startSceneAfterShow() override { startIdentifySceneModel(); }
    void onArgumentsTaken() override { readLeftRightReversal(); }

private:
    BarFamilyModel m_family;
    bool m_isLeftRightReversal = false;
};

}  // namespace kelto

#pragma once

#include "model/ColorModeModel.h"
#include "model/ColorSelectModel.h"
#include "model/ProductModel.h"
#include "pages/colour/ColorPageRoutes.h"
#include "runtime/Lifetime.h"

#include <QString>

#include <functional>
#include <memory>

namespace kelto {

class RunTimeProductVariable;

// What one colour page knows of the wired products: the strip of colour
// cells of the product or linked group being edited, and one KeltoColorModel
// per wired product taking part. Main thread.
class KeltoColorComponent {
public:
    // The registry: which products and linked group the strip is for.
    explicit KeltoColorComponent(const RunTimeProductVariable& registry);
    KeltoColorComponent(const KeltoColorComponent&) = delete;
    KeltoColorComponent& operator=(const KeltoColorComponent&) = delete;

    KeltoStripColorModel keltoColorModel;
    bool isNeedLongItem2 = false;  // no top and no bottom cell
    bool isNoSideItems = false;    // no left and no right cell
    KeltoColorModelList keltoSelectColorModelList;
    bool isAllSelect = false;
    // Bound to operateKeltoSelectColorModel instead of the page's send target.
    bool isOperateOneProduct = false;
    std::shared_ptr<KeltoColorModel> operateKeltoSelectColorModel;
    // Set once by the page controller: a cell was tapped; a colour reached the
    // cells; a product tile was tapped.
    std::function<void()> selectChangeCallback;
    std::function<void()> colorChangeCallback;
    std::function<void()> productTapCallback;
    // Asks the page for a rebuild.
    std::function<void()> rebuildPage;

    // The operated product's identity when one is bound, else the send
    // target ("999999-linkName" in linkage, "---" with nothing selected).
    QString getBindIdentity() const;
    // A new strip for the bind identity: its saved colours (new objects), or
    // one default blue per cell; no cell selected.
    void init(const ColorModeModel& savedModel);
    // The cell counts of the bind identity; a strip of another length is
    // fitted to them (each side kept where it can be), the flags cleared.
    void reSetColorAreaNum();
    void adjustSideFlags();
    // A tap on a cell: only that cell selected, then the select callback and
    // a rebuild. An index outside the flags does nothing.
    void onSelectChange(int index);
    bool isAllSegmentSelected() const;
    // One flag per cell of the bind identity, all set to value.
    void onKeltoAllSelectHandle(bool value);
    // The two tiles of a two-part product: tile 1 selects the upper half,
    // tile 0 the lower (the larger for an odd count).
    void selectHalf(int tileIndex);
    // Each selected cell takes the parts given (a negative part is kept);
    // a bound product's models take the strip cut by its cells; then the
    // colour callback.
    void changeKeltoColor(double hue, double saturation, double value);
    // The saved strip of identity, each side fitted to identity's cells, or
    // defaultList without one.
    static ColorRgbList findSavedProductColorList(const RunTimeProductVariable& registry,
                                                  const QString& identity,
                                                  const ColorRgbList& defaultList,
                                                  const ColorModeModel& savedModel);
    // The saved sides as identity's strip: each side stretched or thinned to
    // its cells, a side without colours in the default colour.
    static ColorRgbList fittedSavedStrip(const RunTimeProductVariable& registry,
                                         const QString& identity, const AreaColorModel& saved);
    // Opens the product's child page; when it pops with a model, the first
    // entry of its identity takes the model's area colours.
    void gotoChildrenPage(const ChildPageOpener& opener,
                          const std::shared_ptr<KeltoColorModel>& model);
    // The wired products of the page: the linked wired members, or the
    // current product when it is wired.
    ProductModelList getKeltoProductList() const;
    int getKeltoProductCount() const { return static_cast<int>(getKeltoProductList().size()); }

private:
    void rebuild();

    const RunTimeProductVariable& m_registry;
    // A child page's result never reaches a component that is gone.
    Lifetime m_lifetime;
};

// Each part given with a value >= 0 replaces that part of the colour's own
// HSV form, hue first; -1 (or a non-number) keeps it.
void applyHsvParts(ColorRgbModel& color, double hue, double saturation, double value);

}  // namespace kelto

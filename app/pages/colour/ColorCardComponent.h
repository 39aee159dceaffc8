#pragma once

#include "core/ColorCardLists.h"
#include "model/ColorCardModel.h"
#include "model/LinkageProductModel.h"
#include "model/ProductModel.h"
#include "model/SubDeviceModel.h"
#include "pages/colour/ColorPageRoutes.h"
#include "runtime/Lifetime.h"
#include "runtime/RandomSource.h"
#include "runtime/ThreadContext.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelto {

class ColorPageHelper;

// A card's colours with three blended steps between neighbours (70, 50 and
// 30 % of the first, channels truncated): n colours give 4n - 3, none none.
ColorRgbList expandColorCard(const ColorRgbList& colours);
// A single-colour product (types 4, 8, 29) takes the middle entry on every
// LED; any other keeps the list.
ColorRgbList collapseSingleColorCard(int productTypeId, ColorRgbList colours);
// The product's stored card applied, when the page controller has a card
// part and the card exists; otherwise nothing.
void handleColorCard(ColorPageHelper& helper, BaseProductModel& product);

// The colour-card part of one colour page: the built-in and user cards by
// category, a card spread over a product's cells or LEDs and sent, the
// product's choice stored, and the user's own cards made, edited and
// deleted. Made by its page controller the first time the card select view
// is built; main thread.
class ColorCardComponent {
public:
    // The add tile shows while the customize category holds fewer.
    static constexpr int kCustomizeCardLimit = 18;
    // The edited card is applied again this long after the editor closes.
    static constexpr int kEditReapplyDelayMs = 200;
    static constexpr double kTileSize = 120;  // w

    // One category of the select view.
    struct Section {
        QString key;  // the cards' classify, also the title's text key
        std::vector<ColorCardModel> cards;
        bool showAdd = false;

        friend bool operator==(const Section&, const Section&) = default;
    };

    explicit ColorCardComponent(ColorPageHelper& helper, ThreadContext& context);
    ColorCardComponent(const ColorCardComponent&) = delete;
    ColorCardComponent& operator=(const ColorCardComponent&) = delete;

    ColorPageHelper& colorPageHelper() const { return m_helper; }
    const std::vector<ColorCardModel>& builtInCards() const { return m_lists.builtInCards; }
    const std::vector<ColorCardModel>& userCards() const { return m_lists.userCards; }
    // Asks the page for a rebuild.
    std::function<void()> rebuildPage;

    // Both lists read again (a file that does not parse is logged and its
    // list kept).
    void loadColorCardLists();
    // The six categories in order, built-in cards first, then the user's.
    std::vector<Section> sections() const;
    // What every build of the select view does for its product: the lists
    // read again, a lost user card replaced, and on the page controller's
    // first such build the stored card applied.
    void buildSelectView(BaseProductModel& product);

    // A copy of the card of that id, the user's first; none when absent.
    std::optional<ColorCardModel> findColorCardById(int id) const;
    // A product whose user card has gone takes the first user card, else
    // the first built-in one (applied, not stored).
    void fixMissingUserCard(BaseProductModel& product);

    // The user's pick: applied and stored as the product's choice. Returns
    // what to tell the user when that was not written; empty otherwise.
    QString selectColorCard(BaseProductModel& product, const ColorCardModel& card);
    // The card spread over the product, a manager's sub-devices or the
    // linked group, and sent. A card without colours changes no colour.
    void applyColorCard(BaseProductModel& product, const ColorCardModel& card);
    void applyColorCardToProduct(BaseProductModel& product, const ColorCardModel& card,
                                 const ColorRgbList& expanded);
    void applyColorCardToLinkage(LinkageProductModel& group, const ColorRgbList& expanded);
    // The sub-device's models take the colours over its shown LEDs (a tree
    // lamp's shape), the last one repeated over the rest of its LEDs.
    void adjustWirelessColorModel(const SubDeviceModel& subDevice, const ColorRgbList& expanded);

    // Edit and delete are offered for user cards, but not for id 50.
    static bool isEditableCardId(int id) { return id > kColorCardIdOffset; }
    // A new card's id is taken when it is 50 (neither editable nor
    // deletable) or held by a card of either list.
    bool isNewCardIdTaken(int id) const;
    // Two random colours, "ColorCard", "scene_customize", an id not taken.
    ColorCardModel newColorCard(RandomSource& random) const;
    // The card the edit button opens: the last of the user's then the
    // built-in cards with the product's id.
    std::optional<ColorCardModel> cardToEdit(const BaseProductModel& product) const;
    // The product's card removed from the user's file; the product then
    // takes the last user card left, else the first built-in one (stored).
    // None when the product's card is not found; else what to tell the user
    // when a file was not written, empty when both were. A card file that
    // is not written changes nothing: the card stays listed and chosen.
    std::optional<QString> deleteColorCard(BaseProductModel& product);
    // Pushes the editor; when it closes with a result, or from an edit,
    // onReturn runs and the page is rebuilt.
    void openColorCardEditor(const ChildPageOpener& opener, const ColorCardModel& card, bool isEdit,
                             std::function<void()> onReturn);

private:
    void rebuild();

    ColorPageHelper& m_helper;
    ThreadContext& m_context;
    ColorCardLists m_lists;
    Lifetime m_lifetime;
};

}  // namespace kelto

/*
 * Turns a colour card into colours on the lights and keeps the product's choice of card. A card's
 * few colours are widened by expandColorCard, then spread by applyColorCard over an LED product's
 * area cells, a sub-device's LEDs or a linked group, written into the page helper's colour models
 * and sent when there is a controller. All lookups work on m_lists, so loadColorCardLists has to
 * run before anything that searches, replaces or lists cards, as buildSelectView does.
 * selectColorCard applies first and stores second; deleteColorCard removes a card, reloads the
 * lists and goes through selectColorCard for the successor.
 */
#include "pages/colour/ColorCardComponent.h"

#include "core/ErrorLogHandler.h"
#include "core/NewRecords.h"
#include "core/ProductCatalogue.h"
#include "core/ProductColorAreas.h"
#include "core/RunTimeProductVariable.h"
#include "core/config/ColorCardConfigStores.h"
#include "model/ColorResampling.h"
#include "model/ProductWirelessManagerModel.h"
#include "modes/EffectModeControllers.h"
#include "pages/colour/ColorPageHelper.h"
#include "pages/modes/ColorCardDiyPageState.h"
#include "ui/AppText.h"

#include <algorithm>

namespace kelto {

namespace {

// The weights of a card colour in the three steps towards the next one.
constexpr double kBlendWeights[] = {0.7, 0.5, 0.3};

}  // namespace

// The empty case has to return early: sizes are unsigned, so 0 * 4 - 3 would wrap to a huge number
// and the reserve would throw. Two colours A and B give 5 entries: A, the blends with weights 0.7,
// 0.5 and 0.3, then B. The last colour has no neighbour and is added without blends.
ColorRgbList expandColorCard(const ColorRgbList& colours) {
    ColorRgbList expanded;
    if (colours.empty()) {
        return expanded;
    }
    expanded.reserve(colours.size() * 4 - 3);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        expanded.push_back(colours[i]);
        if (i + 1 < colours.size()) {
            for (const double weight : kBlendWeights) {
                expanded.push_back(lerp(colours[i], colours[i + 1], weight));
            }
        }
    }
    return expanded;
}

ColorRgbList collapseSingleColorCard(int productTypeId, ColorRgbList colours) {
    // The spot types show one colour at a time.
    if (!colours.empty() && isSpotType(productTypeId)) {
        // The index rounds towards the end: 5 entries take index 2, and 4 entries also take index
        // 2, the second of the two middle ones. The list keeps its length, so callers can still
        // map it to LEDs.
        const ColorRgbModel middle = colours[colours.size() / 2];
        std::fill(colours.begin(), colours.end(), middle);
    }
    return colours;
}

void handleColorCard(ColorPageHelper& helper, BaseProductModel& product) {
    ColorCardComponent* component = helper.colorCardComponent();
    if (component == nullptr) {
        return;
    }
    if (const std::optional<ColorCardModel> card =
            component->findColorCardById(product.colorCardId)) {
        component->applyColorCard(product, *card);
    }
}

ColorCardComponent::ColorCardComponent(ColorPageHelper& helper, ThreadContext& context)
    : m_helper(helper), m_context(context) {}

void ColorCardComponent::loadColorCardLists() {
    // A failed load is only logged. Callers carry on with whatever m_lists holds, so they need no
    // error path of their own.
    if (const Expected<void> loaded = kelto::loadColorCardLists(m_lists, m_context); !loaded) {
        reportError(loaded.error().message);
    }
}

std::vector<ColorCardComponent::Section> ColorCardComponent::sections() const {
    // Each tab becomes a section even when it has no cards, which lets the add tile appear before
    // the user has made a first card.
    ColorCardTabs tabs = emptyColorCardTabs();
    groupColorCardsByClassify(m_lists.builtInCards, tabs);
    // No more user cards than the add tile lets a user make: a hand-made
    // file of thousands would cost a tile each.
    const auto& own = m_lists.userCards;
    // std::ssize gives a signed count that std::min can compare with the limit. With 25 user cards
    // the first 18 are grouped, with 5 all of them.
    groupColorCardsByClassify(
        {own.begin(), own.begin() + std::min<std::ptrdiff_t>(std::ssize(own), kCustomizeCardLimit)},
        tabs);
    std::vector<Section> sections;
    sections.reserve(tabs.size());
    for (auto& [key, cards] : tabs) {
        // The count is read here because the push_back below moves the cards out. It covers all
        // cards grouped under the customize key: at 17 the add tile shows, at 18 it does not.
        const bool showAdd =
            key == classify::kCustomize && static_cast<int>(cards.size()) < kCustomizeCardLimit;
        sections.push_back({key, std::move(cards), showAdd});
    }
    return sections;
}

void ColorCardComponent::buildSelectView(BaseProductModel& product) {
    loadColorCardLists();
    // Runs after the load, because it looks the product's id up in the fresh lists, and before the
    // first apply, so that handleColorCard finds a card for an id that was just replaced.
    fixMissingUserCard(product);
    if (m_helper.isFirstCard) {
        // The flag lives in the page helper and is cleared whether or not a card is then found, so
        // later rebuilds of the view do not send the stored card again.
        m_helper.isFirstCard = false;
        handleColorCard(m_helper, product);
    }
}

std::optional<ColorCardModel> ColorCardComponent::findColorCardById(int id) const {
    // The order decides between equal ids: a user card hides a built-in one. The result is a copy,
    // so it stays valid when the lists are loaded again, which deleteColorCard relies on.
    for (const auto* list : {&m_lists.userCards, &m_lists.builtInCards}) {
        const auto found = std::find_if(list->begin(), list->end(),
                                        [id](const ColorCardModel& card) { return card.id == id; });
        if (found != list->end()) {
            return *found;
        }
    }
    return std::nullopt;
}

void ColorCardComponent::fixMissingUserCard(BaseProductModel& product) {
    // Ids below the offset count as built-in and are left alone, even when no such card is listed.
    if (product.colorCardId < kColorCardIdOffset ||
        containsId(m_lists.userCards, product.colorCardId)) {
        return;
    }
    const std::vector<ColorCardModel>& source =
        m_lists.userCards.empty() ? m_lists.builtInCards : m_lists.userCards;
    if (source.empty()) {
        return;
    }
    // A copy, so that the apply below does not depend on a reference into m_lists.
    const ColorCardModel replacement = source.front();
    product.colorCardId = replacement.id;
    applyColorCard(product, replacement);
}

QString ColorCardComponent::selectColorCard(BaseProductModel& product, const ColorCardModel& card) {
    // The lights change before anything is stored, so a failed save still leaves the picked card
    // showing.
    applyColorCard(product, card);
    ColorCardProductConfigFileProxy& store = m_context.service<ColorCardProductConfigFileProxy>();
    const Expected<std::optional<ColorCardProductModel>> found = store.getOrCreate(&product);
    if (!found) {
        reportError(found.error().message);
        return {};
    }
    if (!found->has_value()) {
        return {};
    }
    // The stored record is copied and only two fields are changed, so its other settings are
    // written back as they were read. Choosing a card also ends the state without a card.
    ColorCardProductModel record = **found;
    record.isSingleColorNoColorCard = false;
    record.colorCardId = card.id;
    if (const Expected<void> saved = store.saveColorCardProduct(record, product); !saved) {
        reportError(saved.error().message);
        return saveFailedText(store.path());
    }
    return {};
}

void ColorCardComponent::applyColorCard(BaseProductModel& product, const ColorCardModel& card) {
    // Set before the check for colours, so a card without colours still becomes the product's
    // choice.
    product.colorCardId = card.id;
    if (card.colorRgbList.empty()) {
        return;  // a card read from a file without colours: the lights keep theirs
    }
    const ColorRgbList expanded = expandColorCard(card.colorRgbList);
    // The kinds are tried from group to manager to single product. A group takes one shared strip,
    // while a manager passes the card itself on to its sub-devices.
    if (auto* group = dynamic_cast<LinkageProductModel*>(&product)) {
        applyColorCardToLinkage(*group, expanded);
    } else if (auto* manager = dynamic_cast<ProductWirelessManagerModel*>(&product)) {
        // A copy: a send may not change the list, but the registry may.
        const SubDeviceModelList subDevices = manager->wirelessDeviceList;
        // Each sub-device goes through applyColorCard again, so it gets the card id as well and
        // ends in the sub-device branch of applyColorCardToProduct.
        for (const auto& subDevice : subDevices) {
            if (subDevice) {
                applyColorCard(*subDevice, card);
            }
        }
    } else {
        applyColorCardToProduct(product, card, expanded);
    }
}

void ColorCardComponent::applyColorCardToProduct(BaseProductModel& product,
                                                 const ColorCardModel& card,
                                                 const ColorRgbList& expanded) {
    product.colorCardId = card.id;
    // The controller may be null. The page's colour models are still updated then, only the send
    // is left out.
    ColorModeController* controller = m_helper.colorModeController();
    if (const auto* subDevice = dynamic_cast<const SubDeviceModel*>(&product)) {
        adjustWirelessColorModel(*subDevice, expanded);
        if (controller != nullptr) {
            controller->sendWirelessColors(m_helper.wirelessColorComponent.getExColorRgbList());
        }
        return;
    }
    // A product that is neither a sub-device nor an LED product keeps the new card id but has no
    // colours to set here.
    if (dynamic_cast<const LedProductModel*>(&product) == nullptr) {
        return;
    }
    const QString identity = product.getIdentityID();
    KeltoStripColorModel& strip = m_helper.keltoColorComponent.keltoColorModel;
    const RunTimeProductVariable& registry = runTimeProductVariable(m_context);
    // The expanded card is fitted to the product's total number of area cells. This strip belongs
    // to the page helper, so it has to be filled before the split, the model update and the send
    // below, which use it.
    strip.colorRgbList = areaColorToPixelColorList(expanded, getAreaCountSum(registry, identity));
    OutPutColorAreaModel area = splitStripToProductAreaModel(registry, identity, strip.colorRgbList,
                                                             productAreaCounts(registry, identity));
    area.colorTransitionRate = 0;  // the card shows at once, not blended in
    m_helper.applyStripToKeltoColorModels();
    if (controller != nullptr) {
        controller->sendKeltoStripColor(strip.colorRgbList, area, identity);
    }
}

void ColorCardComponent::applyColorCardToLinkage(LinkageProductModel& group,
                                                 const ColorRgbList& expanded) {
    KeltoStripColorModel& strip = m_helper.keltoColorComponent.keltoColorModel;
    strip.colorRgbList = areaColorToPixelColorList(
        expanded, getAreaCountSum(runTimeProductVariable(m_context),
                                  m_helper.keltoColorComponent.getBindIdentity()));
    // Only the sub-devices of managers need work of their own; the strip set above serves the
    // group's other members. The members' own card ids are not touched.
    for (const auto& member : *group.productModelList) {
        if (const auto* manager = dynamic_cast<const ProductWirelessManagerModel*>(member.get())) {
            for (const auto& subDevice : manager->wirelessDeviceList) {
                if (subDevice) {
                    adjustWirelessColorModel(*subDevice, expanded);
                }
            }
        }
    }
    // Sent once, after the loop, so that strip and wireless colours leave together and the
    // wireless models already hold the card.
    m_helper.sendAllProductColor(strip.colorRgbList,
                                 m_helper.wirelessColorComponent.getExColorRgbList());
}

void ColorCardComponent::adjustWirelessColorModel(const SubDeviceModel& subDevice,
                                                  const ColorRgbList& expanded) {
    const QString device = subDevice.getIdentityIDMac();
    const int shown = getAllLightNum(subDevice);
    // Clamped before the cast, because a negative count would turn into an enormous size. The
    // shown count can be smaller than this one.
    const auto all = static_cast<std::size_t>(std::max(0, subDevice.allLightNum));
    for (const auto& model : m_helper.wirelessColorComponent.wirelessColorModelList) {
        if (!model || model->identityIDMac() != device) {
            continue;
        }
        // Spread first and collapsed second, so a spot type takes the middle of the LED list, not
        // of the card. The list is built anew for each matching model because it is moved into it;
        // the loop does not stop at the first match.
        ColorRgbList leds =
            collapseSingleColorCard(subDevice.pid, areaColorToPixelColorList(expanded, shown));
        // Example: 40 shown LEDs of 50 leave entries 40 to 49 to be filled with the colour of
        // entry 39. An empty list is skipped since it has no last colour, and a list that is
        // already long enough is not cut.
        if (!leds.empty() && leds.size() < all) {
            leds.resize(all, ColorRgbModel(leds.back()));
        }
        model->colorRgbList = std::move(leds);
    }
}

bool ColorCardComponent::isNewCardIdTaken(int id) const {
    // Both lists are checked because cards are looked up by id alone: a shared id would let one
    // card hide the other.
    return id == kColorCardIdOffset || containsId(m_lists.userCards, id) ||
           containsId(m_lists.builtInCards, id);
}

ColorCardModel ColorCardComponent::newColorCard(RandomSource& random) const {
    // The check reads the lists as last loaded, so an id is only as unique as they are up to date.
    return newColorCardModel(random, [this](int id) { return isNewCardIdTaken(id); });
}

std::optional<ColorCardModel> ColorCardComponent::cardToEdit(
    const BaseProductModel& product) const {
    std::optional<ColorCardModel> found;
    for (const auto* list : {&m_lists.userCards, &m_lists.builtInCards}) {
        for (const ColorCardModel& card : *list) {
            if (card.id == product.colorCardId) {
                // The search goes on after a match, so a later one replaces it. findColorCardById
                // stops at the first match instead.
                found = card;
            }
        }
    }
    return found;
}

std::optional<QString> ColorCardComponent::deleteColorCard(BaseProductModel& product) {
    const std::optional<ColorCardModel> card = findColorCardById(product.colorCardId);
    if (!card) {
        return std::nullopt;
    }
    UserColorCardConfigFileProxy& store = m_context.service<UserColorCardConfigFileProxy>();
    if (const Expected<bool> deleted = store.deleteColorCard(*card); !deleted) {
        // The card stays listed and chosen: nothing moves to another.
        reportError(deleted.error().message);
        return saveFailedText(store.path());
    }
    // Reloaded before the successor is chosen, so the deleted card can no longer be the last in
    // the list. With both lists empty nothing is selected and the product keeps its old id.
    loadColorCardLists();
    const std::vector<ColorCardModel>& userCards = m_lists.userCards;
    QString selected;
    if (!userCards.empty()) {
        selected = selectColorCard(product, userCards.back());
    } else if (!m_lists.builtInCards.empty()) {
        selected = selectColorCard(product, m_lists.builtInCards.front());
    }
    return selected;
}

void ColorCardComponent::openColorCardEditor(const ChildPageOpener& opener,
                                             const ColorCardModel& card, bool isEdit,
                                             std::function<void()> onReturn) {
    if (!opener) {
        return;
    }
    // The editor can outlive this component. The callback checks the watch before it touches any
    // member; without that, a late return would use a destroyed object.
    const Lifetime::Watch alive = m_lifetime.watch();
    opener(ColorCardDiyPageState::kRoute, ColorCardDiyPageState::routeArguments(card, isEdit),
           [this, alive, isEdit,
            onReturn = std::move(onReturn)](const std::optional<QVariant>& result) {
               if (!alive || (!result && !isEdit)) {
                   return;
               }
               if (onReturn) {
                   // Runs before the rebuild, so the rebuilt page already sees what it changed.
                   onReturn();
               }
               rebuild();
           });
}

void ColorCardComponent::rebuild() {
    if (rebuildPage) {
        rebuildPage();
    }
}

}  // namespace kelto

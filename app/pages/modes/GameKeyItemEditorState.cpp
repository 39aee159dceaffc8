/*
 * Holds the editing rules of one key combination: which keys are chosen, whether the entry is
 * expanded, and where its light effect is stored. Reads and edits go through a lookup that may
 * return null, so the functions here that use the combination check for that first. Edits are
 * written straight into the model and then reported through the optional callbacks.
 */
#include "pages/modes/GameKeyItemEditorState.h"

#include "modes/TemplateNameCatalog.h"
#include "pages/modes/VirtualKeys.h"

namespace kelto {

namespace {

EffectEditorTraits keyItemTraits() {
    EffectEditorTraits traits;
    traits.previewKey = GameKeyItemEditorState::kTypeName;  // the page previews, not the item
    // The effect keeps at least one colour.
    traits.minColours = 1;
    traits.effectTemplateNames = TemplateNameCatalog::gameKeyTemplateNames;
    traits.effectTitleKey = QStringLiteral("gameChange");
    return traits;
}

}  // namespace

GameKeyItemEditorState::GameKeyItemEditorState(ItemLookup item, bool isExpanded, int position,
                                               GameKeyItemCallbacks callbacks,
                                               ThreadContext& context)
    : EffectEditorBase(keyItemTraits(), context),
      m_item(std::move(item)),
      m_isExpanded(isExpanded),
      m_position(position),
      m_callbacks(std::move(callbacks)) {}

// The lookup runs when the delay is over, so an item removed in the meantime gives an empty list.
// Until then the list of codes is empty, while combinationLabels already reads the item's own
// keys.
void GameKeyItemEditorState::onPageStart() {
    after(kStartCodesDelayMs, [this] {
        setState([&] {
            const GameKeyModel* key = item();
            m_currentKeyBoardCodes = key ? key->keys : std::vector<int>();
        });
    });
}

// Does nothing when both values are unchanged, so a parent can call it on every build without
// causing an update each time.
void GameKeyItemEditorState::setPlacement(bool isExpanded, int position) {
    if (isExpanded != m_isExpanded || position != m_position) {
        setState([&] {
            m_isExpanded = isExpanded;
            m_position = position;
        });
    }
}

void GameKeyItemEditorState::keysChanged(const std::vector<int>& codes) {
    GameKeyModel* key = editedItem();
    setState([&] {
        // The views may pass back the very list they were given, which is this member. It then
        // holds the new codes already and needs no copy.
        if (&codes != &m_currentKeyBoardCodes) {
            m_currentKeyBoardCodes = codes;
        }
        if (key) {
            key->keys = codes;
        }
    });
    changed();
}

QStringList GameKeyItemEditorState::combinationLabels() const {
    const GameKeyModel* key = item();
    return key ? combinationLabel(key->keys) : QStringList();
}

// Reports the state after the toggle: a collapsed item at position 2 sends 2, and a second tap
// sends -1.
void GameKeyItemEditorState::tapHeader() {
    setState([&] { m_isExpanded = !m_isExpanded; });
    if (m_callbacks.onSelect) {
        m_callbacks.onSelect(m_isExpanded ? m_position : -1);
    }
}

void GameKeyItemEditorState::tapRemove() {
    if (m_callbacks.onDelete) {
        m_callbacks.onDelete();
    }
}

EditedEffect GameKeyItemEditorState::editedEffect() {
    GameKeyModel* key = editedItem();
    if (!key) {
        return {};
    }
    // The pointers lead into the model itself, so the base class edits the combination directly.
    // They hold only while the item exists and should be fetched anew for each edit.
    KeyMouseEffectModel& effect = key->KeyMouseEffect;
    return {nullptr, &effect.colorRgbs, &effect.colorTemplate, &effect.effectTransform,
            &effect.speed};
}

void GameKeyItemEditorState::onRecoloured() {
    changed();
}

// The saturation and brightness ends were shown by their recolour already.
void GameKeyItemEditorState::onEditEnd(EditEnd end) {
    if (end != EditEnd::saturation && end != EditEnd::brightness) {
        changed();
    }
}

void GameKeyItemEditorState::changed() {
    if (m_callbacks.onChanged) {
        m_callbacks.onChanged();
    }
}

}  // namespace kelto

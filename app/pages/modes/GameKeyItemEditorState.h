#pragma once

#include "model/GameModeModel.h"
#include "pages/modes/EffectEditorBase.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace kelto {

// What the game-key editor gives each of its key items.
struct GameKeyItemCallbacks {
    std::function<void(int)> onSelect;  // the item's position, or -1 when it collapses
    std::function<void()> onDelete;
    std::function<void()> onChanged;  // a change the lights should show
};

// The rules of one key combination of a game mode, edited in place: the
// keys chosen on the on-screen keyboard and mouse, and its light effect's
// colours, templates and speed. The item is looked up anew at every use, so
// the editor stays with its own combination when items above it go.
class GameKeyItemEditorState : public EffectEditorBase {
public:
    static inline const QString kTypeName = QStringLiteral("GameKeyItemEditorState");
    static constexpr int kStartCodesDelayMs = 50;
    static constexpr int kMaxKeyCount = 2;

    // The item's combination; none once it has left the mode.
    using ItemLookup = std::function<GameKeyModel*()>;

    GameKeyItemEditorState(ItemLookup item, bool isExpanded, int position,
                           GameKeyItemCallbacks callbacks, ThreadContext& context);

    QString typeName() const override { return kTypeName; }
    // 50 ms later the keyboard and mouse show the item's keys.
    void onPageStart() override;

    const GameKeyModel* item() const { return m_item ? m_item() : nullptr; }
    bool isExpanded() const { return m_isExpanded; }
    int position() const { return m_position; }
    // The page's build: whether it is the expanded item, and where it stands.
    void setPlacement(bool isExpanded, int position);

    // The codes shown as chosen: the list the keyboard and the mouse change.
    std::vector<int>& currentKeyBoardCodes() { return m_currentKeyBoardCodes; }
    const std::vector<int>& currentKeyBoardCodes() const { return m_currentKeyBoardCodes; }
    // The views changed the list: the item takes its codes.
    void keysChanged(const std::vector<int>& codes);
    // The header's combination, from the item's keys.
    QStringList combinationLabels() const;

    // The header strip: expands a collapsed item, collapses the expanded one.
    void tapHeader();
    void tapRemove();

protected:
    EditedEffect editedEffect() override;
    void onRecoloured() override;
    void onEditEnd(EditEnd end) override;

private:
    GameKeyModel* editedItem() const { return m_item ? m_item() : nullptr; }
    void changed();

    ItemLookup m_item;
    bool m_isExpanded;
    int m_position;
    GameKeyItemCallbacks m_callbacks;
    std::vector<int> m_currentKeyBoardCodes;
};

}  // namespace kelto

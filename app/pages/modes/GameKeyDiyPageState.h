#pragma once

#include "model/GameModeModel.h"
#include "pages/modes/GameKeyItemEditorState.h"
#include "ui/base/BasePageState.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelto {

class SyncMovieGameModeController;

// The game-key editor's rules: a new or a user game mode edited in place
// (its name and its key combinations, each in a key item editor) and, while
// the page is open, applied as the current game mode at every change, so
// the configured keys show the edited effects (through the registry's game
// controller under the preview gate "GameKeyDiyPageState"). Save checks the
// mode, stores it in the user's gameKeyConfig.json and pops the route with
// true; the back button pops with nothing and saves nothing.
class GameKeyDiyPageState : public BasePageState {
public:
    static inline const QString kPreviewKey = QStringLiteral("GameKeyDiyPageState");
    static constexpr int kPreviewGapMs = 100;
    static constexpr int kStartPreviewDelayMs = 50;

    // A key item's identity in this editor: it stays with its combination
    // while items come and go.
    using ItemKey = std::uint64_t;

    // The route's arguments {"model", "isEdit", "index"} (toRouteArguments).
    explicit GameKeyDiyPageState(QVariantMap arguments, ThreadContext& context);

    QString typeName() const override { return kPreviewKey; }
    void onPageStart() override;

    const GameModeModel& model() const { return *m_model; }
    bool isFirstBuild() const { return m_isFirstBuild; }
    bool isEdit() const { return m_isEdit; }
    int index() const { return m_index; }
    // The cover: the game page's picture of the mode's place in its list.
    QString coverPicture() const;

    // The name input's text, copied into the mode at every change.
    const QString& name() const { return m_model->name; }
    void setName(const QString& name);

    int itemCount() const { return static_cast<int>(m_model->gameKeyModelList.size()); }
    ItemKey itemKeyAt(int position) const;
    // -1 once the item has left the mode.
    int positionOf(ItemKey key) const;
    GameKeyModel* item(ItemKey key);
    int selectedIndex() const { return m_selectedIndex; }
    // What a key item editor of the item gets: its combination looked up by
    // identity, its selection, its deletion and its changes.
    GameKeyItemEditorState::ItemLookup itemLookup(ItemKey key);
    GameKeyItemCallbacks itemCallbacks(ItemKey key);

    // A key item's header: v is its position, or -1 for all collapsed.
    void selectItem(int v);
    // The item leaves the list; the selection stays where it was.
    void deleteItem(ItemKey key);
    // The add button: a new combination of the key A, expanded, previewed.
    void addItem();

    void previewGameMode();
    // The message key of the first fault, none for a valid mode.
    std::optional<QString> validateGameMode() const;
    // The same codes, each as often, in any order.
    static bool hasSameKeys(const GameKeyModel& a, const GameKeyModel& b);
    void showGameModeError(const QString& messageKey);
    // The Save button: the error dialog for an invalid mode, else saveAndClose.
    void save();
    // Pops the route with true once stored; a write that fails warns and
    // leaves the editor as it is.
    void saveAndClose();

    // The widget's error dialog (title, message, "Please reset").
    void setErrorPresenter(std::function<void(const QString& messageKey)> present) {
        m_presentError = std::move(present);
    }

private:
    void applyRouteArguments();
    void resetItemKeys();

    QVariantMap m_arguments;
    std::shared_ptr<GameModeModel> m_model;
    std::vector<ItemKey> m_itemKeys;  // beside the mode's gameKeyModelList
    ItemKey m_nextItemKey = 1;
    SyncMovieGameModeController* m_controller;
    int m_index = 0;
    int m_selectedIndex = -1;
    bool m_isFirstBuild = true;
    bool m_isEdit = false;
    std::function<void(const QString&)> m_presentError;
};

}  // namespace kelto

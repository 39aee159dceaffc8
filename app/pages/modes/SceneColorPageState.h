#pragma once

#include "model/SceneModel.h"
#include "ui/base/LightPageState.h"
#include "ui/widgets/CategoryTabView.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelto {

class SceneModeController;

// One scene tile: the scene and its picture ("assets/images/scene_<id>.png";
// a user scene shows its colours instead).
struct SceneItemModel {
    SceneModel scene;
    QString picture;

    friend bool operator==(const SceneItemModel&, const SceneItemModel&) = default;
};

// What one category tab shows: its scenes in list order, and the add tile
// after them (only on the customize tab, below the scene limit).
struct SceneTabGrid {
    std::vector<SceneItemModel> items;
    bool hasAddTile = false;

    friend bool operator==(const SceneTabGrid&, const SceneTabGrid&) = default;
};

// The SCENE tab's rules: the built-in scenes, then the user's, sorted into
// six category tabs by their classify. Selecting one stores its id
// (sceneId) and runs it on the selected product or the linked group; a
// user scene (an id not below the built-in count) can be edited and
// deleted; the customize tab's add tile opens the editor on a new scene.
// Every show stops the running effects, puts the target into SCENE and
// applies the current scene 100 ms later.
class SceneColorPageState : public LightPageState {
public:
    static constexpr int kMaxSceneCount = 65;
    static constexpr int kApplyDelayMs = 100;
    static constexpr int kDeleteDelayMs = 100;
    static inline const QString kPageRoute = QStringLiteral("/scenePage");
    static inline const QString kEditorRoute = QStringLiteral("/sceneDiyPage");

    using RouteResult = std::function<void(const std::optional<QVariant>& result)>;
    // Pushes the editor route with its arguments; onResult gets what it is
    // popped with.
    using EditorPusher = std::function<void(const QVariantMap& arguments, RouteResult onResult)>;

    // The six category tabs in their order; a tab's name is the classify of
    // its scenes and a translation key.
    static const std::vector<MyTabModel>& sceneTabs();
    static QString scenePicture(int id);

    explicit SceneColorPageState(ThreadContext& context);

    QString typeName() const override { return QStringLiteral("SceneColorPageState"); }
    void onPageStart() override;
    void onPageShow() override;

    // The build's step: the scene list reloaded (built-in names in the
    // current language), the items and the tab grids made anew. Without a
    // controller the items stay as they are.
    void rebuildData();
    const std::vector<SceneItemModel>& sceneItems() const { return m_sceneItems; }
    const std::vector<SceneTabGrid>& tabGrids() const { return m_tabGrids; }
    // No controller counts as no built-in scenes.
    int builtInSceneCount() const;
    bool hasController() const { return m_controller != nullptr; }

    int currentSceneId() const { return m_currentSceneId; }
    bool applyOnShow() const { return m_applyOnShow; }
    // The tab shown first: the current scene's category, else the first tab.
    QString initialTabName() const;
    // The position of the current scene's tab, -1 when no tab shows it.
    int currentSceneTab() const;
    // Bumped when the page must show the current scene's tab (a delete
    // selected a scene of another tab).
    std::uint64_t tabRevealCount() const { return m_tabReveals; }
    // The id, not a position, is compared with the built-in count.
    bool showsEditAndDelete() const { return m_currentSceneId >= builtInSceneCount(); }

    // Stores the id and applies its scene, unless it is the current one and
    // force is false.
    void selectScene(int id, bool force);
    // Runs the listed scene of this id; sceneId is not written.
    void applyCurrentScene(int id);
    // A tap on a scene tile.
    void tapScene(int id);
    void editCurrentScene();
    // 100 ms later the current scene goes and the one after it (or the new
    // last one) is selected; a write that fails warns and keeps the scene
    // shown and selected.
    void deleteCurrentScene();
    // The add tile: the editor on a new scene.
    void addScene();
    // Completes after the editor route was popped and the page reacted.
    void openSceneDiyPage(const SceneModel& model, bool isEdit, int id);

    void setEditorPusher(EditorPusher pusher) { m_pushEditor = std::move(pusher); }

private:
    const SceneItemModel* findItem(int id) const;
    void editorClosed(const std::optional<QVariant>& result, bool isEdit, int id);
    void removeScene(int id);

    SceneModeController* m_controller;
    int m_currentSceneId = 0;
    bool m_applyOnShow = true;
    bool m_deletePending = false;
    std::uint64_t m_tabReveals = 0;
    std::vector<SceneItemModel> m_sceneItems;
    std::vector<SceneTabGrid> m_tabGrids;
    EditorPusher m_pushEditor;
};

}  // namespace kelto

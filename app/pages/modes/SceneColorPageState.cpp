#include "pages/modes/SceneColorPageState.h"

#include "core/NewRecords.h"
#include "core/config/ConfigReadWrite.h"
#include "core/config/EffectConfigStores.h"
#include "model/ModeAttribute.h"
#include "modes/EffectModeControllers.h"
#include "modes/ModeControllerRegistry.h"
#include "pages/modes/EffectDiyPageState.h"
#include "runtime/RandomSource.h"
#include "ui/AppText.h"

#include <algorithm>

namespace kelto {

namespace {

MyTabModel sceneTab(QLatin1StringView classify) {
    const QString name(classify);
    const QString stem =
        QStringLiteral("assets/images/scene_classify_") + name.mid(QStringLiteral("scene_").size());
    return {name, stem + QStringLiteral("_select.png"), stem + QStringLiteral("_unselect.png")};
}

}  // namespace

const std::vector<MyTabModel>& SceneColorPageState::sceneTabs() {
    static const std::vector<MyTabModel> tabs = {
        sceneTab(classify::kTime), sceneTab(classify::kScene),    sceneTab(classify::kEmotion),
        sceneTab(classify::kGame), sceneTab(classify::kFestival), sceneTab(classify::kCustomize),
    };
    return tabs;
}

QString SceneColorPageState::scenePicture(int id) {
    return QStringLiteral("assets/images/scene_%1.png").arg(id);
}

SceneColorPageState::SceneColorPageState(ThreadContext& context)
    : LightPageState(context),
      m_controller(registeredModeController<SceneModeController>(context)) {}

// The base showed the page while it was mounted, before this start work;
// its delayed apply finds the stored id read here.
void SceneColorPageState::onPageStart() {
    m_currentSceneId = context().service<ConfigReadWrite>().getSceneId();
    rebuildData();
}

// The navigator's page is shown twice when it is made: only the first
// delayed check that finds the flag applies.
void SceneColorPageState::onPageShow() {
    m_applyOnShow = true;
    if (m_controller) {
        m_controller->stopLinkedAndBoundEffects();
        m_controller->setProductModeKey(ModeKey::scene);
    }
    after(kApplyDelayMs, [this] {
        if (m_applyOnShow) {
            applyCurrentScene(m_currentSceneId);
            m_applyOnShow = false;
        }
    });
}

int SceneColorPageState::builtInSceneCount() const {
    return m_controller ? m_controller->sceneController().builtInSceneCount : 0;
}

void SceneColorPageState::rebuildData() {
    if (m_controller) {
        m_controller->loadScenes();
        m_sceneItems.clear();
        // No more than the add tile lets a user make: a hand-made file of
        // thousands of scenes would cost a tile each.
        for (const SceneModel& scene : m_controller->sceneController().scenes) {
            if (static_cast<int>(m_sceneItems.size()) == kMaxSceneCount) {
                break;
            }
            m_sceneItems.push_back({scene, scenePicture(scene.id)});
        }
    }
    const std::vector<MyTabModel>& tabs = sceneTabs();
    m_tabGrids.assign(tabs.size(), SceneTabGrid{});
    for (const SceneItemModel& item : m_sceneItems) {
        // A classify of none of the tabs is listed (and counted) but shown nowhere.
        const auto tab = std::find_if(tabs.begin(), tabs.end(), [&](const MyTabModel& t) {
            return t.name == item.scene.classify;
        });
        if (tab != tabs.end()) {
            m_tabGrids[static_cast<std::size_t>(tab - tabs.begin())].items.push_back(item);
        }
    }
    m_tabGrids.back().hasAddTile = static_cast<int>(m_sceneItems.size()) < kMaxSceneCount;
}

const SceneItemModel* SceneColorPageState::findItem(int id) const {
    const auto found =
        std::find_if(m_sceneItems.begin(), m_sceneItems.end(),
                     [id](const SceneItemModel& item) { return item.scene.id == id; });
    return found == m_sceneItems.end() ? nullptr : &*found;
}

QString SceneColorPageState::initialTabName() const {
    const SceneItemModel* current = findItem(m_currentSceneId);
    return current ? current->scene.classify : QString(classify::kTime);
}

int SceneColorPageState::currentSceneTab() const {
    const SceneItemModel* current = findItem(m_currentSceneId);
    if (current == nullptr) {
        return -1;
    }
    const std::vector<MyTabModel>& tabs = sceneTabs();
    const auto tab = std::find_if(tabs.begin(), tabs.end(), [&](const MyTabModel& t) {
        return t.name == current->scene.classify;
    });
    return tab == tabs.end() ? -1 : static_cast<int>(tab - tabs.begin());
}

void SceneColorPageState::applyCurrentScene(int id) {
    const SceneItemModel* item = findItem(id);
    if (item && m_controller) {
        m_controller->applyScene(item->scene);
    }
}

void SceneColorPageState::selectScene(int id, bool force) {
    if (id == m_currentSceneId && !force) {
        return;
    }
    context().service<ConfigReadWrite>().setSceneId(id);
    applyCurrentScene(id);
}

void SceneColorPageState::tapScene(int id) {
    setState([&] {
        selectScene(id, false);
        m_currentSceneId = id;
    });
}

void SceneColorPageState::editCurrentScene() {
    const SceneItemModel* item = findItem(m_currentSceneId);
    if (!m_controller || !item || !showsEditAndDelete()) {
        return;
    }
    openSceneDiyPage(item->scene, true, m_currentSceneId);
}

// The scene selected at the tap is the one that goes, whatever is tapped
// within the delay; a second tap meanwhile changes nothing.
void SceneColorPageState::deleteCurrentScene() {
    if (!showsEditAndDelete() || m_deletePending) {
        return;
    }
    m_deletePending = true;
    const int id = m_currentSceneId;
    after(kDeleteDelayMs, [this, id] {
        m_deletePending = false;
        setState([&] { removeScene(id); });
    });
}

void SceneColorPageState::removeScene(int id) {
    const SceneItemModel* item = findItem(id);
    if (!m_controller || !item) {
        return;
    }
    auto position = static_cast<std::size_t>(item - m_sceneItems.data());
    UserSceneConfigFileProxy& store = context().service<UserSceneConfigFileProxy>();
    if (Expected<bool> deleted = store.deleteScene(item->scene); !deleted) {
        // The scene stays shown and selected.
        reportFailedSave(deleted.error(), store.path());
        return;
    }
    rebuildData();
    if (m_sceneItems.empty()) {
        // Nothing left to select or run.
        return;
    }
    position = std::min(position, m_sceneItems.size() - 1);
    m_currentSceneId = m_sceneItems[position].scene.id;
    selectScene(m_currentSceneId, true);
    // The scene now selected may be on another tab: the page shows it.
    ++m_tabReveals;
}

// A new scene's id is unused and never below the built-in count, so the
// edit rule and the list's order agree for it.
void SceneColorPageState::addScene() {
    const int builtIn = builtInSceneCount();
    SceneModel scene = newSceneModel(context().service<RandomSource>(), [&](int id) {
        return id < builtIn || findItem(id) != nullptr;
    });
    scene.name = appText(QStringLiteral("sceneMode"));
    openSceneDiyPage(scene, false, static_cast<int>(m_sceneItems.size()));
}

void SceneColorPageState::openSceneDiyPage(const SceneModel& model, bool isEdit, int id) {
    if (!m_pushEditor) {
        return;
    }
    m_pushEditor(SceneDiyPageState::routeArguments(model, isEdit, id),
                 [this, isEdit, id](const std::optional<QVariant>& result) {
                     editorClosed(result, isEdit, id);
                 });
}

// The return runs the scene on the lights but does not store it: sceneId
// keeps the scene selected before.
void SceneColorPageState::editorClosed(const std::optional<QVariant>& result, bool isEdit, int id) {
    if (!isMounted()) {
        return;
    }
    if (!result && !isEdit) {
        // The editor's previews ran on the lights: the current scene again.
        applyCurrentScene(m_currentSceneId);
        return;
    }
    setState([&] {
        rebuildData();
        if (isEdit) {
            m_currentSceneId = id;
        } else if (!m_sceneItems.empty()) {
            m_currentSceneId = m_sceneItems.back().scene.id;
        }
        applyCurrentScene(m_currentSceneId);
    });
}

}  // namespace kelto

/*
 * Edits one shared GameModeModel in place, starting from a default mode that the route's mode
 * replaces just after the page starts. A second vector, m_itemKeys, runs parallel to the mode's
 * combinations and gives each a lasting key; every change to one list must be made to the other at
 * the same position. Item editors reach their combination through that key. Changes go through
 * setState, previews through one time gate to the game controller, and Save validates before it
 * writes.
 */
#include "pages/modes/GameKeyDiyPageState.h"

#include "core/ErrorLogHandler.h"
#include "core/NewRecords.h"
#include "core/config/EffectConfigStores.h"
#include "modes/GameController.h"
#include "modes/ModeControllerRegistry.h"
#include "modes/SyncMovieGameModeController.h"
#include "pages/modes/GameKeyDiyRoute.h"
#include "runtime/RandomSource.h"
#include "runtime/TimeGate.h"

#include <algorithm>

namespace kelto {

namespace {

// These three names must equal the ones toRouteArguments writes, or the arguments read as missing.
const QString kGameKeyModelArgument = QStringLiteral("model");
const QString kIsEditArgument = QStringLiteral("isEdit");
const QString kIndexArgument = QStringLiteral("index");

const QString kListEmpty = QStringLiteral("game_model_error_list_empty");
const QString kKeyEmpty = QStringLiteral("game_model_error_key_empty");
const QString kKeySame = QStringLiteral("game_model_error_key_same");

// The editor's start mode, until the route's arrives: the game page's
// defaults with an id no listed mode has.
std::shared_ptr<GameModeModel> defaultMode(ThreadContext& context,
                                           SyncMovieGameModeController* controller) {
    auto mode = std::make_shared<GameModeModel>();
    // Stays null without a controller, and the check below then reports every id as free.
    const std::vector<GameModeModel>* listed =
        controller ? &controller->gameController().gameModes : nullptr;
    initDefaults(*mode, context.service<RandomSource>(),
                 [listed](int id) { return listed != nullptr && containsId(*listed, id); });
    return mode;
}

}  // namespace

// The default mode is set here so that m_model is not null before the route's arguments are
// applied. The controller can be null, which previewGameMode checks.
GameKeyDiyPageState::GameKeyDiyPageState(QVariantMap arguments, ThreadContext& context)
    : BasePageState(context),
      m_arguments(std::move(arguments)),
      m_controller(registeredModeController<SyncMovieGameModeController>(context)) {
    m_model = defaultMode(context, m_controller);
    resetItemKeys();
}

void GameKeyDiyPageState::onPageStart() {
    showBackButton(false);
    // The first frame shows the default mode, the next one the given one;
    // the start preview applies the given one.
    after(0, [this] { applyRouteArguments(); });
    // Must come later than the step above, or the default mode would be previewed.
    after(kStartPreviewDelayMs, [this] { previewGameMode(); });
}

// A missing or mistyped argument is logged and the default mode kept.
void GameKeyDiyPageState::applyRouteArguments() {
    const auto model =
        m_arguments.value(kGameKeyModelArgument).value<std::shared_ptr<GameModeModel>>();
    const QVariant isEdit = m_arguments.value(kIsEditArgument);
    const QVariant index = m_arguments.value(kIndexArgument);
    // The types are compared strictly because toBool and toInt would turn a missing value into
    // false or 0 unnoticed.
    const bool valid =
        model != nullptr && isEdit.typeId() == QMetaType::Bool && index.typeId() == QMetaType::Int;
    setState([&] {
        if (valid) {
            // Shares the caller's object, so the edits land in that same mode. The keys have to be
            // rebuilt with it, since they still describe the default mode's items.
            m_model = model;
            m_isEdit = isEdit.toBool();
            m_index = index.toInt();
            resetItemKeys();
        } else {
            reportError(
                QStringLiteral("GameKeyDiyPage: the route's arguments are not "
                               "{model, isEdit, index}"));
        }
        m_isFirstBuild = false;
    });
}

// The counter is not reset: if the default mode's items had keys 1 and 2, a mode with two items
// gets 3 and 4. Editors of the old items therefore can't be mistaken for those of the new ones.
void GameKeyDiyPageState::resetItemKeys() {
    m_itemKeys.clear();
    for (std::size_t i = 0; i < m_model->gameKeyModelList.size(); ++i) {
        m_itemKeys.push_back(m_nextItemKey++);
    }
}

QString GameKeyDiyPageState::coverPicture() const {
    return QStringLiteral("assets/images/game_%1.png").arg(m_index);
}

void GameKeyDiyPageState::setName(const QString& name) {
    if (m_model->name != name) {
        setState([&] { m_model->name = name; });
    }
}

GameKeyDiyPageState::ItemKey GameKeyDiyPageState::itemKeyAt(int position) const {
    if (position < 0 || position >= static_cast<int>(m_itemKeys.size())) {
        // 0 is free to mean no item, as the keys count up from 1.
        return 0;
    }
    return m_itemKeys[static_cast<std::size_t>(position)];
}

int GameKeyDiyPageState::positionOf(ItemKey key) const {
    const auto found = std::find(m_itemKeys.begin(), m_itemKeys.end(), key);
    return found == m_itemKeys.end() ? -1 : static_cast<int>(found - m_itemKeys.begin());
}

// The pointer leads into the vector and is valid only until an item is added or erased, so look it
// up again for each use. Null means the item has gone.
GameKeyModel* GameKeyDiyPageState::item(ItemKey key) {
    const int position = positionOf(key);
    return position < 0 ? nullptr : &m_model->gameKeyModelList[static_cast<std::size_t>(position)];
}

GameKeyItemEditorState::ItemLookup GameKeyDiyPageState::itemLookup(ItemKey key) {
    return [this, key] { return item(key); };
}

GameKeyItemCallbacks GameKeyDiyPageState::itemCallbacks(ItemKey key) {
    // Selection takes a position from the editor, but deletion is bound to the key, which still
    // finds the right item after others have moved.
    return {[this](int v) { selectItem(v); }, [this, key] { deleteItem(key); },
            [this] { previewGameMode(); }};
}

void GameKeyDiyPageState::selectItem(int v) {
    setState([&] { m_selectedIndex = v; });
}

void GameKeyDiyPageState::deleteItem(ItemKey key) {
    const int position = positionOf(key);
    // Makes a repeated delete of the same item harmless.
    if (position < 0) {
        return;
    }
    setState([&] {
        m_model->gameKeyModelList.erase(m_model->gameKeyModelList.begin() + position);
        m_itemKeys.erase(m_itemKeys.begin() + position);
    });
}

void GameKeyDiyPageState::addItem() {
    const std::vector<GameKeyModel>& items = m_model->gameKeyModelList;
    const auto isResultUsed = [&items](int result) {
        return std::any_of(items.begin(), items.end(),
                           [result](const GameKeyModel& key) { return key.result == result; });
    };
    // Made before the push, so the check for used results sees just the existing items.
    GameKeyModel added = newGameKeyModel(context().service<RandomSource>(), isResultUsed);
    setState([&] {
        m_model->gameKeyModelList.push_back(std::move(added));
        m_itemKeys.push_back(m_nextItemKey++);
        // Needs the grown list: with 2 items before, the count is now 3 and the new item's index 2
        // is selected.
        m_selectedIndex = itemCount() - 1;
    });
    previewGameMode();
}

void GameKeyDiyPageState::previewGameMode() {
    // The start preview, added items and item changes share one key, so they count against the
    // same 100 ms gap. A preview the gate refuses is not queued here.
    if (context().service<TimeGate>().checkTimeGate(kPreviewKey, kPreviewGapMs) && m_controller) {
        m_controller->gameController().applyGameMode(*m_model);
    }
}

// Sorts copies, so the stored order of the keys is kept. {3, 5, 3} equals {5, 3, 3}, but not {3,
// 5, 5}, though both use the same codes.
bool GameKeyDiyPageState::hasSameKeys(const GameKeyModel& a, const GameKeyModel& b) {
    if (a.keys.size() != b.keys.size()) {
        return false;
    }
    std::vector<int> left = a.keys;
    std::vector<int> right = b.keys;
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left == right;
}

// Faults are found in list order, item by item. For {4}, {4}, {} the first item already matches
// the second, so the duplicate is reported and not the empty third. An empty list has to be caught
// first, since the loop would pass it as valid.
std::optional<QString> GameKeyDiyPageState::validateGameMode() const {
    const std::vector<GameKeyModel>& items = m_model->gameKeyModelList;
    if (items.empty()) {
        return kListEmpty;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].keys.empty()) {
            return kKeyEmpty;
        }
        // Starting at i + 1 compares each pair once and no item with itself.
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            if (hasSameKeys(items[i], items[j])) {
                return kKeySame;
            }
        }
    }
    return std::nullopt;
}

void GameKeyDiyPageState::showGameModeError(const QString& messageKey) {
    // Without a presenter the message is dropped, but save still stops.
    if (m_presentError) {
        m_presentError(messageKey);
    }
}

void GameKeyDiyPageState::save() {
    if (const std::optional<QString> fault = validateGameMode()) {
        showGameModeError(*fault);
        return;
    }
    saveAndClose();
}

void GameKeyDiyPageState::saveAndClose() {
    UserGameKeyConfigFileProxy& store = context().service<UserGameKeyConfigFileProxy>();
    popIfSaved(store.saveGameMode(*m_model), store.path());
}

}  // namespace kelto

#pragma once

#include "model/ColorCardModel.h"
#include "model/ColorModeModel.h"
#include "model/GameModeModel.h"
#include "model/MusicModel.h"
#include "model/SceneModel.h"
#include "runtime/RandomSource.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace kelto {

// Records made new by the editors, with the defaults of their files. Ids (and
// key results) are drawn below 9999999 until isUsed says the value is free;
// pass the lists the record will join. An empty isUsed accepts any draw.
using IsIdUsed = std::function<bool(int)>;

template <class Record>
bool containsId(const std::vector<Record>& list, int id) {
    return std::any_of(list.begin(), list.end(), [id](const Record& r) { return r.id == id; });
}

// A new game mode: name "Game" and one combination of the key "A".
void initDefaults(GameModeModel& mode, RandomSource& random, const IsIdUsed& isIdUsed = {});

// A combination of the key "A" with two random colours and default templates;
// isResultUsed guards the result within its game mode.
GameKeyModel newGameKeyModel(RandomSource& random, const IsIdUsed& isResultUsed = {});

// One random colour, default templates, speed 50.
SceneModel newSceneModel(RandomSource& random, const IsIdUsed& isIdUsed = {});
MusicModel newMusicModel(RandomSource& random, const IsIdUsed& isIdUsed = {});

// Two random colours, "ColorCard", "scene_customize"; the id is offset by 50
// so it never meets a built-in card's.
ColorCardModel newColorCardModel(RandomSource& random, const IsIdUsed& isIdUsed = {});

// A new saved colour configuration named "color" with empty areas.
ColorModeModel newColorModeModel(RandomSource& random, const IsIdUsed& isIdUsed = {});

}  // namespace kelto

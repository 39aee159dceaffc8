/*
 * Builds new records for the editors by adding to a default-constructed model what it cannot have
 * by itself: an id or result the caller's test accepts, and random colours. Fields not set here
 * keep the model's defaults.
 */
#include "core/NewRecords.h"

#include "core/RandomIds.h"
#include "model/KeyMouseCodeOutputMap.h"

namespace kelto {

namespace {

int keyCodeOfA() {
    // The key map must hold "A": its entry is unwrapped without a test.
    return KeyMouseCodeOutputMap::keyboardEntry("A").value().value;
}

}  // namespace

GameKeyModel newGameKeyModel(RandomSource& random, const IsIdUsed& isResultUsed) {
    GameKeyModel key;
    key.keys = {keyCodeOfA()};
    // Drawn before the colours; changing the order would change the records a seeded source gives.
    key.result = drawUnusedId(random, isResultUsed);
    key.isKeyboard = true;
    key.KeyMouseEffect.colorRgbs = {ColorRgbModel::random(random), ColorRgbModel::random(random)};
    return key;
}

void initDefaults(GameModeModel& mode, RandomSource& random, const IsIdUsed& isIdUsed) {
    mode.name = QStringLiteral("Game");
    // No result test is passed, as the only combination of a mode has no other to clash with.
    mode.gameKeyModelList = {newGameKeyModel(random)};
    mode.id = drawUnusedId(random, isIdUsed);
}

SceneModel newSceneModel(RandomSource& random, const IsIdUsed& isIdUsed) {
    SceneModel scene;
    scene.id = drawUnusedId(random, isIdUsed);
    scene.colors = {ColorRgbModel::random(random)};
    return scene;
}

MusicModel newMusicModel(RandomSource& random, const IsIdUsed& isIdUsed) {
    MusicModel music;
    music.id = drawUnusedId(random, isIdUsed);
    music.colors = {ColorRgbModel::random(random)};
    return music;
}

ColorCardModel newColorCardModel(RandomSource& random, const IsIdUsed& isIdUsed) {
    ColorCardModel card;
    card.id = drawUnusedId(random, isIdUsed, kColorCardIdOffset);
    card.colorRgbList = {ColorRgbModel::random(random), ColorRgbModel::random(random)};
    return card;
}

// Sets the id alone; name and areas come from the model.
ColorModeModel newColorModeModel(RandomSource& random, const IsIdUsed& isIdUsed) {
    ColorModeModel model;
    model.id = drawUnusedId(random, isIdUsed);
    return model;
}

}  // namespace kelto

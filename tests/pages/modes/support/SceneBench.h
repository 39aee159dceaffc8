#pragma once

#include "ScreenPageBench.h"
#include "model/ColorCardModel.h"
#include "model/ModeKey.h"
#include "model/SceneModel.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace kelto::test {

// The scene of position n in a bench's lists: one colour of its own (n + 1,
// 0, 200 - n) and the name "scene n"; a built-in one has id n and a
// category of the first five by n, a user one id 1000 + n and "customize".
SceneModel benchScene(int n, bool builtIn);
QByteArray sceneFile(const std::vector<SceneModel>& scenes);
QByteArray colorCardFile(const std::vector<ColorCardModel>& cards);

// One light bar, selected, English texts, with builtIn installed scenes and
// user scenes after them, written before the scene stores are first used.
class SceneBench {
public:
    SceneBench(int builtIn, int user);
    // The installed and the user scenes as given.
    SceneBench(const std::vector<SceneModel>& installed, const std::vector<SceneModel>& own);

    // The colours of the scene effect the product runs now; empty for none
    // (or a stopped one).
    ColorRgbList runningColours() const;
    ModeKey productMode() const;
    std::vector<SceneModel> storedUserScenes() const;
    std::vector<ColorCardModel> storedUserCards() const;
    int storedSceneId() const;
    void storeSceneId(int id);
    void advance(int ms) { screen.env.scheduler().advance(ms); }

    ScreenPageBench screen;
    std::shared_ptr<ProductModel> product;
};

}  // namespace kelto::test

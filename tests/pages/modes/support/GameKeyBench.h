#pragma once

#include "ScreenPageBench.h"
#include "core/i18n/AppLocalizations.h"
#include "model/GameModeModel.h"
#include "platform/keylistener/FakeKeyListener.h"

#include <QByteArray>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace kelto::test {

// A combination of these keys with result, two colours and the templates
// of a stored one.
GameKeyModel benchKey(std::vector<int> keys, int result);
// A user game mode of the given combinations, id 500 + n, named "game n".
GameModeModel benchGameMode(int n, std::vector<GameKeyModel> keys);
QByteArray gameModeFile(const std::vector<GameModeModel>& modes);

// One light bar, selected, English texts, a key listener of its own (the
// fake, which keeps the registered combinations) and one installed game
// mode, written before the game stores and controllers are first used.
class GameKeyBench {
public:
    GameKeyBench();

    // The route's arguments for a mode the caller keeps.
    static QVariantMap arguments(const std::shared_ptr<GameModeModel>& mode, bool isEdit = true,
                                 int index = 1);

    // The product's current game mode (the last one applied), none before.
    const GameModeModel* appliedMode() const;
    // How often the combinations were registered anew (each preview once).
    int registrations() const { return keyListener->registrations(); }
    std::vector<GameModeModel> storedUserModes() const;
    void advance(int ms) { screen.env.scheduler().advance(ms); }

    ScreenPageBench screen;
    std::shared_ptr<FakeKeyListener> keyListener = std::make_shared<FakeKeyListener>();
    std::shared_ptr<ProductModel> product;
};

}  // namespace kelto::test

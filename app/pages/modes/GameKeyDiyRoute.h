#pragma once

#include "model/GameModeModel.h"

#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <memory>

namespace kelto {

// The game tab's route of the game-key editor and what the game page pushes
// it with. The editor edits the given mode; Save upserts it by id into the
// user's gameKeyConfig.json and pops with true, the back button pops with no
// result; the game page then reloads its list from the stores.
inline const QString kGameKeyDiyRoute = QStringLiteral("/gameKeyDiyPage");

struct GameKeyDiyArguments {
    // The mode to edit: a new one, or the page's copy of a user mode. The
    // editor may change it in place; the page's list is not touched.
    std::shared_ptr<GameModeModel> model;
    bool isEdit = false;
    int index = 0;  // the mode's place in the page's list
};

// {"model", "isEdit", "index"}.
QVariantMap toRouteArguments(const GameKeyDiyArguments& arguments);
// What toRouteArguments made; a missing model reads as none.
GameKeyDiyArguments gameKeyDiyArguments(const QVariantMap& arguments);

}  // namespace kelto

Q_DECLARE_METATYPE(std::shared_ptr<kelto::GameModeModel>)

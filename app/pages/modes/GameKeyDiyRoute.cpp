/*
 * Packs the editor's arguments into a route's map and reads them back under the same three keys.
 * The map carries the shared pointer, so both sides refer to one mode object.
 */
#include "pages/modes/GameKeyDiyRoute.h"

namespace kelto {

namespace {
const QString kModelKey = QStringLiteral("model");
const QString kIsEditKey = QStringLiteral("isEdit");
const QString kIndexKey = QStringLiteral("index");
}  // namespace

QVariantMap toRouteArguments(const GameKeyDiyArguments& arguments) {
    return {{kModelKey, QVariant::fromValue(arguments.model)},
            {kIsEditKey, arguments.isEdit},
            {kIndexKey, arguments.index}};
}

GameKeyDiyArguments gameKeyDiyArguments(const QVariantMap& arguments) {
    GameKeyDiyArguments read;
    read.model = arguments.value(kModelKey).value<std::shared_ptr<GameModeModel>>();
    // A missing value reads as false here, and as 0 for the index.
    read.isEdit = arguments.value(kIsEditKey).toBool();
    read.index = arguments.value(kIndexKey).toInt();
    return read;
}

}  // namespace kelto

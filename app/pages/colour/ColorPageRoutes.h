#pragma once

#include "model/ColorSelectModel.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// A child colour page gets the parent's own model object and pops with it.
Q_DECLARE_METATYPE(std::shared_ptr<kelto::KeltoColorModel>)
Q_DECLARE_METATYPE(std::shared_ptr<kelto::WirelessColorModel>)

namespace kelto {

// The colour tab's child routes and their one argument.
inline const QString kChildrenKeltoColoPageRoute = QStringLiteral("/childrenKeltoColoPage");
inline const QString kChildrenWirelessColoPageRoute = QStringLiteral("/childrenWirelessColoPage");
inline const QString kModelArgument = QStringLiteral("model");

// What a pushed route's pusher gets when the route is popped (none: no value).
using ColorRouteResult = std::function<void(const std::optional<QVariant>& result)>;
// Pushes a named route on the colour tab's navigator; the page hands in its
// navigator's pushNamed.
using ChildPageOpener = std::function<void(const QString& route, const QVariantMap& arguments,
                                           ColorRouteResult onResult)>;

template <class Model>
QVariantMap modelArguments(const std::shared_ptr<Model>& model) {
    return {{kModelArgument, QVariant::fromValue(model)}};
}

// The model a value holds, or null for any other value (true, nothing).
template <class Model>
std::shared_ptr<Model> colorModelOf(const std::optional<QVariant>& value) {
    if (!value || value->metaType() != QMetaType::fromType<std::shared_ptr<Model>>()) {
        return nullptr;
    }
    return value->value<std::shared_ptr<Model>>();
}

}  // namespace kelto

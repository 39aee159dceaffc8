#pragma once

#include "runtime/Expected.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelto {

// Every configuration file is read and written through this layer: keys keep
// their order, integers and reals stay apart (50 is not 50.0), output is
// compact UTF-8.
using Json = nlohmann::ordered_json;

namespace json {

// Decodes text that must hold one JSON object.
Expected<Json> parseObject(const QByteArray& utf8);
// Compact UTF-8; a whole real keeps its fraction (50.0).
QByteArray dump(const Json& value);

inline std::string key(const QString& text) {
    return text.toStdString();
}
inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

// Typed reads: a value of another JSON type (or a missing key) gives nothing.
// An integer is not a real and a real is not an integer.
std::optional<std::int64_t> intValue(const Json& object, std::string_view name);
std::optional<double> realValue(const Json& object, std::string_view name);
std::optional<bool> boolValue(const Json& object, std::string_view name);
std::optional<QString> stringValue(const Json& object, std::string_view name);
const Json* arrayValue(const Json& object, std::string_view name);
const Json* objectValue(const Json& object, std::string_view name);

}  // namespace json
}  // namespace kelto

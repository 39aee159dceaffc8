/*
 * Wraps the JSON library so that malformed text gives an Error instead of an exception. The typed
 * reads find their field through member() and then test its exact type, so a missing key, a wrong
 * type and a parent that is no object look the same to the caller.
 */
#include "core/Json.h"

namespace kelto::json {

namespace {

const Json* member(const Json& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(name);
    // The pointer aims into object, so it must not outlive it or be kept while keys are added or
    // removed.
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

Expected<Json> parseObject(const QByteArray& utf8) {
    // The last argument turns exceptions off: a syntax error gives a discarded value instead.
    Json decoded = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
    if (decoded.is_discarded()) {
        return Error{QStringLiteral("FormatException: text is not valid JSON")};
    }
    if (!decoded.is_object()) {
        return Error{QStringLiteral("FormatException: top-level JSON value is not an object")};
    }
    return decoded;
}

QByteArray dump(const Json& value) {
    // Here -1 means no line breaks or indentation, false leaves non-ASCII text unescaped, and
    // replace writes U+FFFD for invalid UTF-8, where the default handler would throw.
    const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::int64_t> intValue(const Json& object, std::string_view name) {
    const Json* v = member(object, name);
    if (v == nullptr || !v->is_number_integer()) {
        return std::nullopt;
    }
    return v->get<std::int64_t>();
}

std::optional<double> realValue(const Json& object, std::string_view name) {
    const Json* v = member(object, name);
    if (v == nullptr || !v->is_number_float()) {
        return std::nullopt;
    }
    return v->get<double>();
}

std::optional<bool> boolValue(const Json& object, std::string_view name) {
    const Json* v = member(object, name);
    if (v == nullptr || !v->is_boolean()) {
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<QString> stringValue(const Json& object, std::string_view name) {
    const Json* v = member(object, name);
    if (v == nullptr || !v->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(v->get_ref<const std::string&>());
}

const Json* arrayValue(const Json& object, std::string_view name) {
    const Json* v = member(object, name);
    return v != nullptr && v->is_array() ? v : nullptr;
}

const Json* objectValue(const Json& object, std::string_view name) {
    const Json* v = member(object, name);
    return v != nullptr && v->is_object() ? v : nullptr;
}

}  // namespace kelto::json

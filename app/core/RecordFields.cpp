#include "core/RecordFields.h"

#include "core/ColorJson.h"

#include <limits>

namespace kelto {

namespace {

const Json& emptyObject() {
    static const Json value = Json::object();
    return value;
}

const Json& emptyArray() {
    static const Json value = Json::array();
    return value;
}

}  // namespace

std::optional<int> intInRange(const Json& value) {
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        return static_cast<int>(v);
    }
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

void RecordFields::missing(std::string_view key, const char* type) {
    if (!m_error) {
        m_error =
            Error{QStringLiteral("FormatException: %1 needs %2 \"%3\"")
                      .arg(QString::fromUtf8(m_what), QString::fromUtf8(type),
                           QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())))};
    }
}

void RecordFields::fail(const QString& message) {
    if (!m_error) {
        m_error = Error{message};
    }
}

int RecordFields::integer(std::string_view key) {
    const auto it = m_object.find(key);
    std::optional<int> value;
    if (it != m_object.end()) {
        value = intInRange(*it);
    }
    if (!value) {
        missing(key, "an integer");
        return 0;
    }
    return *value;
}

double RecordFields::real(std::string_view key) {
    if (const std::optional<double> value = json::realValue(m_object, key)) {
        return *value;
    }
    missing(key, "a real number");
    return 0.0;
}

bool RecordFields::boolean(std::string_view key) {
    if (const std::optional<bool> value = json::boolValue(m_object, key)) {
        return *value;
    }
    missing(key, "a boolean");
    return false;
}

QString RecordFields::text(std::string_view key) {
    if (std::optional<QString> value = json::stringValue(m_object, key)) {
        return *std::move(value);
    }
    missing(key, "a text");
    return {};
}

ColorRgbList RecordFields::colors(std::string_view key) {
    const Json* list = json::arrayValue(m_object, key);
    if (list == nullptr) {
        missing(key, "a colour list");
        return {};
    }
    Expected<ColorRgbList> parsed = colorRgbListFromJson(*list);
    if (!parsed) {
        fail(parsed.error().message);
        return {};
    }
    return std::move(parsed).value();
}

const Json& RecordFields::object(std::string_view key) {
    if (const Json* value = json::objectValue(m_object, key)) {
        return *value;
    }
    missing(key, "an object");
    return emptyObject();
}

const Json& RecordFields::array(std::string_view key) {
    if (const Json* value = json::arrayValue(m_object, key)) {
        return *value;
    }
    missing(key, "a list");
    return emptyArray();
}

void RecordFields::optionalInteger(std::string_view key, int& target) {
    if (m_object.find(key) != m_object.end()) {
        target = integer(key);
    }
}

void RecordFields::optionalBoolean(std::string_view key, bool& target) {
    if (m_object.find(key) != m_object.end()) {
        target = boolean(key);
    }
}

void RecordFields::optionalText(std::string_view key, QString& target) {
    if (m_object.find(key) != m_object.end()) {
        target = text(key);
    }
}

}  // namespace kelto

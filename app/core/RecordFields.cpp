/*
 * Turns one JSON object into typed values for a codec without making it check every read. A failed
 * read records an error through missing() or fail() and hands back a default such as 0 or an empty
 * list; reads after it still return real values where they can. The codec calls result() at the
 * end, which gives the first error in place of a half-filled value. Cuts go another way: bounded
 * reads shorten the value, add a line through noteCut() and leave the record valid.
 */
#include "core/RecordFields.h"

#include "core/ColorJson.h"

#include <algorithm>
#include <limits>

namespace kelto {

namespace {

// A static, because object() returns a reference that must outlive the call; emptyArray() does the
// same for array().
const Json& emptyObject() {
    static const Json value = Json::object();
    return value;
}

const Json& emptyArray() {
    static const Json value = Json::array();
    return value;
}

}  // namespace

// With limit 2, the four bytes of "aéb" are kept up to byte 3, where the third character starts:
// the result is "aé" and total is 3.
QString leadingText(const std::string& utf8, qsizetype limit, qsizetype& total) {
    // A code point starts at every byte that is not a continuation byte.
    const auto starts = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; };
    total = 0;
    std::size_t end = 0;
    for (; end < utf8.size(); ++end) {
        if (starts(utf8[end])) {
            // Stopping only at the next starting byte keeps the continuation bytes of the last
            // kept character; stopping once the count is reached would split it.
            if (total == limit) {
                break;
            }
            ++total;
        }
    }
    total += std::count_if(utf8.begin() + static_cast<std::ptrdiff_t>(end), utf8.end(), starts);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(end));
}

std::optional<int> intInRange(const Json& value) {
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    // Unsigned values are compared as unsigned, because one above the int64 range would wrap in
    // the signed read below; 3000000000 is past 2147483647 and gives nothing.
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

// An absent key, a wrong type and a number outside int range end in the same error; 1.0 fails too,
// being a float.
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

QString RecordFields::text(std::string_view key, qsizetype limit) {
    const auto it = m_object.find(key);
    if (it == m_object.end() || !it->is_string()) {
        missing(key, "a text");
        return {};
    }
    qsizetype total = 0;
    QString value = leadingText(it->get_ref<const std::string&>(), limit, total);
    noteCut(key, static_cast<std::size_t>(limit), static_cast<std::size_t>(total), "characters");
    return value;
}

ColorRgbList RecordFields::colors(std::string_view key, std::size_t limit) {
    const Json* list = json::arrayValue(m_object, key);
    if (list == nullptr) {
        missing(key, "a colour list");
        return {};
    }
    Expected<ColorRgbList> parsed = colorRgbListFromJson(*list, limit);
    // A list that does not parse fails the whole record, whereas one that is too long only earns a
    // note.
    if (!parsed) {
        fail(parsed.error().message);
        return {};
    }
    noteCut(key, limit, list->size(), "colours");
    return std::move(parsed).value();
}

void RecordFields::noteCut(std::string_view key, std::size_t kept, std::size_t total,
                           const char* unit) {
    if (m_notes == nullptr || total <= kept) {
        return;
    }
    // Key and unit go into one arg() call, so a percent marker inside the key is not taken for a
    // place to fill.
    m_notes->push_back(QStringLiteral("kept the first %1 of %2 %3 of \"%4\"")
                           .arg(kept)
                           .arg(total)
                           .arg(QString::fromUtf8(unit),
                                QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()))));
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

// Presence alone decides: a null value counts as present, so it fails the record and sets target
// to 0.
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

void RecordFields::optionalText(std::string_view key, QString& target, qsizetype limit) {
    if (m_object.find(key) != m_object.end()) {
        target = text(key, limit);
    }
}

}  // namespace kelto

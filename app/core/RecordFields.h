#pragma once

#include "core/Json.h"
#include "model/ColorRgbModel.h"
#include "runtime/Expected.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace kelto {

// What a codec cut from a record it read (a colour list or a name longer
// than a record may hold), one line each; the store logs them with the
// file's path and the record's index.
using RecordNotes = std::vector<QString>;

// Reads the fields of one stored record. The first required field that is
// missing, or field of another JSON type, is remembered and later reads give
// defaults, so a codec reads every field and checks once at the end.
// Bounded reads (core/RecordLimits.h) keep the first entries or characters
// of a longer value and add a note; the record still reads.
class RecordFields {
public:
    // what names the record in the error ("a scene"); notes, when given,
    // collects what was cut.
    RecordFields(const Json& object, const char* what, RecordNotes* notes = nullptr)
        : m_object(object), m_what(what), m_notes(notes) {}

    int integer(std::string_view key);  // a JSON integer within int range
    double real(std::string_view key);  // a JSON real: 1 is not a real
    bool boolean(std::string_view key);
    QString text(std::string_view key);
    QString text(std::string_view key, qsizetype limit);  // the first limit characters
    // The first limit colours; the ones after them are not looked at.
    ColorRgbList colors(std::string_view key, std::size_t limit);
    const Json& object(std::string_view key);  // an empty object when it fails
    const Json& array(std::string_view key);   // an empty array when it fails

    // For optional fields: a missing key leaves target as it is; a present
    // value of another JSON type fails the record as above.
    void optionalInteger(std::string_view key, int& target);
    void optionalBoolean(std::string_view key, bool& target);
    void optionalText(std::string_view key, QString& target);
    void optionalText(std::string_view key, QString& target, qsizetype limit);

    // Notes that a list of total entries under key was cut to kept ("colours").
    void noteCut(std::string_view key, std::size_t kept, std::size_t total, const char* unit);

    // Marks the record as failed from outside (a bad nested element).
    void fail(const QString& message);

    bool ok() const { return !m_error.has_value(); }
    Error error() const { return m_error.value_or(Error{}); }

    // The value or this record's error.
    template <class T>
    Expected<T> result(T value) const {
        if (m_error) {
            return *m_error;
        }
        return value;
    }

private:
    void missing(std::string_view key, const char* type);

    const Json& m_object;
    const char* m_what;
    RecordNotes* m_notes;
    std::optional<Error> m_error;
};

// The first limit characters (code points) of UTF-8 text; total := how many
// it holds.
QString leadingText(const std::string& utf8, qsizetype limit, qsizetype& total);

// An integer that fits an int, or nothing.
std::optional<int> intInRange(const Json& value);

}  // namespace kelto

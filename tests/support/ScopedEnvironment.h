/*
 * Overrides or removes one process-wide environment variable and puts the earlier state back on
 * destruction, so nested objects for the same name have to end in reverse order.
 */
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace kelto::test {

// Sets an environment variable for the scope of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<QByteArray>& value) : m_name(name) {
        // Keeps unset apart from set but empty, which the destructor restores differently.
        if (qEnvironmentVariableIsSet(name)) {
            m_previous = qgetenv(name);
        }
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        if (m_previous) {
            qputenv(m_name, *m_previous);
        } else {
            qunsetenv(m_name);
        }
    }

private:
    // Not copied, so the string must outlive the object, as a literal does.
    const char* m_name;
    std::optional<QByteArray> m_previous;
};

}  // namespace kelto::test

#pragma once

#include <QString>

namespace kelto {

// The start-with-the-system entry of the program.
class AutostartService {
public:
    virtual ~AutostartService() = default;
    // Makes the entry start the executable at executablePath; false when the
    // entry could not be written.
    virtual bool enable(const QString& executablePath) = 0;
    // Removes the entry; true when none is left.
    virtual bool disable() = 0;
    virtual bool isEnabled() const = 0;
};

}  // namespace kelto

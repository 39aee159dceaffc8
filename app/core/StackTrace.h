#pragma once

#include <QString>

namespace kelto {

// The calling thread's stack, one frame per line ("binary function+offset"),
// without the innermost skipFrames frames.
QString currentStackTrace(int skipFrames = 1);

}  // namespace kelto

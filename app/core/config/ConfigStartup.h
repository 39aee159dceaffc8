#pragma once

#include "runtime/ThreadContext.h"

namespace kelto {

// First run: copies the installed config.json into the user folder when the
// user has none. A failure is logged; start-up goes on.
void copyDefaultConfig(ThreadContext& context);
inline void initDefaultConfig(ThreadContext& context) {
    copyDefaultConfig(context);
}

// A save that was killed between its write and its rename leaves its
// temporary file beside the user file: removes those of the stores' files
// (their name, a dot and six letters or digits) from the user folder, and
// nothing else.
void removeLeftoverTemporaryFiles(ThreadContext& context);

// Start-up group 1: config.json and the installed list files.
void createDefaultConfigProxies(ThreadContext& context);
// Start-up group 2: the user list files (each created empty when missing).
void createUserConfigProxies(ThreadContext& context);

}  // namespace kelto

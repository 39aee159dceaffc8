#pragma once

namespace kelto {

// A wireless manager's answer to an area change, reported with the next scan
// report. The numbers are those the mode listeners' messages carry.
enum class AreaChangeResult {
    none = 0,  // nothing to report (a list or status change)
    done = 1,
    failed = 2,
};

}  // namespace kelto

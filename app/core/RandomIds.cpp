/*
 * Redraws until isUsed rejects an id; an empty isUsed accepts the first draw.
 */
#include "core/RandomIds.h"

namespace kelto {

int drawUnusedId(RandomSource& random, const std::function<bool(int)>& isUsed, int offset) {
    for (;;) {
        const int id = random.below(kRandomIdBound) + offset;
        if (!isUsed || !isUsed(id)) {
            return id;
        }
    }
}

}  // namespace kelto

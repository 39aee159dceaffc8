#include "runtime/Lifetime.h"
#include "runtime/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelto {
namespace {

// What an owner relies on: ending its bound calls drops those made before and
// their watches, the calls bound afterwards still run, and the owner's end
// drops the rest.
TEST(LifetimeTest, EndingBoundCallsDropsOnlyEarlierOnesAndTheOwnersEndDropsTheRest) {
    VirtualScheduler scheduler{0};
    std::vector<int> ran;
    auto lifetime = std::make_unique<Lifetime>();

    scheduler.after(10, lifetime->context(), [&] { ran.push_back(1); });
    const Lifetime::Watch before = lifetime->watch();
    lifetime->endBoundCalls();
    EXPECT_FALSE(before);

    scheduler.after(10, lifetime->context(), [&] { ran.push_back(2); });
    scheduler.every(20, lifetime->context(), [&] { ran.push_back(3); });
    const Lifetime::Watch after = lifetime->watch();
    scheduler.advance(20);
    EXPECT_EQ(ran, (std::vector<int>{2, 3}));
    EXPECT_TRUE(after);

    lifetime.reset();
    scheduler.advance(100);
    EXPECT_EQ(ran, (std::vector<int>{2, 3})) << "the periodic call stops with its owner";
    EXPECT_FALSE(after);
}

}  // namespace
}  // namespace kelto

/*
 * Checks how a context finds, makes and replaces the services it holds by type. A provider is a
 * recipe that runs on the first require, and its result is kept; setService hands over a finished
 * object instead. The tests count provider runs and compare addresses to tell a reused service
 * from a new one.
 */
#include "runtime/ThreadContext.h"

#include "runtime/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace kelto {
namespace {

class Lamp {
public:
    virtual ~Lamp() = default;
    virtual int number() const = 0;
};

class NumberedLamp final : public Lamp {
public:
    explicit NumberedLamp(int number) : m_number(number) {}
    int number() const override { return m_number; }

private:
    int m_number;
};

// Asks for a Lamp when it is made.
struct LampUser {
    explicit LampUser(Lamp& used) : lamp(used) {}
    Lamp& lamp;
};

struct Contexts {
    // Declared before the context, which is built from it as both scheduler and clock; members are
    // initialised in order of declaration.
    std::shared_ptr<VirtualScheduler> time = std::make_shared<VirtualScheduler>();
    ThreadContext context{time, time, std::make_shared<SystemWallClock>()};
};

TEST(ThreadContextTest, AMissingPlatformServiceIsAnErrorThatNamesIt) {
    Contexts bench;
    try {
        bench.context.require<Lamp>();
        FAIL() << "a service nobody installed was found";
    } catch (const std::logic_error& error) {
        const std::string text = error.what();
        // Expects the full name with its namespaces, so moving or renaming Lamp means changing
        // this text too.
        EXPECT_NE(text.find("kelto::(anonymous namespace)::Lamp"), std::string::npos) << text;
    }
}

TEST(ThreadContextTest, AProvidedServiceIsMadeOnItsFirstUseOnceAndASetOneWins) {
    Contexts bench;
    int made = 0;
    bench.context.provide<Lamp>([&made](ThreadContext&) {
        ++made;
        // The lamp's number is the count of runs so far, which would tell a second lamp from the
        // first.
        return std::make_unique<NumberedLamp>(made);
    });
    EXPECT_EQ(made, 0) << "nothing is made before it is needed";
    // Looking a service up does not run its provider; require does.
    EXPECT_EQ(bench.context.findService<Lamp>(), nullptr);
    Lamp& first = bench.context.require<Lamp>();
    EXPECT_EQ(&bench.context.require<Lamp>(), &first);
    EXPECT_EQ(made, 1);

    // A provider may need another provided service.
    bench.context.provide<LampUser>(
        [](ThreadContext& context) { return std::make_unique<LampUser>(context.require<Lamp>()); });
    // The provider's own require gets the lamp made earlier, not another one.
    EXPECT_EQ(&bench.context.require<LampUser>().lamp, &first);

    Contexts other;
    other.context.provide<Lamp>([](ThreadContext&) { return std::make_unique<NumberedLamp>(1); });
    other.context.provide<Lamp>([](ThreadContext&) { return std::make_unique<NumberedLamp>(2); });
    EXPECT_EQ(other.context.require<Lamp>().number(), 2) << "the later provider replaces";

    Contexts faked;
    faked.context.provide<Lamp>([&made](ThreadContext&) {
        ++made;
        return std::make_unique<NumberedLamp>(made);
    });
    faked.context.setService<Lamp>(std::make_unique<NumberedLamp>(7));
    EXPECT_EQ(faked.context.require<Lamp>().number(), 7);
    // The counter is shared with the first context above, so 1 is that earlier run and this
    // provider added nothing.
    EXPECT_EQ(made, 1) << "the provider of a set service is never called";
}

}  // namespace
}  // namespace kelto

// Spot and tree lamps on two wireless managers: both managers are listed,
// and, linked, every placed lamp gets full blocks of the colour frames while
// a lamp without a place gets none.
#include "support/KeltoSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelto {
namespace {

using Lamp = test::KeltoSession::SubDevice;

// Ties a simulated manager to the lamps it was configured with. A lamp's position in lamps is the
// device index its colour blocks are looked up by, so the order must match the options. The
// session owns the simulator behind sim.
struct Manager {
    const char* name;
    devsim::DeviceSimulator* sim;
    std::vector<Lamp> lamps;
};

// Blocks that carry a colour for each LED they announce.
bool hasFullBlocks(const devsim::DeviceSimulator& sim, int deviceIndex) {
    const std::vector<devsim::ColourBlock> blocks = sim.colourBlocksOf(deviceIndex);
    // Three blocks are asked for, so one stray frame after linking does not pass. The check covers
    // the blocks recorded since the last clear: a single short one among them keeps it false.
    return blocks.size() >= 3 && std::all_of(blocks.begin(), blocks.end(), [](const auto& block) {
               // Without this a block announcing 0 LEDs and carrying 0 colours would count as
               // full, as 0 == 0.
               return block.ledCount > 0 &&
                      block.colours.size() == static_cast<std::size_t>(block.ledCount);
           });
}

TEST(WirelessLampsX11Test, LinkedManagersDriveEachPlacedSpotAndTreeLamp) {
    test::KeltoSession::Options options;
    // The last number of each lamp is its area. The unplaced spot stands fourth, and the final
    // check asks for it by that position, index 3.
    options.subDevices = {
        {4, 3, 0}, {8, 3, 1}, {33, 60, 2}, {29, 3, test::KeltoSession::kUnplaced}};
    options.secondManager = std::vector<Lamp>{{32, 40, 0}, {34, 50, 3}};
    test::KeltoSession session(QStringLiteral("WirelessLampsX11Test"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();

    const QString linked = QStringLiteral("999999-linkName");
    // Managers and link entry may appear at different moments, so one condition waits for both
    // managers and the entry together.
    ASSERT_TRUE(session.waitFor(
        [&] {
            const QStringList names = session.widgetNames();
            const auto managers = std::count_if(
                names.begin(), names.end(),
                [](const QString& name) { return name.startsWith(QStringLiteral("10-")); });
            return managers == 2 && names.contains(linked);
        },
        20000))
        << session.widgetNames().join(u' ').toStdString();
    ASSERT_TRUE(session.waitForSteadyWidget(linked)) << "the product list's entry animation ends";
    session.screenshot(QStringLiteral("01-two-managers"));
    ASSERT_TRUE(session.click(linked));
    ASSERT_TRUE(session.waitForWidget(QStringLiteral("SyncPage")));

    const Manager managers[] = {
        {"first", &session.wirelessManager(), options.subDevices},
        {"second", &session.secondWirelessManager(), *options.secondManager}};
    // Frames sent before the link must not count. Both simulators are cleared before the first
    // wait, so the closing check on the unplaced spot covers the whole time the other lamps were
    // waited for.
    for (const Manager& manager : managers) {
        manager.sim->clearFrames();
    }
    for (const Manager& manager : managers) {
        for (std::size_t index = 0; index < manager.lamps.size(); ++index) {
            const Lamp& lamp = manager.lamps[index];
            SCOPED_TRACE(std::string(manager.name) + " manager, type " +
                         std::to_string(lamp.typeId));
            // The index also advances over an unplaced lamp, which keeps later lamps on their own
            // device numbers.
            const int device = static_cast<int>(index);
            if (lamp.area != test::KeltoSession::kUnplaced) {
                EXPECT_TRUE(
                    session.waitFor([&] { return hasFullBlocks(*manager.sim, device); }, 10000))
                    << manager.sim->colourBlocksOf(device).size() << " blocks";
            }
        }
    }
    // By now every placed lamp had three frames.
    EXPECT_TRUE(session.wirelessManager().colourBlocksOf(3).empty()) << "the unplaced spot";
    session.screenshot(QStringLiteral("02-linked"));
}

}  // namespace
}  // namespace kelto

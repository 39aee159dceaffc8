/*
 * Checks that mode keys and their texts convert both ways, and that only an exact text is
 * accepted. A literal table fixes the spellings, and a loop over all listed keys covers what the
 * table might lack.
 */
#include "model/ModeKey.h"

#include <gtest/gtest.h>

#include <QString>

namespace kelto {
namespace {

TEST(ModeKeyTest, EveryKeyRoundTripsThroughItsText) {
    const std::pair<ModeKey, const char*> cases[] = {
        {ModeKey::sync, "SYNC"},   {ModeKey::movie, "MOVIE"},
        {ModeKey::game, "GAME"},   {ModeKey::white, "WHITE"},
        {ModeKey::color, "COLOR"}, {ModeKey::scene, "SCENE"},
        {ModeKey::music, "MUSIC"}, {ModeKey::specialDeviceScene, "SPECIAL_DEVICE_SCENE"},
        {ModeKey::null, "NULL"},
    };
    for (const auto& [key, text] : cases) {
        SCOPED_TRACE(text);
        // Comparing with a literal matters, since a misspelling shared by both functions would
        // survive a round trip.
        EXPECT_EQ(modeKeyName(key), QLatin1StringView(text));
        EXPECT_EQ(modeKeyFromName(QString::fromLatin1(text)), key);
    }
    // A key the table above misses still comes back as itself.
    for (const ModeKey key : kAllModeKeys) {
        EXPECT_EQ(modeKeyFromName(QString(modeKeyName(key))), key);
    }
}

// Matching is case-sensitive and does not trim, so "SYNC " with its trailing space fails. "NULL"
// names a real key, whereas "null" names none.
TEST(ModeKeyTest, AnyOtherTextIsNoKey) {
    for (const char* text :
         {"color", "Sync", "sync", "Movie", "SYNC ", "", "TurnOff", "SPECIAL_DEVICE", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(modeKeyFromName(QString::fromLatin1(text)), std::nullopt);
    }
}

}  // namespace
}  // namespace kelto

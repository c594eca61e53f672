/*
 * Round-trips key chords through storage: chords built from every key-table name are saved through
 * ShortcutClient into a real store file. The file is reopened and all shortcuts are reloaded, then
 * each is rebuilt with chordFromShortcut against the same XkbKeyTable. store records each chord by
 * type in stored. rebuilt gathers what comes back after reopening, and expected reshapes stored to
 * the same map type, so one equality check covers missing, extra and changed chords.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/xkb/XkbKeyTable.h"
#include "store/KeyChord.h"
#include "store/ShortcutClient.h"
#include "support/StoreFile.h"

namespace tilora {
namespace {

using testing::emitted;

// Chords stored through the shortcut client on a real store file, read back
// after the file is opened again, and rebuilt with the key table.
class KeyTableRoundTripTest : public ::testing::Test {
 protected:
  void store(const KeyChord& chord, std::int32_t type) {
    emitted(client.updateShortcut(chord, type));
    stored[type] = chord;
  }

  // Every stored type's chord, rebuilt after reopening the file.
  std::map<std::int32_t, std::optional<KeyChord>> rebuilt() {
    // Reopening first makes the reload come from the file, not from earlier state. The StoreFile
    // callback assigns client a live client for the data it receives.
    file.reopen();
    std::map<std::int32_t, std::optional<KeyChord>> chords;
    for (const auto& shortcut : emitted(client.reloadAll())) {
      chords[shortcut.type] = chordFromShortcut(shortcut, keys);
    }
    return chords;
  }

  std::map<std::int32_t, std::optional<KeyChord>> expected() const {
    // Wrapping each chord in an optional lets a chord that fails to rebuild show up as nullopt and
    // fail the comparison.
    return {stored.begin(), stored.end()};
  }

  XkbKeyTable keys;
  ShortcutClient client;
  // Declared after client, so client already exists when the callback assigns to it.
  testing::StoreFile file{[this](CoreDataUtils& data) { client = ShortcutClient::live(data); }};
  std::map<std::int32_t, KeyChord> stored;
};

TEST_F(KeyTableRoundTripTest, EveryKeyStoredInAChordRebuildsTheSameChord) {
  constexpr std::uint32_t kMasks[] = {0x0100, 0x0200 | 0x0800, 0x1000,
                                      0x0100 | 0x0200 | 0x0800 | 0x1000, 0};
  std::int32_t type = 100;
  for (const auto& name : keys.names()) {
    // type cycles through the five masks. Type 100 gives 100 % 5 = 0, the first mask, type 101 the
    // second, and so on, so consecutive names spread across all five combinations.
    auto chord = KeyChord::withModifiers(name, kMasks[type % std::size(kMasks)], keys);
    ASSERT_TRUE(chord.has_value()) << name;
    store(*chord, type++);
  }

  EXPECT_EQ(rebuilt(), expected());
}

TEST_F(KeyTableRoundTripTest, DoubledAndRecordedChordsRebuildTheSameChord) {
  std::int32_t type = 10;
  for (std::uint32_t modifier : {0x0100u, 0x0200u, 0x0800u, 0x1000u}) {
    // Types 10 to 13 take the four doubled modifiers and 14 to 16 the recorded chords, so no type
    // is stored twice.
    store(*KeyChord::doubledModifier(modifier), type++);
  }
  for (const char* name : {"Page_Down", "A", "KP_Enter"}) {
    auto chord = KeyChord::withEventFlags(name, 0x100000 | 0x20000 | 0x10000, keys);
    ASSERT_TRUE(chord.has_value()) << name;
    store(*chord, type++);
  }

  EXPECT_EQ(rebuilt(), expected());
}

}  // namespace
}  // namespace tilora

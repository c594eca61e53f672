/*
 * Tests the rules-file format between two real store files. It covers export of a filled store to
 * an exact JSON text, round trips through import in both modes, and parse errors for malformed
 * documents. It also covers how merge and replace treat records already in the target. Parsing
 * works on text and a key table alone, while importing is RulesImport::apply followed by a save,
 * so each test reads the result back from the store.
 */
#include "store/RulesFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "keyboard/hotkeys/TestKeyTable.h"
#include "store/CoreDataUtils.h"
#include "store/RulesImport.h"
#include "support/TempDir.h"

namespace tilora::testing {
namespace {

// Modifier bit values for stored hotkeys; the file writes the option modifier as "alt".
constexpr std::uint32_t kControl = ClassicModifiers::control;
constexpr std::uint32_t kAlt = ClassicModifiers::option;

// Every record of the store with its identifier, to see that nothing changed.
std::vector<std::pair<RecordId, AnyRecord>> everyRecord(const ObjectStore& store) {
  // Collects all six record tables in a fixed order with their identifiers, so two snapshots can
  // be compared as one vector.
  std::vector<std::pair<RecordId, AnyRecord>> records;
  auto add = [&]<class Record>(const std::vector<StoredRecord<Record>>& table) {
    for (const auto& record : table) records.emplace_back(record.id, record.value);
  };
  add(store.fetchAll<ExtraApp>());
  add(store.fetchAll<Layout>());
  add(store.fetchAll<Rule>());
  add(store.fetchAll<RuledApp>());
  add(store.fetchAll<Shortcut>());
  add(store.fetchAll<WorkingGroupWindow>());
  return records;
}

// Two real store files: the one rules come from, and the one they go to.
class RulesFileTest : public ::testing::Test {
 protected:
  ObjectStore& source() { return sourceData.container(); }
  ObjectStore& target() { return targetData.container(); }

  // Rules shared by two terminals, a rule bound to a screen with a doubled
  // hotkey, a rule nobody uses, an excluded and two main-window-only
  // applications, an extra application and a global hotkey. The store order
  // of the applications is not the order of the rules.
  void fillSource() {
    // In the store, a rule's column and row are one less than the file's columns and rows. Column
    // 2 and row 1 export as 3 columns by 2 rows, and value 0b110110 on that grid exports as cells
    // [0, 1, 3, 4].
    ObjectStore& s = source();
    const RecordId shared = s.insert(Rule{.column = 2, .mode = 0, .row = 1, .value = 0b110110});
    const RecordId onScreen =
        s.insert(Rule{.column = 1, .mode = 1, .monitors = "DP-1", .row = 1, .value = 0b1001});
    // A rule with no application and no hotkey is still exported, as the third entry with an empty
    // application list.
    s.insert(Rule{.mode = 2, .value = 1});
    s.insert(RuledApp{.bundleID = "xterm.desktop", .rule = shared});
    s.insert(RuledApp{.bundleID = "editor.desktop", .mainOnly = true, .rule = onScreen});
    s.insert(RuledApp{.bundleID = "org.gnome.Terminal.desktop", .rule = shared});
    // Excluded here means the deactivated flag with no rule.
    s.insert(RuledApp{.bundleID = "gimp.desktop", .deactivated = true});
    s.insert(RuledApp{.bundleID = "browser.desktop", .mainOnly = true});
    s.insert(Shortcut{
        .enabled = true, .key = "l", .modifiers = kControl | kAlt, .type = 4, .rule = shared});
    // A doubled-modifier hotkey has no key; the file writes it as {"doubled": "control"}.
    s.insert(Shortcut{.doubledModifiers = true,
                      .enabled = true,
                      .modifiers = kControl,
                      .type = 4,
                      .rule = onScreen});
    // A type 1 hotkey with no rule does not appear in the exported text.
    s.insert(Shortcut{.enabled = true, .key = "a", .modifiers = kAlt, .type = 1});
    s.insert(ExtraApp{.bundleID = "myapp.desktop"});
    // A false result from save counts as success, as in every save these tests assert.
    ASSERT_FALSE(s.save());
  }

  RulesFile parsed(const std::string& text) {
    auto result = RulesFile::parse(text, keys);
    // On a parse failure, the problem text is reported and an empty RulesFile is returned, so the
    // test goes on and fails at its own checks.
    if (auto* problem = std::get_if<std::string>(&result)) {
      ADD_FAILURE() << *problem;
      return {};
    }
    return std::get<RulesFile>(result);
  }

  void import(const std::string& text, RulesImportMode mode) {
    RulesImport::apply(target(), parsed(text), mode);
    ASSERT_FALSE(target().save());
  }

  RecordId onlyRuleId(const std::string& bundleID) {
    for (const auto& app : target().fetchAll<RuledApp>()) {
      // Returns the rule of the first application record with this bundle ID that has one.
      if (app.value.bundleID == bundleID && app.value.rule) return *app.value.rule;
    }
    ADD_FAILURE() << bundleID << " has no rule";
    return {};
  }

  TestKeyTable keys;
  // Declared before the two store files, so the folder object exists when they are opened; since
  // members are destroyed in reverse order, the files go before it.
  TempDir dir;
  CoreDataUtils sourceData{dir / "source.sqlite"};
  CoreDataUtils targetData{dir / "target.sqlite"};
};

// The expected export of fillSource. Store modes 0, 1 and 2 are written as fixed-position,
// matrix-arranged and auto-fullscreen. The terminals are grouped under their shared rule although
// editor was inserted between them, and mainWindowOnly lists applications in store order.
const char* const kExported = R"({
  "format": "tilora-rules",
  "version": 1,
  "rules": [
    {
      "mode": "fixed-position",
      "columns": 3,
      "rows": 2,
      "cells": [0, 1, 3, 4],
      "monitor": "",
      "hotkey": {
        "modifiers": ["control", "alt"],
        "key": "l"
      },
      "applications": [
        "xterm.desktop",
        "org.gnome.Terminal.desktop"
      ]
    },
    {
      "mode": "matrix-arranged",
      "columns": 2,
      "rows": 2,
      "cells": [0, 3],
      "monitor": "DP-1",
      "hotkey": {
        "doubled": "control"
      },
      "applications": ["editor.desktop"]
    },
    {
      "mode": "auto-fullscreen",
      "columns": 1,
      "rows": 1,
      "cells": [0],
      "monitor": "",
      "applications": []
    }
  ],
  "excluded": ["gimp.desktop"],
  "mainWindowOnly": ["editor.desktop", "browser.desktop"],
  "extraApplications": ["myapp.desktop"]
}
)";

TEST_F(RulesFileTest, ExportWritesEveryRuleWithItsApplicationsAndHotkey) {
  fillSource();
  EXPECT_EQ(RulesFile::fromStore(source()).text(), kExported);
}

TEST_F(RulesFileTest, ExportThenImportIntoAnEmptyStoreThenExportGivesTheSameText) {
  fillSource();
  const std::string exported = RulesFile::fromStore(source()).text();
  // Both modes import into the same target in turn; the replace after the merge must still leave
  // exactly the exported content.
  for (RulesImportMode mode : {RulesImportMode::merge, RulesImportMode::replace}) {
    import(exported, mode);
    EXPECT_EQ(RulesFile::fromStore(target()).text(), exported);
  }
  // The terminals share one rule record, as they did.
  EXPECT_EQ(onlyRuleId("xterm.desktop"), onlyRuleId("org.gnome.Terminal.desktop"));
  // Three rules after both imports, so neither mode duplicated a rule that was already there.
  EXPECT_EQ(target().fetchAll<Rule>().size(), 3u);
}

TEST_F(RulesFileTest, ABadDocumentNamesItsFirstBadEntryAndChangesNothing) {
  const std::string head = R"({"format": "tilora-rules", "version": 1, "rules": [)";
  const std::string grid = R"("mode": "fixed-position", "columns": 3, "rows": 2)";
  // Each case pairs a document with the start of its error message; messages are compared by
  // prefix, so extra detail after it is allowed.
  const struct {
    std::string document;
    std::string problem;
  } cases[] = {
      {"{\"format\": ", "The rules file is not JSON: parse error at line 1, column 12"},
      {"[]", "The rules file: must be a JSON object"},
      {R"({"format": "other", "version": 1, "rules": []})",
       R"(format: must be "tilora-rules", not "other")"},
      {R"({"format": "tilora-rules", "version": 2, "rules": []})",
       "version: 2 is newer than this Tilora reads (1)"},
      {R"({"format": "tilora-rules", "version": 1})", R"(The rules file: "rules" is missing)"},
      {R"({"format": "tilora-rules", "version": 1, "rules": [], "exclude": []})",
       R"(The rules file: unknown field "exclude")"},
      {head + "{" + grid + "}, 3]}", "rules[1]: must be a JSON object"},
      {head + R"({"mode": 7, "columns": 1, "rows": 1}]})",
       "rules[0].mode: unknown mode 7 (fixed-position, matrix-arranged or auto-fullscreen)"},
      {head + R"({"mode": "fixed-position", "columns": 9, "rows": 1}]})",
       "rules[0].columns: 9 is not between 1 and 8"},
      {head + R"({"mode": "fixed-position", "columns": 2, "rows": "2"}]})",
       "rules[0].rows: must be an integer"},
      {head + "{" + grid + "}, {" + grid + R"(, "cells": [0, 9]}]})",
       "rules[1].cells[1]: cell 9 is outside the 3 × 2 grid"},
      {head + "{" + grid + R"(, "cells": [4, 4]}]})", "rules[0].cells[1]: cell 4 is listed twice"},
      {head + "{" + grid + R"(, "hotkey": {"modifiers": ["control", "meta"], "key": "l"}}]})",
       R"(rules[0].hotkey.modifiers[1]: unknown modifier "meta" (control, alt, shift or super))"},
      {head + "{" + grid + R"(, "hotkey": {"modifiers": ["control"], "key": "F13"}}]})",
       R"(rules[0].hotkey.key: no key is named "F13")"},
      {head + "{" + grid + R"(, "hotkey": {"doubled": "control", "key": "l"}}]})",
       R"(rules[0].hotkey: unknown field "key")"},
      {head + "{" + grid + R"(, "applications": ["a.desktop", ""]}]})",
       "rules[0].applications[1]: must be an application id (a non-empty string)"},
      {head + "{" + grid + R"(, "applications": ["a.desktop"]}, {)" + grid +
           R"(, "applications": ["b.desktop", "a.desktop"]}]})",
       "rules[1].applications[1]: a.desktop is already under rules[0]"},
      {R"({"format": "tilora-rules", "version": 1, "rules": [], "excluded": ["x", 3]})",
       "excluded[1]: must be an application id (a non-empty string)"},
  };
  // Parsing is given no store; the snapshot of the filled source confirms that it is untouched
  // after all cases.
  fillSource();
  const auto before = everyRecord(source());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    auto result = RulesFile::parse(c.document, keys);
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result).substr(0, c.problem.size()), c.problem);
  }
  EXPECT_EQ(everyRecord(source()), before);
}

TEST_F(RulesFileTest, HotkeyKeysAreKeptUnderTheKeyTablesSpelling) {
  const RulesFile file = parsed(R"({"format": "tilora-rules", "version": 1, "rules": [
      {"mode": "fixed-position", "columns": 1, "rows": 1, "hotkey": {"key": "L"}}]})");
  ASSERT_EQ(file.rules.size(), 1u);
  // The file wrote "L", but the key is kept in the table's spelling "l"; with no modifiers given,
  // the chord is compared against "l", 0 and false.
  EXPECT_EQ(file.rules[0].hotkey, (KeyChord{"l", 0, false}));
}

TEST_F(RulesFileTest, MergeKeepsASharedRuleSharedAndAddsTheFilesApplicationToIt) {
  ObjectStore& t = target();
  // `shared` has the same mode and grid as the file's only rule: mode 0 (fixed-position) and
  // column 1 and row 0, which is 2 columns by 1 row.
  const RecordId shared = t.insert(Rule{.column = 1, .mode = 0, .row = 0, .value = 0b10});
  const RecordId other = t.insert(Rule{.column = 2, .mode = 1, .row = 0, .value = 0b1});
  t.insert(RuledApp{.bundleID = "a.desktop", .rule = shared});
  t.insert(RuledApp{.bundleID = "b.desktop", .rule = shared});
  // c.desktop is excluded and on the other rule; the file lists it under its rule without
  // excluding it.
  t.insert(RuledApp{.bundleID = "c.desktop", .deactivated = true, .rule = other});
  t.insert(Shortcut{.enabled = true, .key = "a", .modifiers = kAlt, .type = 4, .rule = shared});
  ASSERT_FALSE(t.save());

  import(R"({"format": "tilora-rules", "version": 1, "rules": [
      {"mode": "fixed-position", "columns": 2, "rows": 1, "cells": [0],
       "hotkey": {"modifiers": ["control"], "key": "Return"},
       "applications": ["new.desktop", "c.desktop"]}],
      "mainWindowOnly": ["new.desktop"], "extraApplications": ["x.desktop", "x.desktop"]})",
         RulesImportMode::merge);

  // Still two rules: the file's rule went into `shared` rather than a new record, and `other`
  // stays although no application uses it now.
  ASSERT_EQ(t.fetchAll<Rule>().size(), 2u);
  EXPECT_EQ(onlyRuleId("a.desktop"), shared);
  EXPECT_EQ(onlyRuleId("b.desktop"), shared);
  EXPECT_EQ(onlyRuleId("new.desktop"), shared);
  // The file decides for the applications it names: c is no longer excluded.
  EXPECT_EQ(onlyRuleId("c.desktop"), shared);
  const auto& apps = t.fetchAll<RuledApp>();
  ASSERT_EQ(apps.size(), 4u);
  // In insertion order, apps[2] is c.desktop and apps[3] is the new record for new.desktop.
  EXPECT_FALSE(apps[2].value.deactivated);
  EXPECT_TRUE(apps[3].value.mainOnly);
  // The rule's hotkey is the file's; no second one was made.
  ASSERT_EQ(t.fetchAll<Shortcut>().size(), 1u);
  // The one hotkey left carries the file's Return key and control modifier.
  EXPECT_EQ(t.fetchAll<Shortcut>()[0].value.key, "Return");
  EXPECT_EQ(t.fetchAll<Shortcut>()[0].value.modifiers, static_cast<std::int32_t>(kControl));
  // The duplicated x.desktop yields a single extra-application record.
  EXPECT_EQ(t.fetchAll<ExtraApp>().size(), 1u);
}

TEST_F(RulesFileTest, ReplaceKeepsOnlyTheGlobalHotkeys) {
  fillSource();
  ObjectStore& t = target();
  // Everything tied to rules in the target is replaced: the old rule, its application, its rule
  // hotkey and the extra application.
  const RecordId old = t.insert(Rule{.column = 3, .row = 3, .value = 7});
  t.insert(RuledApp{.bundleID = "old.desktop", .rule = old});
  t.insert(ExtraApp{.bundleID = "old-extra.desktop"});
  t.insert(Shortcut{.enabled = true, .key = "a", .modifiers = kAlt, .type = 4, .rule = old});
  // A type 0 hotkey with no rule counts as global here, like every type other than 4.
  const Shortcut global{.enabled = true, .key = "F5", .modifiers = kControl, .type = 0};
  t.insert(global);
  ASSERT_FALSE(t.save());

  import(RulesFile::fromStore(source()).text(), RulesImportMode::replace);

  EXPECT_EQ(RulesFile::fromStore(t).text(), kExported);
  std::vector<Shortcut> globals;
  for (const auto& s : t.fetchAll<Shortcut>()) {
    if (s.value.type != 4) globals.push_back(s.value);
  }
  EXPECT_EQ(globals, std::vector<Shortcut>{global});
  // Three hotkeys remain: the two rule hotkeys from the file plus the kept global one; the
  // source's type 1 hotkey is not in the exported text.
  EXPECT_EQ(t.fetchAll<Shortcut>().size(), 3u);
}

}  // namespace
}  // namespace tilora::testing

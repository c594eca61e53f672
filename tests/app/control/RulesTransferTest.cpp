/*
 * Tests rule import and export against a real store file in a temporary folder, both through a
 * container the test opens and through runRulesCommandOnStoreFile, which opens the file itself.
 * The file-based path must agree with the in-process one, must leave the file byte for byte
 * unchanged when the document is rejected, and must fail for commands other than the rules ones or
 * for a store it can't open.
 */
#include "app/control/RulesTransfer.h"

#include <gtest/gtest.h>

#include <string>

#include "app/control/OfflineRules.h"
#include "keyboard/hotkeys/TestKeyTable.h"
#include "store/CoreDataUtils.h"
#include "support/TempDir.h"

namespace tilora::testing {
namespace {

using Command = ControlRequest::Command;

// Two rules naming three applications, plus one excluded and one extra application.
const std::string kDocument = R"({"format": "tilora-rules", "version": 1, "rules": [
    {"mode": "matrix-arranged", "columns": 2, "rows": 2, "cells": [0, 3],
     "hotkey": {"doubled": "shift"}, "applications": ["a.desktop", "b.desktop"]},
    {"mode": "auto-fullscreen", "columns": 1, "rows": 1, "applications": ["c.desktop"]}],
  "excluded": ["d.desktop"], "extraApplications": ["e.desktop"]})";

// Builds an import request; merge is the default mode.
ControlRequest importOf(std::string document, RulesImportMode mode = RulesImportMode::merge) {
  return {.command = Command::rulesImport, .importMode = mode, .document = std::move(document)};
}

class RulesTransferTest : public ::testing::Test {
 protected:
  TestKeyTable keys;
  TempDir dir;
  // The store sits in a subfolder, so opening it needs the data folder made first.
  std::filesystem::path file = dir / "data" / "Tilora3.sqlite";
};

TEST_F(RulesTransferTest, AnImportIsOneSavedBatch) {
  CoreDataUtils data(file);
  int batches = 0;
  data.container().addChangeListener([&](const StoreChanges&) { ++batches; });

  const ControlAnswer answer =
      RulesTransfer::importRules(data.container(), importOf(kDocument), keys);

  EXPECT_EQ(answer, ControlAnswer::success("Imported 2 rules for 3 applications (merge)."));
  // A single change notification proves the whole document lands as one saved batch, and
  // hasChanges false proves nothing is left unsaved.
  EXPECT_EQ(batches, 1);
  EXPECT_FALSE(data.container().hasChanges());
}

TEST_F(RulesTransferTest, OnTheStoreFileImportAndExportDoWhatTheRunningProgramDoes) {
  const ControlAnswer imported = runRulesCommandOnStoreFile(importOf(kDocument), file, keys);
  EXPECT_EQ(imported, ControlAnswer::success("Imported 2 rules for 3 applications (merge)."));

  const ControlAnswer exported =
      runRulesCommandOnStoreFile({.command = Command::rulesExport}, file, keys);
  ASSERT_TRUE(exported.ok);
  CoreDataUtils data(file);
  // The export from the file equals an export taken from a container opened on the same file.
  EXPECT_EQ(exported, RulesTransfer::exportRules(data.container()));
  EXPECT_EQ(data.container().fetchAll<Rule>().size(), 2u);
  // The answer counts the three applications in rules, while four RuledApp records end up stored.
  EXPECT_EQ(data.container().fetchAll<RuledApp>().size(), 4u);
}

TEST_F(RulesTransferTest, OnTheStoreFileABadDocumentChangesNothing) {
  runRulesCommandOnStoreFile(importOf(kDocument), file, keys);
  const std::string before = readFile(file);

  // A replace import whose first rule isn't an object must fail before the rules already imported
  // are touched.
  const ControlAnswer answer = runRulesCommandOnStoreFile(
      importOf(R"({"format": "tilora-rules", "version": 1, "rules": [3]})",
               RulesImportMode::replace),
      file, keys);

  EXPECT_EQ(answer, ControlAnswer::failure("rules[0]: must be a JSON object"));
  // Comparing raw file bytes shows that nothing was written at all.
  EXPECT_EQ(readFile(file), before);
}

TEST_F(RulesTransferTest, OnTheStoreFileOtherCommandsAndUnopenableStoresFail) {
  EXPECT_FALSE(runRulesCommandOnStoreFile({.command = Command::status}, file, keys).ok);

  // A regular file where the store's folder should be makes the store path impossible to open.
  writeFile(dir / "plain", "not a folder");
  const ControlAnswer answer = runRulesCommandOnStoreFile({.command = Command::rulesExport},
                                                          dir / "plain" / "Tilora3.sqlite", keys);
  EXPECT_FALSE(answer.ok);
  // rfind with position 0 checks that the text starts with this prefix.
  EXPECT_EQ(answer.text.rfind("Cannot open the store ", 0), 0u) << answer.text;
}

}  // namespace
}  // namespace tilora::testing

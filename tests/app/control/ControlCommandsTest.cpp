/*
 * Runs control requests through ControlFixture's run() against a simulated desktop and checks both
 * the ControlAnswer and its effect on windows, preferences and stored data. Most tests first call
 * setUpProgram() and focus an editor window. One test skips that setup on purpose, to check that
 * desktop commands refuse until setup is done. The frames below sit on a display whose visible
 * area is 0,30 1920×1050.
 */
#include "app/control/ControlCommands.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/control/ControlFixture.h"

namespace tilora::testing {
namespace {

using Command = ControlRequest::Command;

// An empty subclass, so these tests share ControlFixture's members under their own suite name.
class ControlCommandsTest : public ControlFixture {};

TEST_F(ControlCommandsTest, LayoutMovesTheFrontmostWindowAsTheMenuDoes) {
  setUpProgram();
  auto window = focusedEditorWindow({100, 100, 400, 300});

  // Half of the 1920-wide visible area is 960 wide, starting at x 0, with the full visible height
  // of 1050 from y 30.
  EXPECT_EQ(run(Command::layout, "left-half"), ControlAnswer::success("Left-Half on Editor"));
  EXPECT_EQ(window->frame(), (Rect{0, 30, 960, 1050}));

  // The bottom-right quarter starts at x 960 and at y 30 + 1050/2 = 555, and is 960 × 525.
  EXPECT_EQ(run(Command::layout, "bottom-right"), ControlAnswer::success("Bottom-Right on Editor"));
  EXPECT_EQ(window->frame(), (Rect{960, 555, 960, 525}));
}

// With no focused window, layout and quick-config both fail. Once a window exists, an unknown mode
// and next-display on a single display still fail, and its frame stays as created.
TEST_F(ControlCommandsTest, LayoutCommandsThatCannotBeCarriedOutFailAndMoveNothing) {
  setUpProgram();
  EXPECT_EQ(run(Command::layout, "left-half"),
            ControlAnswer::failure("No front-most window to lay out."));
  EXPECT_EQ(run(Command::quickConfig),
            ControlAnswer::failure("No front-most window to configure."));

  auto window = focusedEditorWindow({100, 100, 400, 300});
  const ControlAnswer unknown = run(Command::layout, "left-third");
  EXPECT_FALSE(unknown.ok);
  EXPECT_NE(unknown.text.find("left-third"), std::string::npos);
  const ControlAnswer nextDisplay = run(Command::layout, "next-display");
  EXPECT_FALSE(nextDisplay.ok);
  EXPECT_NE(nextDisplay.text.find("only one display"), std::string::npos);
  EXPECT_EQ(window->frame(), (Rect{100, 100, 400, 300}));
}

// setUpProgram() is never called here. Layout, layout-all and quick-config each get the same
// refusal, while status, rules export and preferences still succeed. Preferences with no pane
// records a single general pane.
TEST_F(ControlCommandsTest, BeforeSetUpTheDesktopCommandsSaySoAndTheOthersWork) {
  const ControlAnswer notSetUp =
      ControlAnswer::failure("Tilora is not set up yet: finish the first-run window.");
  for (Command command : {Command::layout, Command::layoutAll, Command::quickConfig}) {
    EXPECT_EQ(run(command, "left-half"), notSetUp) << static_cast<int>(command);
  }
  EXPECT_TRUE(run(Command::status).ok);
  EXPECT_TRUE(run(Command::rulesExport).ok);
  EXPECT_TRUE(run(Command::preferences).ok);
  EXPECT_EQ(panes, std::vector<PreferenceType>{PreferenceType::general});
}

// The failed "colours" request records no pane, so only rules and working-group appear, in the
// order they were asked for.
TEST_F(ControlCommandsTest, PreferencesOpenAtTheNamedPane) {
  EXPECT_EQ(run(Command::preferences, "rules"), ControlAnswer::success(""));
  EXPECT_TRUE(services.preferences.isOpen());
  EXPECT_EQ(run(Command::preferences, "working-group"), ControlAnswer::success(""));
  EXPECT_FALSE(run(Command::preferences, "colours").ok);
  EXPECT_EQ(panes,
            (std::vector<PreferenceType>{PreferenceType::rules, PreferenceType::workingGroup}));
}

TEST_F(ControlCommandsTest, QuickConfigOpensThePanelForTheFrontmostWindow) {
  setUpProgram();
  focusedEditorWindow({100, 100, 400, 300});

  EXPECT_TRUE(run(Command::quickConfig).ok);
  EXPECT_EQ(quickConfigPanels, 1);
}

TEST_F(ControlCommandsTest, ReopenAndLayoutAllGoWhereTheirCallersGo) {
  setUpProgram();
  EXPECT_EQ(run(Command::reopen), ControlAnswer::success(""));
  EXPECT_EQ(reopens, 1);

  // A window the program saw and that moved since is laid out again by its rule.
  auto window = focusedEditorWindow({100, 100, 400, 300});
  // After the save and after the move, each runUntilIdle lets queued work finish. This way the
  // program knows the rule and the moved frame before layout-all runs.
  data.container().insert(Rule{.column = 1, .mode = 0, .row = 0, .value = 0b10});
  data.container().insert(
      RuledApp{.bundleID = kEditor, .rule = data.container().fetchAll<Rule>()[0].id});
  data.save();
  scheduler.runUntilIdle();
  sim.moveWindow(window, {50, 50, 300, 300});
  scheduler.runUntilIdle();
  EXPECT_EQ(run(Command::layoutAll), ControlAnswer::success(""));
  // Layout-all puts the moved window back on the left half, 960 × 1050 from 0,30.
  EXPECT_EQ(window->frame(), (Rect{0, 30, 960, 1050}));
}

// The working-group window and the rule are stored before setUpProgram(), so the program starts
// with them. Each status line is searched for on its own, and the JSON checks the same facts field
// by field. The window stored with groupIndex 0 is reported as group 1.
TEST_F(ControlCommandsTest, StatusTellsTheProgramsStateInLinesAndInJson) {
  // An earlier run filed the window in the first group.
  data.container().insert(
      WorkingGroupWindow{.bundleID = kEditor, .groupIndex = 0, .title = "notes"});
  data.container().insert(Rule{.column = 2, .row = 1, .value = 1});
  data.save();
  setUpProgram();
  // Its frame is remembered once the program has seen it.
  focusedEditorWindow({100, 100, 400, 300});

  const ControlAnswer lines = run(Command::status);
  ASSERT_TRUE(lines.ok);
  for (const char* line : {"Tilora 0.1.0 (build 7)\n", "Window manager: Simulated\n",
                           "Monitor DP-1: frame 0,0 1920×1080, visible 0,30 1920×1050\n",
                           "Windows known: 1\n", "Rules: 1\n", "Remembered frames: 1\n",
                           "Working groups: 1 (1)\n", "Automatic layout: on"}) {
    EXPECT_NE(lines.text.find(line), std::string::npos) << line << " in\n" << lines.text;
  }

  const ControlAnswer answer = run(ControlRequest{.command = Command::status, .json = true});
  ASSERT_TRUE(answer.ok);
  const auto json = nlohmann::json::parse(answer.text);
  EXPECT_EQ(json["version"], "0.1.0");
  EXPECT_EQ(json["build"], "7");
  EXPECT_EQ(json["windowManager"], "Simulated");
  ASSERT_EQ(json["monitors"].size(), 1u);
  EXPECT_EQ(json["monitors"][0]["name"], "DP-1");
  EXPECT_EQ(json["monitors"][0]["visibleFrame"]["y"], 30);
  EXPECT_EQ(json["monitors"][0]["visibleFrame"]["height"], 1050);
  EXPECT_EQ(json["windowsKnown"], 1);
  EXPECT_EQ(json["rules"], 1);
  EXPECT_EQ(json["rememberedFrames"], 1);
  EXPECT_EQ(json["workingGroups"], nlohmann::json::parse(R"([{"group": 1, "windows": 1}])"));
  EXPECT_EQ(json["autoLayout"], true);
}

// Right after an import the rule's hotkey lays the window out by the new rule.
TEST_F(ControlCommandsTest, ImportedRuleHotkeysWorkAtOnce) {
  setUpProgram();
  auto window = focusedEditorWindow({100, 100, 400, 300});
  // Opening the rules pane first gives the preferences window a store, which the test then checks
  // also holds the imported rule.
  services.preferences.show(PreferenceType::rules);
  const std::string document = R"({"format": "tilora-rules", "version": 1, "rules": [
      {"mode": "fixed-position", "columns": 2, "rows": 1, "cells": [1],
       "hotkey": {"modifiers": ["control", "alt"], "key": "l"},
       "applications": ["org.example.Editor.desktop"]}]})";

  const ControlAnswer answer = run(ControlRequest{.command = Command::rulesImport,
                                                  .importMode = RulesImportMode::replace,
                                                  .document = document});
  EXPECT_EQ(answer, ControlAnswer::success("Imported 1 rule for 1 application (replace)."));
  EXPECT_EQ(services.layout.state().rules.size(), 1u);
  ASSERT_NE(services.preferences.store(), nullptr);
  EXPECT_EQ(services.preferences.store()->state().rules.size(), 1u);

  const HotKeyChord chord{TestKeyTable::kL, ClassicModifiers::control | ClassicModifiers::option};
  // Pressing control+alt+L must be handled at once, with no save or restart between the import and
  // the press. The window then lands on the right half, 960 wide from x 960.
  EXPECT_EQ(sim.hotkeys().press(chord), 1);
  scheduler.runUntilIdle();
  EXPECT_EQ(window->frame(), (Rect{960, 30, 960, 1050}));
}

// The rule's mode is invalid, so the answer fails with text starting at the path of the bad field.
// Nothing is stored, so no rule exists afterwards.
TEST_F(ControlCommandsTest, ABadRulesFileChangesNothing) {
  setUpProgram();
  const ControlAnswer answer = run(ControlRequest{
      .command = Command::rulesImport,
      .document = R"({"format": "tilora-rules", "version": 1, "rules": [{"mode": "x"}]})"});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.text.rfind("rules[0].mode: ", 0), 0u) << answer.text;
  EXPECT_TRUE(data.container().fetchAll<Rule>().empty());
}

}  // namespace
}  // namespace tilora::testing

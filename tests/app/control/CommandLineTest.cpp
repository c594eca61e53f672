/*
 * Checks that CommandLine::parse turns the words after the program name into the outcome they ask
 * for: run, help, version, a Send carrying a ControlRequest and a file name, or a usage error. It
 * also checks that CommandLine::usage() names every command, mode and pane. The main test walks
 * one table of cases. Usage errors are matched by a part of their text, because the whole text
 * also carries a prefix and the usage. Every other outcome must equal its expected value exactly.
 */
#include "app/control/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace tilora::testing {
namespace {

using Command = ControlRequest::Command;
using Outcome = CommandLine::Outcome;

// The file name defaults to empty, so a case that names no file expects a Send whose file is the
// empty string.
Outcome send(ControlRequest request, std::string file = {}) {
  return CommandLine::Send{std::move(request), std::move(file)};
}

// A usage error whose text holds `problem`; matched below by its text.
Outcome error(std::string problem) {
  return CommandLine::UsageError{std::move(problem)};
}

// Turns an outcome into readable text for failure messages; any outcome that is not run, help,
// version or a usage error is read as a Send.
std::string describe(const Outcome& outcome) {
  if (std::holds_alternative<CommandLine::Run>(outcome)) return "run";
  if (std::holds_alternative<CommandLine::Help>(outcome)) return "help";
  if (std::holds_alternative<CommandLine::Version>(outcome)) return "version";
  if (const auto* failure = std::get_if<CommandLine::UsageError>(&outcome)) {
    return "usage error: " + failure->text;
  }
  const auto& sent = std::get<CommandLine::Send>(outcome);
  return "send command " + std::to_string(static_cast<int>(sent.request.command)) + " \"" +
         sent.request.argument + "\" file \"" + sent.file + "\"";
}

// Help wins over everything else on the line: a bad layout mode before "--help" still gives Help,
// and in the bundle "-hv" help wins over version. The error cases cover a bad option, a stray
// argument, an unknown command, mode or pane, a missing argument, and an option used with the
// wrong command.
TEST(CommandLineTest, WordsToWhatTheyAskFor) {
  const std::pair<std::vector<std::string>, Outcome> cases[] = {
      {{}, CommandLine::Run{}},
      {{"-h"}, CommandLine::Help{}},
      {{"--help"}, CommandLine::Help{}},
      {{"layout", "nonsense", "--help"}, CommandLine::Help{}},
      {{"-v"}, CommandLine::Version{}},
      // Short options bundled, as GNU programs take them.
      {{"-hv"}, CommandLine::Help{}},
      {{"--version"}, CommandLine::Version{}},
      {{"layout", "left-half"}, send({.command = Command::layout, .argument = "left-half"})},
      {{"layout", "next-display"}, send({.command = Command::layout, .argument = "next-display"})},
      {{"layout-all"}, send({.command = Command::layoutAll})},
      {{"preferences"}, send({.command = Command::preferences})},
      {{"preferences", "working-group"},
       send({.command = Command::preferences, .argument = "working-group"})},
      {{"quick-config"}, send({.command = Command::quickConfig})},
      {{"status"}, send({.command = Command::status})},
      {{"status", "--json"}, send({.command = Command::status, .json = true})},
      {{"--json", "status"}, send({.command = Command::status, .json = true})},
      {{"rules", "export"}, send({.command = Command::rulesExport})},
      {{"rules", "export", "-"}, send({.command = Command::rulesExport}, "-")},
      {{"rules", "export", "rules.json"}, send({.command = Command::rulesExport}, "rules.json")},
      {{"rules", "import", "rules.json"},
       send({.command = Command::rulesImport, .importMode = RulesImportMode::merge}, "rules.json")},
      {{"rules", "import", "-", "--merge"},
       send({.command = Command::rulesImport, .importMode = RulesImportMode::merge}, "-")},
      {{"rules", "import", "--replace", "rules.json"},
       send({.command = Command::rulesImport, .importMode = RulesImportMode::replace},
            "rules.json")},
      // After "--" a word that looks like an option is a file name.
      {{"rules", "import", "--", "--replace"},
       send({.command = Command::rulesImport}, "--replace")},
      {{"--", "status"}, send({.command = Command::status})},

      {{"--frobnicate"}, error("Unknown option 'frobnicate'")},
      {{"status", "-x"}, error("Unknown option 'x'")},
      {{"-hx"}, error("Unknown option 'x'")},
      {{"status", "--json=yes"}, error("Unexpected value after '--json'")},
      {{"status", "-"}, error("takes no argument \"-\"")},
      {{"launch"}, error("Unknown command \"launch\"")},
      {{"--", "--json"}, error("Unknown command \"--json\"")},
      {{"layout"}, error("\"layout\" needs more arguments")},
      {{"layout", "left-half", "right-half"}, error("takes no argument \"right-half\"")},
      {{"layout", "nonsense"}, error("Unknown layout mode \"nonsense\"")},
      {{"layout", "leftHalf"}, error("Unknown layout mode \"leftHalf\"")},
      {{"layout-all", "now"}, error("takes no argument \"now\"")},
      {{"preferences", "colours"}, error("Unknown preference pane \"colours\"")},
      {{"preferences", "general", "hotkeys"}, error("takes no argument \"hotkeys\"")},
      {{"quick-config", "xterm"}, error("takes no argument \"xterm\"")},
      {{"status", "all"}, error("takes no argument \"all\"")},
      {{"rules"}, error("\"rules\" needs export or import")},
      {{"rules", "delete"}, error("Unknown rules command \"delete\"")},
      {{"rules", "export", "a.json", "b.json"}, error("takes no argument \"b.json\"")},
      {{"rules", "import"}, error("\"rules import\" needs more arguments")},
      {{"rules", "import", "a.json", "b.json"}, error("takes no argument \"b.json\"")},
      {{"rules", "import", "a.json", "--replace", "--merge"},
       error("Choose one of --replace and --merge")},
      {{"layout-all", "--json"}, error("--json goes with the status command only")},
      {{"rules", "export", "--json"}, error("--json goes with the status command only")},
      {{"rules", "export", "--replace"}, error("go with the rules import command only")},
      {{"status", "--merge"}, error("go with the rules import command only")},
      {{"--json"}, error("go with a command")},
      {{"--replace"}, error("go with a command")},
  };
  for (const auto& [words, expected] : cases) {
    // The program name goes first, as argv[0] would, so parse sees the case's words from argv[1]
    // on.
    std::vector<std::string> arguments{"tilora"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const Outcome outcome = CommandLine::parse(arguments);
    // Labels any failure in this pass with the case's words.
    SCOPED_TRACE(::testing::PrintToString(words));
    // An expected error is checked three ways. For {"launch"} the text must begin with "tilora: ",
    // contain Unknown command "launch", and hold a blank line followed by the whole of usage().
    if (const auto* problem = std::get_if<CommandLine::UsageError>(&expected)) {
      const auto* failure = std::get_if<CommandLine::UsageError>(&outcome);
      ASSERT_NE(failure, nullptr) << describe(outcome);
      // rfind at position 0 returns 0 only when the text starts with the prefix, so this is a
      // starts-with check.
      EXPECT_EQ(failure->text.rfind("tilora: ", 0), 0u) << failure->text;
      EXPECT_NE(failure->text.find(problem->text), std::string::npos) << failure->text;
      EXPECT_NE(failure->text.find("\n\n" + CommandLine::usage()), std::string::npos)
          << "no usage after the error: " << failure->text;
    } else {
      // Relies on Outcome comparing with ==, and prints what parse actually gave when the
      // comparison fails.
      EXPECT_EQ(outcome, expected) << describe(outcome);
    }
  }
}

// Each word is only searched for as a substring, so the usage text may put them in any order and
// layout.
TEST(CommandLineTest, TheUsageNamesEveryCommandModeAndPane) {
  const std::string usage = CommandLine::usage();
  for (const char* word :
       {"tilora layout MODE", "layout-all", "preferences [PANE]", "quick-config", "status [--json]",
        "rules export [FILE]", "rules import FILE [--replace|--merge]", "--help", "--version",
        "left-half", "next-display", "bottom-right", "working-group", "main-window", "about"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
}

}  // namespace
}  // namespace tilora::testing

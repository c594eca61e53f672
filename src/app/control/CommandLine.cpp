/*
 * Turns the program's arguments into one outcome: help, version, running the program, a request to
 * send to the running instance, or a usage error carrying the full usage text. scan reads the
 * options into the flags of Words and keeps the other words in order; command then picks the
 * command from the first word, rejects options that do not belong to it, and checks the word count
 * before building the request. usage lists the commands and wraps the layout modes and panes from
 * CommandNames.
 */
#include "app/control/CommandLine.h"

#include <array>
#include <optional>
#include <string_view>

#include "app/control/CommandNames.h"

namespace tilora {

namespace {

using Command = ControlRequest::Command;

// What the command words are, once the options are read.
struct Words {
  // Every non-option word, the command word included: for "tilora layout X", positional is
  // [layout, X].
  std::vector<std::string> positional;
  bool json = false;
  bool replace = false;
  bool merge = false;
  bool help = false;
  bool version = false;
};

// The options, each with its short name (or none).
struct Option {
  std::string_view name;
  char shortName;
  // The Words flag this option sets, reached with .*.
  bool Words::*flag;
};

constexpr std::array<Option, 5> kOptions{{
    {"help", 'h', &Words::help},
    {"version", 'v', &Words::version},
    {"json", 0, &Words::json},
    {"replace", 0, &Words::replace},
    {"merge", 0, &Words::merge},
}};

std::optional<std::string> setLong(Words& words, std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) {
      words.*option.flag = true;
      return std::nullopt;
    }
  }
  // An equals sign is looked at only after no name matched exactly: "--json=yes" gives "Unexpected
  // value after '--json'.", and so does "--foo=1" for '--foo'.
  if (const auto equals = name.find('='); equals != std::string_view::npos) {
    return "Unexpected value after '--" + std::string(name.substr(0, equals)) + "'.";
  }
  return "Unknown option '" + std::string(name) + "'.";
}

std::optional<std::string> setShort(Words& words, char name) {
  for (const Option& option : kOptions) {
    // A short name of 0 means the option has none, so those entries never match.
    if (option.shortName != 0 && option.shortName == name) {
      words.*option.flag = true;
      return std::nullopt;
    }
  }
  return "Unknown option '" + std::string(1, name) + "'.";
}

// GNU conventions: options anywhere among the words, short ones bundled
// (-hv), "--" ends them, "-" alone is a word. The first wrong option.
std::optional<std::string> scan(const std::vector<std::string>& arguments, Words& words) {
  bool options = true;
  // Starts at 1, skipping the program name in arguments[0].
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    // After "--", every word is positional, even one like "--json".
    if (options && word == "--") {
      options = false;
    } else if (options && word.starts_with("--")) {
      if (auto error = setLong(words, word.substr(2))) return error;
    } else if (options && word.size() > 1 && word.front() == '-') {
      // Each letter is an option: "-hv" sets help and version; the first unknown letter ends the
      // scan with its error, even after valid letters.
      for (const char name : word.substr(1)) {
        if (auto error = setShort(words, name)) return error;
      }
    } else {
      words.positional.emplace_back(word);
    }
  }
  return std::nullopt;
}

// "LABEL: a, b, c" broken into lines of at most 80 columns, the later ones
// indented under the first name.
std::string listed(const std::string& label, const std::vector<std::string_view>& names) {
  constexpr std::size_t kWidth = 80;
  const std::string indent(label.size() + 2, ' ');
  std::string text = label + ":";
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Every item but the last carries its comma, so the width check counts it.
    const std::string item = std::string(names[i]) + (i + 1 < names.size() ? "," : "");
    // text.size() - lineStart is the current line's width; the item wraps when that width plus a
    // space plus the item would pass 80.
    if (text.size() - lineStart + 1 + item.size() > kWidth) {
      text += "\n";
      lineStart = text.size();
      // One space fewer than the indent, because each item is appended after a space: for label
      // MODE the indent is 6, and wrapped names start at column 6, under the first name.
      text += indent.substr(1);
    }
    text += " " + item;
  }
  return text + "\n";
}

CommandLine::UsageError usageError(const std::string& problem) {
  // Every usage error prints the problem after the program name, then a blank line, then the full
  // usage.
  return {"tilora: " + problem + "\n\n" + CommandLine::usage()};
}

// The usage error when the command takes fewer or more words than it got.
std::optional<CommandLine::UsageError> wrongCount(const Words& words, std::size_t least,
                                                  std::size_t most, const std::string& command) {
  // The count includes the command word, so layout's bounds of 2 and 2 mean exactly one mode.
  const std::size_t count = words.positional.size();
  if (count < least) return usageError("\"" + command + "\" needs more arguments.");
  if (count > most) {
    // positional[most] is the first word past the limit: "layout-all x" gives most 1 and names
    // "x".
    return usageError("\"" + command + "\" takes no argument \"" + words.positional[most] + "\".");
  }
  return std::nullopt;
}

// The usage error when an option does not go with the command.
std::optional<CommandLine::UsageError> misplacedOption(const Words& words, Command command) {
  // Checked before the word count, so "status extra --merge" reports the option, not the extra
  // word.
  if (words.json && command != Command::status) {
    return usageError("--json goes with the status command only.");
  }
  if ((words.replace || words.merge) && command != Command::rulesImport) {
    return usageError("--replace and --merge go with the rules import command only.");
  }
  // Reached with both flags only for rules import, since either flag with any other command
  // already failed above.
  if (words.replace && words.merge) return usageError("Choose one of --replace and --merge.");
  return std::nullopt;
}

CommandLine::Outcome sent(Command command, std::string argument = {}) {
  return CommandLine::Send{.request = {.command = command, .argument = std::move(argument)}};
}

CommandLine::Outcome layout(const Words& words) {
  if (auto error = wrongCount(words, 2, 2, "layout")) return *error;
  const std::string& mode = words.positional[1];
  if (!CommandNames::layoutMode(mode)) {
    return usageError("Unknown layout mode \"" + mode + "\".");
  }
  return sent(Command::layout, mode);
}

CommandLine::Outcome preferences(const Words& words) {
  if (auto error = wrongCount(words, 1, 2, "preferences")) return *error;
  if (words.positional.size() == 1) return sent(Command::preferences);
  const std::string& pane = words.positional[1];
  if (!CommandNames::pane(pane)) return usageError("Unknown preference pane \"" + pane + "\".");
  return sent(Command::preferences, pane);
}

CommandLine::Outcome status(const Words& words) {
  if (auto error = wrongCount(words, 1, 1, "status")) return *error;
  CommandLine::Send send{.request = {.command = Command::status}};
  send.request.json = words.json;
  return send;
}

CommandLine::Outcome rulesExport(const Words& words) {
  if (auto error = wrongCount(words, 2, 3, "rules export")) return *error;
  CommandLine::Send send{.request = {.command = Command::rulesExport}};
  // Without a third word the file is left at its default; a "-" is passed on as written.
  if (words.positional.size() == 3) send.file = words.positional[2];
  return send;
}

CommandLine::Outcome rulesImport(const Words& words) {
  if (auto error = wrongCount(words, 3, 3, "rules import")) return *error;
  CommandLine::Send send{.request = {.command = Command::rulesImport}, .file = words.positional[2]};
  // Merge is chosen whenever --replace is absent, with or without --merge.
  send.request.importMode = words.replace ? RulesImportMode::replace : RulesImportMode::merge;
  return send;
}

CommandLine::Outcome rules(const Words& words) {
  // Needs at least the action word; rulesExport and rulesImport check the full count.
  if (words.positional.size() < 2) return usageError("\"rules\" needs export or import.");
  const std::string& action = words.positional[1];
  if (action == "export") return rulesExport(words);
  if (action == "import") return rulesImport(words);
  return usageError("Unknown rules command \"" + action + "\": use export or import.");
}

// The command the first word names; nothing for an unknown one.
std::optional<Command> commandOf(const Words& words) {
  // front() needs a word; command is only called when positional is non-empty.
  const std::string& first = words.positional.front();
  if (first == "layout") return Command::layout;
  if (first == "layout-all") return Command::layoutAll;
  if (first == "preferences") return Command::preferences;
  if (first == "quick-config") return Command::quickConfig;
  if (first == "status") return Command::status;
  if (first == "rules") {
    // Any action other than export maps to rulesImport, so misplacedOption applies the import
    // options' rule before rules rejects the action: "rules foo --merge" reports the unknown rules
    // command.
    const bool exports = words.positional.size() > 1 && words.positional[1] == "export";
    return exports ? Command::rulesExport : Command::rulesImport;
  }
  return std::nullopt;
}

CommandLine::Outcome command(const Words& words) {
  const auto named = commandOf(words);
  if (!named) return usageError("Unknown command \"" + words.positional.front() + "\".");
  if (auto error = misplacedOption(words, *named)) return *error;
  switch (*named) {
    case Command::layout:
      return layout(words);
    case Command::layoutAll:
      if (auto error = wrongCount(words, 1, 1, "layout-all")) return *error;
      return sent(Command::layoutAll);
    case Command::preferences:
      return preferences(words);
    case Command::quickConfig:
      if (auto error = wrongCount(words, 1, 1, "quick-config")) return *error;
      return sent(Command::quickConfig);
    case Command::status:
      return status(words);
    case Command::rulesExport:
    case Command::rulesImport:
      return rules(words);
    // No word maps to reopen, so it falls through to the unknown-command error.
    case Command::reopen:
      break;
  }
  return usageError("Unknown command \"" + words.positional.front() + "\".");
}

}  // namespace

CommandLine::Outcome CommandLine::parse(const std::vector<std::string>& arguments) {
  Words words;
  // Scan errors come first, then help, then version, so "tilora layout --help" prints help and
  // never checks the layout command.
  if (auto error = scan(arguments, words)) return usageError(*error);
  if (words.help) return Help{};
  if (words.version) return Version{};
  if (!words.positional.empty()) return command(words);
  // Options that belong to a command are rejected when no command word was given.
  if (words.json || words.replace || words.merge) {
    return usageError("--json, --replace and --merge go with a command.");
  }
  // No words and no options: run the program.
  return Run{};
}

std::string CommandLine::usage() {
  static constexpr const char* kCommands =
      "Usage:\n"
      "  tilora                        run Tilora (a second start opens the running one's\n"
      "                                preferences)\n"
      "  tilora layout MODE            lay the front-most window out\n"
      "  tilora layout-all             apply the rules and remembered frames to every window\n"
      "  tilora preferences [PANE]     open the preference window (at PANE)\n"
      "  tilora quick-config           open the quick-config panel for the front-most window\n"
      "  tilora status [--json]        what Tilora sees: window manager, monitors, windows,\n"
      "                                rules, remembered frames, working groups\n"
      "  tilora rules export [FILE]    write every rule as JSON to FILE (\"-\" or none:\n"
      "                                standard output)\n"
      "  tilora rules import FILE [--replace|--merge]\n"
      "                                read rules from FILE (\"-\": standard input); merge\n"
      "                                by default\n"
      "  tilora -h | --help            print this help\n"
      "  tilora -v | --version         print the version\n"
      "\n";
  // The mode and pane lists are built from CommandNames each time usage is called.
  return kCommands + listed("MODE", CommandNames::layoutModes()) +
         listed("PANE", CommandNames::panes()) +
         "\nExit status: 0 done; 1 the command failed or Tilora is not running; 2 a usage "
         "error.\n";
}

}  // namespace tilora

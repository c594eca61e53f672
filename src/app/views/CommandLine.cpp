/*
 * Turns the program's arguments into an outcome: run, help, version, a control request to send, or
 * a usage error that carries the full usage text. Qt's parser reads the options first. The first
 * positional word then picks a command, and misplacedOption and a per-command word count reject
 * what does not fit before a request is built. Positional counts include the command word itself.
 */
#include "app/views/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>
#include <optional>
#include <string_view>

#include "app/control/CommandNames.h"

namespace tilora {

namespace {

using Command = ControlRequest::Command;

// The options the parser knows, whatever the command.
struct Options {
  // Every option is known whatever the command, so an option in the wrong place gets a specific
  // message from misplacedOption rather than the parser's unknown-option error.
  QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
  QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};
  QCommandLineOption json{QStringLiteral("json")};
  QCommandLineOption replace{QStringLiteral("replace")};
  QCommandLineOption merge{QStringLiteral("merge")};
};

// What the command words are, once the options are read.
struct Words {
  std::vector<std::string> positional;
  bool json = false;
  bool replace = false;
  bool merge = false;
};

// Example: {"a", "b"} gives "a, b"; an empty list gives an empty string.
std::string joined(const std::vector<std::string_view>& names) {
  std::string text;
  for (const auto name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

CommandLine::UsageError usageError(const std::string& problem) {
  return {"tilora: " + problem + "\n\n" + CommandLine::usage()};
}

// The usage error when the command takes fewer or more words than it got.
std::optional<CommandLine::UsageError> wrongCount(const Words& words, std::size_t least,
                                                  std::size_t most, const std::string& command) {
  const std::size_t count = words.positional.size();
  // Example: "status extra" has 2 words with a most of 1, so the message names positional[1],
  // "extra", the first word too many.
  if (count < least) return usageError("\"" + command + "\" needs more arguments.");
  if (count > most) {
    return usageError("\"" + command + "\" takes no argument \"" + words.positional[most] + "\".");
  }
  return std::nullopt;
}

// The usage error when an option does not go with the command.
std::optional<CommandLine::UsageError> misplacedOption(const Words& words, Command command) {
  // Checked before any word count, so "layout --json" reports the option, not the missing mode.
  if (words.json && command != Command::status) {
    return usageError("--json goes with the status command only.");
  }
  if ((words.replace || words.merge) && command != Command::rulesImport) {
    return usageError("--replace and --merge go with the rules import command only.");
  }
  // Reached only for rules import, since other commands were already turned away above.
  if (words.replace && words.merge) return usageError("Choose one of --replace and --merge.");
  return std::nullopt;
}

CommandLine::Outcome sent(Command command, std::string argument = {}) {
  return CommandLine::Send{.request = {.command = command, .argument = std::move(argument)}};
}

CommandLine::Outcome layout(const Words& words) {
  // Exactly two words: "layout MODE".
  if (auto error = wrongCount(words, 2, 2, "layout")) return *error;
  const std::string& mode = words.positional[1];
  if (!CommandNames::layoutMode(mode)) {
    return usageError("Unknown layout mode \"" + mode + "\".");
  }
  return sent(Command::layout, mode);
}

CommandLine::Outcome preferences(const Words& words) {
  if (auto error = wrongCount(words, 1, 2, "preferences")) return *error;
  // Without a pane, the request carries no argument.
  if (words.positional.size() == 1) return sent(Command::preferences);
  const std::string& pane = words.positional[1];
  if (!CommandNames::pane(pane)) return usageError("Unknown preference pane \"" + pane + "\".");
  return sent(Command::preferences, pane);
}

CommandLine::Outcome status(const Words& words) {
  if (auto error = wrongCount(words, 1, 1, "status")) return *error;
  CommandLine::Send send{.request = {.command = Command::status}};
  // json is set only here, because misplacedOption has already rejected it for every other
  // command.
  send.request.json = words.json;
  return send;
}

CommandLine::Outcome rulesExport(const Words& words) {
  if (auto error = wrongCount(words, 2, 3, "rules export")) return *error;
  CommandLine::Send send{.request = {.command = Command::rulesExport}};
  // FILE is optional; only a third word sets send.file.
  if (words.positional.size() == 3) send.file = words.positional[2];
  return send;
}

CommandLine::Outcome rulesImport(const Words& words) {
  if (auto error = wrongCount(words, 3, 3, "rules import")) return *error;
  CommandLine::Send send{.request = {.command = Command::rulesImport}, .file = words.positional[2]};
  // Neither flag gives merge; both flags together were already rejected.
  send.request.importMode = words.replace ? RulesImportMode::replace : RulesImportMode::merge;
  return send;
}

CommandLine::Outcome rules(const Words& words) {
  // "rules" alone stops here; commandOf still named it rulesImport for the option check.
  if (words.positional.size() < 2) return usageError("\"rules\" needs export or import.");
  const std::string& action = words.positional[1];
  if (action == "export") return rulesExport(words);
  if (action == "import") return rulesImport(words);
  return usageError("Unknown rules command \"" + action + "\": use export or import.");
}

// The command the first word names; nothing for an unknown one.
std::optional<Command> commandOf(const Words& words) {
  // command() is called only with at least one word, so front() has an element.
  const std::string& first = words.positional.front();
  if (first == "layout") return Command::layout;
  if (first == "layout-all") return Command::layoutAll;
  if (first == "preferences") return Command::preferences;
  if (first == "quick-config") return Command::quickConfig;
  if (first == "status") return Command::status;
  if (first == "rules") {
    // Any second word other than "export" counts as import for misplacedOption. So "rules export
    // --merge" is refused for the option, while "rules foo --merge" reaches rules() and is refused
    // as an unknown rules command.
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
    case Command::reopen:
      break;
  }
  return usageError("Unknown command \"" + words.positional.front() + "\".");
}

}  // namespace

CommandLine::Outcome CommandLine::parse(const std::vector<std::string>& arguments) {
  QStringList list;
  for (const auto& argument : arguments) list << QString::fromStdString(argument);
  // QCommandLineParser treats the first entry as the program name, so an empty list gets one and
  // the positional words start with the first real argument.
  if (list.isEmpty()) list << QStringLiteral("tilora");

  const Options options;
  QCommandLineParser parser;
  parser.addOptions({options.help, options.version, options.json, options.replace, options.merge});
  // An unknown option such as --foo fails here with the parser's own message.
  if (!parser.parse(list)) return usageError(parser.errorText().toStdString());
  // Help is checked before version and before any command, so "tilora status -h" prints help.
  if (parser.isSet(options.help)) return Help{};
  if (parser.isSet(options.version)) return Version{};

  Words words{.json = parser.isSet(options.json),
              .replace = parser.isSet(options.replace),
              .merge = parser.isSet(options.merge)};
  for (const auto& word : parser.positionalArguments())
    words.positional.push_back(word.toStdString());
  if (!words.positional.empty()) return command(words);
  // Options without a command are an error; no words and no options mean running the program.
  if (words.json || words.replace || words.merge) {
    return usageError("--json, --replace and --merge go with a command.");
  }
  return Run{};
}

// The MODE and PANE lines are built from CommandNames on every call, so they follow its lists.
std::string CommandLine::usage() {
  return "Usage:\n"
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
         "\n"
         "MODE: " +
         joined(CommandNames::layoutModes()) +
         "\n"
         "PANE: " +
         joined(CommandNames::panes()) +
         "\n"
         "\n"
         "Exit status: 0 done; 1 the command failed or Tilora is not running; 2 a usage error.\n";
}

}  // namespace tilora

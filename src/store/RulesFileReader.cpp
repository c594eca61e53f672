/*
 * Turns rules-file text into a RulesFile or a one-line message. RulesFile::parse first lets
 * nlohmann::json parse the text, then hands the tree to a RulesFileReader, whose checks walk the
 * document from the top down and throw a BadEntry naming the first bad entry by its path, such as
 * "rules[2].cells[1]". parse catches the parser's error and BadEntry separately and turns each
 * into its own message. A reader serves one parse only: its ruleOf_ map remembers every
 * application already seen under a rule, which is how a second rule naming the same application is
 * caught.
 */
#include <algorithm>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "store/RuleGrid.h"
#include "store/RulesFile.h"
#include "store/RulesFileNames.h"

namespace tilora {

namespace {

using Json = nlohmann::json;

// The first bad entry: where it is in the file and what is wrong with it.
struct BadEntry {
  std::string path;
  std::string problem;
};

// Quotes a name as JSON writes it, with escapes, so an odd field name still reads as one token
// inside a message.
std::string jsonQuoted(std::string_view text) {
  return Json(std::string(text)).dump();
}

// indexed("rules", 2) gives "rules[2]".
std::string indexed(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// At the top level the path is empty, so field("", "rules") is just "rules", while
// field("rules[0]", "mode") is "rules[0].mode".
std::string field(const std::string& path, std::string_view name) {
  return path.empty() ? std::string(name) : path + "." + std::string(name);
}

// Reads one checked document; every check throws the first bad entry.
class RulesFileReader {
 public:
  explicit RulesFileReader(const KeyTable& keys) : keys_(keys) {}

  // Checks run in a fixed order: unknown top-level fields, then format and version, then the
  // rules, then the three lists. So a file with both an unknown field and a wrong version reports
  // the unknown field. "rules" is required; each of the three lists may be left out and is then
  // empty.
  RulesFile read(const Json& json) {
    expectObject(json, "",
                 {"format", "version", "rules", "excluded", "mainWindowOnly", "extraApplications"});
    checkFormat(json);
    RulesFile file;
    const Json& rules = member(json, "", "rules");
    expectArray(rules, "rules");
    // Rules are read in file order, so when two rules name one application the later rule is the
    // one reported.
    for (std::size_t i = 0; i < rules.size(); ++i) {
      file.rules.push_back(readRule(rules[i], indexed("rules", i)));
    }
    file.excluded = optionalIds(json, "", "excluded");
    file.mainWindowOnly = optionalIds(json, "", "mainWindowOnly");
    file.extraApplications = optionalIds(json, "", "extraApplications");
    return file;
  }

 private:
  // Being [[noreturn]] lets callers such as member return *found with no value for the failing
  // branch.
  [[noreturn]] static void fail(const std::string& path, std::string problem) {
    throw BadEntry{path, std::move(problem)};
  }

  static void expectObject(const Json& json, const std::string& path,
                           std::initializer_list<std::string_view> fields) {
    // Only the shape is checked here; required members are checked by member as each one is read.
    if (!json.is_object()) fail(path, "must be a JSON object");
    for (const auto& [name, value] : json.items()) {
      if (std::ranges::find(fields, name) == fields.end()) {
        fail(path, "unknown field " + jsonQuoted(name));
      }
    }
  }

  static void expectArray(const Json& json, const std::string& path) {
    if (!json.is_array()) fail(path, "must be an array");
  }

  static const Json& member(const Json& object, const std::string& path, std::string_view name) {
    auto found = object.find(name);
    // A missing member is reported at the enclosing object's path, e.g. "rules[0]: \"mode\" is
    // missing".
    if (found == object.end()) fail(path, jsonQuoted(name) + " is missing");
    return *found;
  }

  static std::int32_t integer(const Json& json, const std::string& path) {
    // A value such as 1.0 fails here; an integer outside the signed 32-bit range is reported with
    // its own JSON text.
    if (!json.is_number_integer()) fail(path, "must be an integer");
    const auto value = json.get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) fail(path, json.dump() + " is out of range");
    return static_cast<std::int32_t>(value);
  }

  static std::string string(const Json& json, const std::string& path) {
    if (!json.is_string()) fail(path, "must be a string");
    return json.get<std::string>();
  }

  static std::string applicationId(const Json& json, const std::string& path) {
    // The empty string is refused as well as any non-string.
    if (!json.is_string() || json.get<std::string>().empty()) {
      fail(path, "must be an application id (a non-empty string)");
    }
    return json.get<std::string>();
  }

  static std::vector<std::string> ids(const Json& json, const std::string& path) {
    expectArray(json, path);
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < json.size(); ++i) {
      ids.push_back(applicationId(json[i], indexed(path, i)));
    }
    return ids;
  }

  static std::vector<std::string> optionalIds(const Json& object, const std::string& path,
                                              std::string_view name) {
    auto found = object.find(name);
    // An absent list gives an empty vector; a present one must be an array of application ids.
    if (found == object.end()) return {};
    return ids(*found, field(path, name));
  }

  static void checkFormat(const Json& json) {
    const Json& format = member(json, "", "format");
    // A non-string format is reported with its JSON text too, e.g. `must be "tilora-rules", not
    // 7`.
    if (!format.is_string() || format.get<std::string>() != RulesFile::kFormat) {
      fail("format", "must be " + jsonQuoted(RulesFile::kFormat) + ", not " + format.dump());
    }
    const std::int32_t version = integer(member(json, "", "version"), "version");
    // The newer-version check comes first so that a file from a later release says so instead of
    // the plain "must be 1"; zero or a negative version falls through to that second check.
    if (version > RulesFile::kVersion) {
      fail("version", std::to_string(version) + " is newer than this Tilora reads (" +
                          std::to_string(RulesFile::kVersion) + ")");
    }
    if (version != RulesFile::kVersion) fail("version", "must be 1");
  }

  RulesFileRule readRule(const Json& json, const std::string& path) {
    expectObject(json, path,
                 {"mode", "columns", "rows", "cells", "monitor", "hotkey", "applications"});
    RulesFileRule rule;
    // mode, columns and rows are required, and columns and rows must be read before the cells
    // because the cell bounds depend on them.
    rule.mode = mode(member(json, path, "mode"), field(path, "mode"));
    rule.columns = side(member(json, path, "columns"), field(path, "columns"));
    rule.rows = side(member(json, path, "rows"), field(path, "rows"));
    // Without "cells" the rule has no selected cells; without "monitor" the screen name stays
    // empty, meaning no screen.
    if (auto cells = json.find("cells"); cells != json.end()) {
      rule.cells = readCells(*cells, field(path, "cells"), rule.columns, rule.rows);
    }
    if (auto monitor = json.find("monitor"); monitor != json.end()) {
      rule.monitor = string(*monitor, field(path, "monitor"));
    }
    if (auto hotkey = json.find("hotkey"); hotkey != json.end()) {
      rule.hotkey = readHotkey(*hotkey, field(path, "hotkey"));
    }
    rule.applications = optionalIds(json, path, "applications");
    // Runs after the list is read, so a duplicate within one rule's own list is reported too,
    // naming that same rule.
    noteRuledApplications(rule.applications, field(path, "applications"), path);
    return rule;
  }

  static std::int32_t mode(const Json& json, const std::string& path) {
    std::optional<std::int32_t> number;
    // Only names are accepted: a stored mode number such as 1 is refused like an unknown name.
    if (json.is_string()) number = RulesFileNames::modeNumber(json.get<std::string>());
    if (!number) {
      fail(path,
           "unknown mode " + json.dump() + " (fixed-position, matrix-arranged or auto-fullscreen)");
    }
    return *number;
  }

  static std::int32_t side(const Json& json, const std::string& path) {
    const std::int32_t value = integer(json, path);
    if (value < 1 || value > RuleGrid::kMaxSide) {
      fail(path,
           std::to_string(value) + " is not between 1 and " + std::to_string(RuleGrid::kMaxSide));
    }
    return value;
  }

  static std::vector<int> readCells(const Json& json, const std::string& path, int columns,
                                    int rows) {
    expectArray(json, path);
    std::vector<int> cells;
    for (std::size_t i = 0; i < json.size(); ++i) {
      const std::string at = indexed(path, i);
      const std::int32_t cell = integer(json[i], at);
      // Example: a 3 × 2 grid has cells 0 to 5, so 6 is outside it. The duplicate check searches
      // the cells read so far.
      if (cell < 0 || cell >= columns * rows) {
        fail(at, "cell " + std::to_string(cell) + " is outside the " + std::to_string(columns) +
                     " × " + std::to_string(rows) + " grid");
      }
      if (std::ranges::find(cells, cell) != cells.end()) {
        fail(at, "cell " + std::to_string(cell) + " is listed twice");
      }
      cells.push_back(cell);
    }
    return cells;
  }

  static std::uint32_t modifier(const Json& json, const std::string& path) {
    std::optional<std::uint32_t> mask;
    if (json.is_string()) mask = RulesFileNames::modifierMask(json.get<std::string>());
    if (!mask) fail(path, "unknown modifier " + json.dump() + " (control, alt, shift or super)");
    return *mask;
  }

  KeyChord readHotkey(const Json& json, const std::string& path) const {
    // An object holding "doubled" is the doubled-modifier form and may hold nothing else; every
    // other value is read as modifiers plus key.
    if (json.is_object() && json.contains("doubled")) {
      expectObject(json, path, {"doubled"});
      const std::string at = field(path, "doubled");
      return *KeyChord::doubledModifier(modifier(json["doubled"], at));
    }
    expectObject(json, path, {"modifiers", "key"});
    std::uint32_t mask = 0;
    if (auto modifiers = json.find("modifiers"); modifiers != json.end()) {
      const std::string at = field(path, "modifiers");
      expectArray(*modifiers, at);
      for (std::size_t i = 0; i < modifiers->size(); ++i) {
        // Masks are OR-ed, so ["shift", "shift"] is no error and gives the same mask as ["shift"];
        // without "modifiers" the mask is 0.
        mask |= modifier((*modifiers)[i], indexed(at, i));
      }
    }
    const std::string at = field(path, "key");
    const std::string key = string(member(json, path, "key"), at);
    auto chord = KeyChord::withModifiers(key, mask, keys_);
    // KeyChord::withModifiers gives none when the key table has no key of that name.
    if (!chord) fail(at, "no key is named " + jsonQuoted(key));
    return *chord;
  }

  // An application follows one rule only.
  void noteRuledApplications(const std::vector<std::string>& applications,
                             const std::string& listPath, const std::string& rulePath) {
    for (std::size_t i = 0; i < applications.size(); ++i) {
      // try_emplace keeps the first rule's path, so the message names the earlier rule, e.g.
      // "rules[3].applications[0]: com.x is already under rules[1]".
      auto [where, added] = ruleOf_.try_emplace(applications[i], rulePath);
      if (!added) {
        fail(indexed(listPath, i), applications[i] + " is already under " + where->second);
      }
    }
  }

  const KeyTable& keys_;
  // Application id → the path of the rule it is under.
  std::map<std::string, std::string> ruleOf_;
};

// The parser's own words, without its exception's name: "parse error at line
// 3, column 5: …".
std::string parserProblem(const Json::parse_error& error) {
  // Drops everything up to the first "] ", the bracketed exception name the library puts in front;
  // text without it is kept whole.
  std::string text = error.what();
  const auto end = text.find("] ");
  return end == std::string::npos ? text : text.substr(end + 2);
}

}  // namespace

// The two try blocks keep a syntax error ("not JSON") apart from a content error (a path and a
// problem).
std::variant<RulesFile, std::string> RulesFile::parse(std::string_view text, const KeyTable& keys) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::parse_error& error) {
    return "The rules file is not JSON: " + parserProblem(error);
  }
  try {
    return RulesFileReader(keys).read(json);
  } catch (const BadEntry& bad) {
    // An empty path means the top-level object itself, reported as "The rules file: …".
    return (bad.path.empty() ? std::string("The rules file") : bad.path) + ": " + bad.problem;
  }
}

}  // namespace tilora

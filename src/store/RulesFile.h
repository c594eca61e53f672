#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/KeyTable.h"
#include "store/KeyChord.h"
#include "store/ObjectStore.h"

namespace tilora {

// One rule of a rules file: its grid, the screen it is bound to, its hotkey
// and the applications that follow it.
struct RulesFileRule {
  // The stored mode number: 0 fixed position, 1 matrix arranged, 2 auto fullscreen.
  std::int32_t mode = 0;
  std::int32_t columns = 1;
  std::int32_t rows = 1;
  // Selected cells, numbered row by row from the top-left.
  std::vector<int> cells;
  // The screen name the rule is bound to; empty for none.
  std::string monitor;
  std::optional<KeyChord> hotkey;
  std::vector<std::string> applications;

  bool operator==(const RulesFileRule&) const = default;
};

// Every rule and per-application setting, as `tilora rules export` writes them
// and `tilora rules import` reads them: versioned JSON with its keys in a
// fixed order, so that the same records always give the same text.
struct RulesFile {
  static constexpr std::string_view kFormat = "tilora-rules";
  static constexpr int kVersion = 1;

  std::vector<RulesFileRule> rules;
  std::vector<std::string> excluded;
  std::vector<std::string> mainWindowOnly;
  std::vector<std::string> extraApplications;

  // The stored rules in store order, each with its applications (store order)
  // and its hotkey; the flags and the extra applications in store order.
  static RulesFile fromStore(const ObjectStore& store);
  // The document as JSON, two-space indented, ending with a new line.
  std::string text() const;
  // The document `text` holds, checked whole; otherwise the first bad entry,
  // named by its path in the file ("rules[2].cells[1]: …"), or where the text
  // stops being JSON.
  static std::variant<RulesFile, std::string> parse(std::string_view text, const KeyTable& keys);
  // Every application the file names (under a rule or flagged), each once, in
  // an order that keeps the order of every list it appears in.
  std::vector<std::string> namedApplications() const;

  bool operator==(const RulesFile&) const = default;
};

}  // namespace tilora

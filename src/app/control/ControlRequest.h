#pragma once

#include <string>
#include <utility>

#include "store/RulesImportMode.h"

namespace tilora {

// One command a later `tilora` process sends the running one, as the command
// line asked for it. Travels as one framed JSON message (ControlProtocol).
struct ControlRequest {
  enum class Command {
    // A plain second start: the running program opens its preferences.
    reopen,
    // `tilora layout MODE`: `argument` is the mode's kebab-case name.
    layout,
    layoutAll,
    // `tilora preferences [PANE]`: `argument` is the pane's name, or empty.
    preferences,
    quickConfig,
    status,
    // `tilora rules export`: the answer's text is the rules file.
    rulesExport,
    // `tilora rules import FILE`: `document` is the file's text.
    rulesImport,
  };
  Command command = Command::reopen;
  std::string argument;
  // status: a JSON document for scripts instead of lines for people.
  bool json = false;
  RulesImportMode importMode = RulesImportMode::merge;
  std::string document;

  bool operator==(const ControlRequest&) const = default;
};

// The running program's answer: `text` goes to standard output when `ok`,
// to standard error otherwise (the process then exits with status 1).
struct ControlAnswer {
  bool ok = false;
  std::string text;

  static ControlAnswer success(std::string text) { return {true, std::move(text)}; }
  static ControlAnswer failure(std::string text) { return {false, std::move(text)}; }

  bool operator==(const ControlAnswer&) const = default;
};

}  // namespace tilora

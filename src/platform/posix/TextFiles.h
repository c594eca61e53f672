#pragma once

#include <optional>
#include <string>

namespace tilora {

// Whole text files for the command line: "-" is standard input or output.
struct TextFiles {
  // The file's text; absent when it cannot be read (see problem).
  static std::optional<std::string> read(const std::string& file, std::string& problem);
  // Writes `text` to a temporary file beside `file`, then renames it into
  // place, so that readers see the old file or the whole new one. False when
  // it cannot (see problem); nothing is left behind then.
  static bool writeAtomically(const std::string& file, const std::string& text,
                              std::string& problem);
};

}  // namespace tilora

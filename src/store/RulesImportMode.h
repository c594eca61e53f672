#pragma once

namespace tilora {

// How an imported rules file meets the rules already stored.
enum class RulesImportMode {
  // The file's rules, applications and extra applications take the place of
  // every stored one; the global hotkeys stay.
  replace,
  // The file decides for the rules and applications it names; everything else
  // stays as it is.
  merge,
};

}  // namespace tilora

/*
 * Exercises the pure list builders behind the application lists of the preferences. These are the
 * main-window rows filtered by a search, the excluded list resolved through a lookup function, and
 * the actions proposed when an application is chosen. One shared state of four applications, three
 * of them ruled, covers every combination of row flags and each ordering rule.
 */
#include "preferences/AppLists.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tilora {
namespace {

using namespace PreferenceActions;
using Actions = std::vector<PreferenceAction>;
using Rows = std::vector<MainWindowRow>;

const AppInfo kEditor{"editor.desktop", "Text Editor"};
const AppInfo kBrowser{"browser.desktop", "browser"};
const AppInfo kTerminal{"terminal.desktop", "Terminal"};
const AppInfo kMail{"mail.desktop", "Ärger Mail"};

// Builds a ruled app with the given flags and no rule attached.
RuledAppMirror ruled(std::string bundleID, bool deactivated, bool mainOnly) {
  return {.bundleID = std::move(bundleID), .deactivated = deactivated, .mainOnly = mainOnly};
}

// Terminal and Mail are main-only, Browser is deactivated, and Editor has no ruled entry at all.
PreferenceState listed() {
  PreferenceState state;
  state.apps = {kTerminal, kEditor, kMail, kBrowser};
  state.ruledApps = {ruled("mail.desktop", false, true), ruled("browser.desktop", true, false),
                     ruled("terminal.desktop", false, true)};
  return state;
}

// A row reads as application, main-only, deactivated. Terminal precedes Mail as in state.apps,
// although the ruled list has Mail first. "browser" precedes "Text Editor", so names compare
// without regard to case; in byte order the capital T would sort first.
TEST(AppListsTest, MainOnlyApplicationsComeFirstInStoreOrderThenTheOthersByName) {
  EXPECT_EQ(mainWindowRows(listed(), ""), (Rows{{kTerminal, true, false},
                                                {kMail, true, false},
                                                {kBrowser, false, true},
                                                {kEditor, false, false}}));
}

TEST(AppListsTest, TheSearchFindsNamesWhateverTheirCase) {
  struct Case {
    std::string search;
    Rows rows;
  };
  // "äRGER" finding "Ärger Mail" shows that the case folding goes beyond ASCII. "t" keeps the
  // main-only-first order among the matches.
  const Case cases[] = {
      {"EDIT", {{kEditor, false, false}}},
      {"t", {{kTerminal, true, false}, {kEditor, false, false}}},
      {"äRGER", {{kMail, true, false}}},
      {"nothing", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(mainWindowRows(listed(), c.search), c.rows) << c.search;
}

TEST(AppListsTest, TheExcludedListKeepsStoreOrderAndLeavesOutWhatCannotBeLookedUp) {
  const std::map<std::string, AppInfo> catalogue{{"browser.desktop", kBrowser},
                                                 {"editor.desktop", kEditor}};
  // Stands in for the catalogue: an id that is not in the map looks up as nothing.
  const LookUpApp lookUp = [&](const std::string& bundleID) -> std::optional<AppInfo> {
    const auto found = catalogue.find(bundleID);
    if (found == catalogue.end()) return std::nullopt;
    return found->second;
  };
  const std::vector<RuledAppMirror> ruledApps{
      ruled("editor.desktop", true, false), ruled("gone.desktop", true, false),
      ruled("terminal.desktop", false, true), ruled("browser.desktop", true, true)};

  // Terminal is left out because it is not deactivated, and gone.desktop because the lookup finds
  // nothing. Browser is kept although it is main-only as well.
  EXPECT_EQ(excludedApps(ruledApps, lookUp), (std::vector<AppInfo>{kEditor, kBrowser}));
}

// Choosing an application that is main-only already used to turn main-only
// off, and choosing an excluded one used to take it out of the list.
TEST(AppListsTest, AddingNeverTurnsAFlagOff) {
  const PreferenceState state = listed();
  struct Case {
    std::string bundleID;
    Actions actions;
  };
  // Terminal is already main-only, so nothing is proposed. Editor is listed but unruled, so only
  // the toggle is proposed. new.desktop is not listed, so it is first added as an extra app and
  // then toggled.
  const Case cases[] = {
      {"terminal.desktop", {}},
      {"editor.desktop", {ToggleMainOnly{"editor.desktop"}}},
      {"new.desktop", {AddExtraApp{"new.desktop"}, ToggleMainOnly{"new.desktop"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(mainWindowAdditions(state, c.bundleID), c.actions);

  // Browser is already deactivated, so no action is proposed; Mail is not, so it gets the toggle.
  EXPECT_EQ(exclusionAddition(state.ruledApps, "browser.desktop"), std::nullopt);
  EXPECT_EQ(exclusionAddition(state.ruledApps, "mail.desktop"),
            PreferenceAction(ToggleExcluded{"mail.desktop"}));
}

}  // namespace
}  // namespace tilora

/*
 * Turns the working group's state into the rows the panel draws. `of` indexes the known windows by
 * identity once, picks the group positions to show, and builds one row per position in that order,
 * looking up each tile's window in the index. Which tiles carry an application comes from
 * `knowsApp`, so the painter falls back to the question mark for the rest.
 */
#include "workinggroup/WorkingGroupPanelContent.h"

#include <unordered_map>

#include "workinggroup/SortGroups.h"

namespace tilora {

namespace {

using WindowsById = std::unordered_map<Uuid, const TrackedWindow*>;

// When two windows share an identity, `emplace` keeps the first one listed.
WindowsById byIdentity(const std::vector<WindowRef>& windows) {
  WindowsById found;
  for (const auto& window : windows) found.emplace(window->identity(), window.get());
  return found;
}

// The positions the panel shows: the numbered groups in use and the trailing
// group, or the trailing group alone.
std::vector<int> shownPositions(const WorkingGroupState& state) {
  // `last` is the trailing group's position; with no groups at all the panel gets no rows.
  const int last = static_cast<int>(state.groups.size()) - 1;
  if (last < 0) return {};
  if (state.singleGroup) return {last};
  std::vector<int> positions;
  // Numbered positions stop at both `userMaxGroupNum` and the trailing group: with 11 groups and
  // `userMaxGroupNum` 3 the positions are 0, 1, 2 and then 10.
  for (int p = 0; p < state.userMaxGroupNum && p < last; ++p) positions.push_back(p);
  positions.push_back(last);
  return positions;
}

PanelTile tileFor(const Uuid& id, const WindowsById& windows,
                  const std::function<bool(const std::string&)>& knowsApp) {
  // A window missing from the known windows keeps the placeholder title and no `appId`.
  PanelTile tile{.id = id, .title = WorkingGroupPanelContent::kUnknownWindowTitle};
  auto found = windows.find(id);
  if (found == windows.end()) return tile;
  tile.title = found->second->title();
  auto bundle = bundleIdOf(*found->second);
  // The bundle is kept only when the catalogue locates it; otherwise `appId` stays empty.
  if (bundle && knowsApp(*bundle)) tile.appId = std::move(bundle);
  return tile;
}

double rowHeight(bool selected, bool empty) {
  // The selected row is tall even when empty; other rows are 20 high when empty and 60 otherwise.
  if (selected) return WorkingGroupPanelContent::kSelectedRowHeight;
  return empty ? WorkingGroupPanelContent::kEmptyRowHeight : WorkingGroupPanelContent::kRowHeight;
}

PanelRow rowAt(int position, const WorkingGroupState& state, const WindowsById& windows,
               const std::function<bool(const std::string&)>& knowsApp) {
  const auto& group = state.groups[position];
  const bool selected = position == state.selectedGroupIndex;
  // Every position before the trailing one counts as numbered and gets the add tile.
  const bool numbered = position < static_cast<int>(state.groups.size()) - 1;
  PanelRow row{.position = position,
               .selected = selected,
               .numbered = numbered,
               .height = rowHeight(selected, group.empty()),
               .leadingPadding = selected ? state.groupLeadingPadding : 0};
  // Position 0 shows 1; a position at or past `userMaxGroupNum` shows no number.
  if (position < state.userMaxGroupNum) row.number = position + 1;
  for (std::size_t i = 0; i < group.size(); ++i) {
    PanelTile tile = tileFor(group[i], windows, knowsApp);
    // While any tile is hovered no tile is highlighted, so the hover fill takes over from the
    // keyboard selection.
    tile.highlighted = selected && static_cast<int>(i) == state.selectedWindowIndex &&
                       !state.hovingWindowID.has_value();
    row.tiles.push_back(std::move(tile));
  }
  return row;
}

}  // namespace

WorkingGroupPanelContent WorkingGroupPanelContent::of(
    const WorkingGroupState& state, const std::vector<WindowRef>& knownWindows,
    const std::function<bool(const std::string&)>& knowsApp) {
  const WindowsById windows = byIdentity(knownWindows);
  WorkingGroupPanelContent content{.userMaxGroupNum = state.userMaxGroupNum};
  for (int position : shownPositions(state)) {
    content.rows.push_back(rowAt(position, state, windows, knowsApp));
  }
  return content;
}

}  // namespace tilora

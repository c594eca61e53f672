#include "platform/x11/ApplicationIdLookup.h"

#include <string_view>

#include "platform/xdg/DesktopEntry.h"

namespace tilora {

namespace {

constexpr std::string_view kSuffix = ".desktop";

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A listed entry answers from the index; GIO is asked only for others (an
// entry the index has not seen yet, or a hidden one), and reads a file only
// when it finds one.
std::optional<std::string> installedId(std::string name, ApplicationIdIndex& index) {
  if (name.empty()) return std::nullopt;
  if (!endsWith(name, kSuffix)) name += kSuffix;
  if (index.lists(name)) return name;
  auto entry = DesktopEntry::fromId(name);
  if (!entry) return std::nullopt;
  return entry->id();
}

// Never destroyed: lookups may come until the process ends.
ApplicationIdIndex& installedEntries() {
  static auto* index = new ApplicationIdIndex;
  return *index;
}

}  // namespace

std::optional<std::string> applicationIdOf(const ClientProperties& client) {
  return applicationIdOf(client, installedEntries());
}

std::optional<std::string> applicationIdOf(const ClientProperties& client,
                                           ApplicationIdIndex& index) {
  if (client.gtkApplicationId) {
    if (auto id = installedId(*client.gtkApplicationId, index)) return id;
  }
  if (client.kdeDesktopFile) {
    if (auto id = installedId(*client.kdeDesktopFile, index)) return id;
  }
  if (client.className.empty() && client.instanceName.empty()) return std::nullopt;
  if (auto id = index.idForClass(client)) return id;
  if (!client.className.empty()) return client.className;
  return client.instanceName;
}

}  // namespace tilora

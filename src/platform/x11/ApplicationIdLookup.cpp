#include "platform/x11/ApplicationIdLookup.h"

#include <gio/gdesktopappinfo.h>

#include <functional>
#include <memory>
#include <string_view>

#include "platform/xdg/DesktopEntry.h"

namespace tilora {

namespace {

constexpr std::string_view kSuffix = ".desktop";

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::optional<std::string> installedId(std::string name) {
  if (name.empty()) return std::nullopt;
  if (!endsWith(name, kSuffix)) name += kSuffix;
  auto entry = DesktopEntry::fromId(name);
  if (!entry) return std::nullopt;
  return entry->id();
}

bool equalIgnoringCase(std::string_view a, const std::string& b) {
  return !b.empty() && a.size() == b.size() &&
         g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool namesClass(std::string_view name, const ClientProperties& client) {
  return equalIgnoringCase(name, client.className) || equalIgnoringCase(name, client.instanceName);
}

struct FreeList {
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

// The id of the first installed entry for which `matches` holds.
std::optional<std::string> findEntry(
    GList* entries, const std::function<bool(GDesktopAppInfo*, std::string_view id)>& matches) {
  for (GList* item = entries; item; item = item->next) {
    if (!G_IS_DESKTOP_APP_INFO(item->data)) continue;
    auto* info = G_DESKTOP_APP_INFO(item->data);
    const char* id = g_app_info_get_id(G_APP_INFO(info));
    if (id && matches(info, id)) return std::string(id);
  }
  return std::nullopt;
}

std::optional<std::string> idFromClass(const ClientProperties& client) {
  std::unique_ptr<GList, FreeList> entries(g_app_info_get_all());
  auto byWmClass = findEntry(entries.get(), [&](GDesktopAppInfo* info, std::string_view) {
    const char* wmClass = g_desktop_app_info_get_startup_wm_class(info);
    return wmClass && namesClass(wmClass, client);
  });
  if (byWmClass) return byWmClass;
  return findEntry(entries.get(), [&](GDesktopAppInfo*, std::string_view id) {
    return endsWith(id, kSuffix) && namesClass(id.substr(0, id.size() - kSuffix.size()), client);
  });
}

}  // namespace

std::optional<std::string> applicationIdOf(const ClientProperties& client) {
  if (client.gtkApplicationId) {
    if (auto id = installedId(*client.gtkApplicationId)) return id;
  }
  if (client.kdeDesktopFile) {
    if (auto id = installedId(*client.kdeDesktopFile)) return id;
  }
  if (client.className.empty() && client.instanceName.empty()) return std::nullopt;
  if (auto id = idFromClass(client)) return id;
  if (!client.className.empty()) return client.className;
  return client.instanceName;
}

}  // namespace tilora

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arch/Effect.h"
#include "store/AppCatalogue.h"
#include "store/AppInfo.h"

namespace tilora {

// The stores' access to the application catalogue.
struct AppClient {
  using Apps = std::vector<AppInfo>;

  // Builds the catalogue when called; the effect emits it once.
  std::function<Effect<Apps>()> all;
  // The application the catalogue locates under this identifier, if any.
  std::function<std::optional<AppInfo>(const std::string& bundleID)> lookUpApp;

  // The workspace and running applications behind `catalogue` must outlive
  // the client.
  static AppClient live(AppCatalogue catalogue);
};

}  // namespace tilora

#include "platform/xdg/CanonicalTextEquality.h"

#include <glib.h>

#include <memory>

namespace tilora {

namespace {

using GlibText = std::unique_ptr<gchar, decltype(&g_free)>;

// Valid UTF-8 with no NUL byte, the only texts GLib normalises as a whole.
bool isNormalisable(std::string_view text) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

GlibText composed(std::string_view text) {
  return {g_utf8_normalize(text.data(), static_cast<gssize>(text.size()), G_NORMALIZE_NFC),
          &g_free};
}

}  // namespace

bool canonicalTextEquality(std::string_view a, std::string_view b) {
  if (a == b) return true;
  if (!isNormalisable(a) || !isNormalisable(b)) return false;
  GlibText left = composed(a);
  GlibText right = composed(b);
  return left && right && std::string_view(left.get()) == std::string_view(right.get());
}

}  // namespace tilora

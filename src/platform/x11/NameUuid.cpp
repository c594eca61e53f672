/*
 * Builds a name-based UUID. It hashes the namespace bytes and then the name with SHA-1, keeps the
 * first 16 of the 20 digest bytes, and stamps the version and variant bits.
 */
#include "platform/x11/NameUuid.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace tilora {

namespace {

// Tilora's own namespace for display names (itself a random UUID).
constexpr Uuid::Bytes kDisplayNamespace{0x6B, 0x1F, 0x3A, 0xD2, 0x8C, 0x4E, 0x4B, 0x57,
                                        0x9A, 0x20, 0x51, 0xE7, 0x0D, 0xC3, 0x86, 0x19};
constexpr std::size_t kSha1Length = 20;

struct FreeChecksum {
  void operator()(GChecksum* checksum) const { g_checksum_free(checksum); }
};

}  // namespace

Uuid displayUuidForName(std::string_view name) {
  std::unique_ptr<GChecksum, FreeChecksum> sha1(g_checksum_new(G_CHECKSUM_SHA1));
  g_checksum_update(sha1.get(), kDisplayNamespace.data(), kDisplayNamespace.size());
  g_checksum_update(sha1.get(), reinterpret_cast<const guchar*>(name.data()),
                    static_cast<gssize>(name.size()));
  std::array<guint8, kSha1Length> digest{};
  // length goes in as the buffer size and comes out as the digest size.
  gsize length = digest.size();
  g_checksum_get_digest(sha1.get(), digest.data(), &length);
  Uuid::Bytes bytes{};
  std::copy_n(digest.begin(), bytes.size(), bytes.begin());
  // Byte 6's high nibble becomes 5, the version, and byte 8's top two bits become 10, the variant;
  // all other bits stay from the hash.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return Uuid(bytes);
}

}  // namespace tilora

#include "Sha256.h"

#include <glib.h>
#include <stdexcept>

namespace review {

// GLib's rather than libcrypto's: Qt has GLib loaded already, so the start-up maps no library
// more for it.
std::array<std::uint8_t, 32> sha256(std::string_view bytes) {
    std::array<std::uint8_t, 32> digest{};
    GChecksum* const checksum = g_checksum_new(G_CHECKSUM_SHA256);
    if (checksum == nullptr)
        throw std::runtime_error("SHA-256 failed");
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data()),
                      static_cast<gssize>(bytes.size()));
    gsize length = digest.size();
    g_checksum_get_digest(checksum, digest.data(), &length);
    g_checksum_free(checksum);
    if (length != digest.size())
        throw std::runtime_error("SHA-256 failed");
    return digest;
}

} // namespace review

#pragma once

#include <cstddef>

// AddressSanitizer reserves terabytes of address space for its shadow memory and ends the
// program instead of throwing std::bad_alloc, so address-space limits cannot be tested under it;
// and its allocator keeps freed blocks aside for a while, so only its own count of the bytes in
// use shows whether memory grows.
#if defined(__SANITIZE_ADDRESS__)
#define PELNARO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELNARO_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef PELNARO_ADDRESS_SANITIZER
// Declared here because GCC installs the runtime without the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace reliability {

#ifdef PELNARO_ADDRESS_SANITIZER
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace reliability

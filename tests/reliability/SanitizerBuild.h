#pragma once

namespace reliability {

// AddressSanitizer reserves terabytes of address space for its shadow memory and ends the
// program instead of throwing std::bad_alloc, so address-space limits cannot be tested under it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

} // namespace reliability

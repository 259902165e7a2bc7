#pragma once

#include "ByteBuffer.h"

#include <string>
#include <string_view>

namespace imports {

// The bytes of zstd-compressed data, unpacked in memory within the bounds of UnpackLimits.h.
// Raises ImportError, naming the entry `what`, for data that is broken or unpacks too far.
ByteBuffer unpackZstd(std::string_view packed, std::string_view what);

} // namespace imports

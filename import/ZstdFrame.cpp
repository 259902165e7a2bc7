#include "ZstdFrame.h"

#include "ImportError.h"
#include "UnpackLimits.h"

#include <algorithm>
#include <memory>
#include <zstd.h>

namespace imports {

namespace {

constexpr std::size_t kFirstPiece = 1 << 20;

struct FreeContext {
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
};

} // namespace

ByteBuffer unpackZstd(std::string_view packed, std::string_view what) {
    const std::string name = "「" + std::string(what) + "」";
    std::unique_ptr<ZSTD_DCtx, FreeContext> context(ZSTD_createDCtx());
    if (!context)
        throw ImportError("メモリが足りません");
    const unsigned long long claimed = ZSTD_getFrameContentSize(packed.data(), packed.size());
    // The size the frame claims sizes the buffer once, within the bounds; the unpacking does not
    // trust it.
    const bool believable = claimed != ZSTD_CONTENTSIZE_UNKNOWN &&
                            claimed != ZSTD_CONTENTSIZE_ERROR &&
                            unpackedWithinBounds(claimed, packed.size());
    ByteBuffer out(believable ? claimed + 1 : kFirstPiece);
    ZSTD_inBuffer input{packed.data(), packed.size(), 0};
    for (;;) {
        char* room = out.room(out.roomLeft() > 0 ? 1 : out.size());
        ZSTD_outBuffer output{room, out.roomLeft(), 0};
        const std::size_t result = ZSTD_decompressStream(context.get(), &output, &input);
        if (ZSTD_isError(result) != 0)
            throw ImportError(name + "が壊れています（zstd として読めません）");
        out.added(output.pos);
        if (!unpackedWithinBounds(out.size(), packed.size()))
            throw ImportError(name +
                              "が大きすぎます（展開すると大きくなりすぎるデータは読みません）");
        if (result == 0 && input.pos == input.size)
            break;
        if (input.pos == input.size && output.pos < output.size)
            throw ImportError(name + "が途中で切れています");
    }
    return out;
}

} // namespace imports

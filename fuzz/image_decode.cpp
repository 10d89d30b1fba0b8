// Picture bytes from a theme are untrusted: decoding any input must end in a picture or a
// failure, never a crash, a hang or an allocation beyond the size limit.
#include "engine/base/Log.h"
#include "engine/platform/Image.h"
#include "engine/platform/RowStream.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    // The size claimed by the header, read before any decoding (the decode workers' budget).
    int claimedWidth = 0, claimedHeight = 0;
    const bool claimed = eng::Image::peekSize(data, size, claimedWidth, claimedHeight);
    eng::Image image;
    if (image.initWithImageData(data, size)) {
        // A decoded picture is whole: its buffer matches its size.
        if (image.getDataLen() != std::size_t(image.getWidth()) * std::size_t(image.getHeight()) * 4)
            __builtin_trap();
        if (claimed && image.getFileType() == eng::Image::Format::PNG &&
            (claimedWidth != image.getWidth() || claimedHeight != image.getHeight()))
            __builtin_trap();
    }
    // As a decode worker decodes it, publishing rows to a reader: the same outcome, and the
    // rows handed over are the picture's.
    eng::RowStream stream;
    eng::Image::Decoded decoded;
    const bool streamed = eng::Image::decodePicture(data, size, decoded, &stream);
    stream.end(streamed);
    std::size_t rowsHanded = 0;
    const bool readWell = stream.read([&](const uint8_t*, int, int, int rowCount) { rowsHanded += rowCount; });
    if (streamed != readWell) __builtin_trap();
    if (streamed && (rowsHanded != std::size_t(decoded.height) || decoded.pixels != image.pixels()))
        __builtin_trap();
    return 0;
}

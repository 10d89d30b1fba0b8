#include "engine/platform/TiffImage.h"

#include "engine/base/Log.h"
#include "engine/platform/Image.h"

#include <tiffio.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace eng {

namespace {

constexpr const char* kTag = "TiffImage";

// The read position over borrowed bytes. The callbacks keep offset at or below size, which makes
// the subtraction in readProc safe from wrapping.
struct MemorySource {
    const uint8_t* data;
    toff_t size;
    toff_t offset;
};

// Gives a short count at the end of the data: with size 100 and offset 90, a request for 20 bytes
// copies 10, and the next request gets 0.
tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t length) {
    auto* source = static_cast<MemorySource*>(handle);
    if (length <= 0 || source->offset >= source->size) return 0;
    toff_t count = std::min<toff_t>(static_cast<toff_t>(length), source->size - source->offset);
    std::memcpy(buffer, source->data + source->offset, static_cast<std::size_t>(count));
    source->offset += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    auto* source = static_cast<MemorySource*>(handle);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = source->offset;
    else if (whence == SEEK_END)
        base = source->size;
    else if (whence != SEEK_SET)
        return static_cast<toff_t>(-1);
    // toff_t is unsigned: a negative relative offset arrives as a wrapped value.
    toff_t target = base + offset;
    // With size 100, SEEK_END and -8, the unsigned sum wraps round to 92 and passes, while a
    // target before the start wraps to a huge value and is refused here. Seeking to size itself is
    // allowed.
    if (target > source->size) return static_cast<toff_t>(-1);
    source->offset = target;
    return target;
}

int closeProc(thandle_t) {
    return 0;
}
toff_t sizeProc(thandle_t handle) {
    return static_cast<MemorySource*>(handle)->size;
}
int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}
void unmapProc(thandle_t, void*, toff_t) {}

int errorHandler(TIFF*, void* silent, const char* module, const char* format, va_list args) {
    if (silent) return 1;
    char message[512];
    std::vsnprintf(message, sizeof message, format, args);
    ENG_LOG_ERROR(kTag, "%s: %s", module ? module : "tiff", message);
    return 1;
}

int warningHandler(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// The TIFF in source, or nullptr (logged unless silent).
TIFF* openTiff(MemorySource& source, bool silent) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(Image::kMaxDecodedBytes));
    // Any non-null user data marks the handler silent.
    TIFFOpenOptionsSetErrorHandlerExtR(options, errorHandler, silent ? &source : nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, warningHandler, nullptr);
    // "m": never memory-map; the reader only sees the bytes through readProc.
    TIFF* tiff = TIFFClientOpenExt("embedded", "rm", &source, readProc, writeProc, seekProc, closeProc,
                                   sizeProc, mapProc, unmapProc, options);
    TIFFOpenOptionsFree(options);
    return tiff;
}

// How many bytes one stored byte can decode to at most, by compression scheme. Fax codings
// spend at least a bit on a row whatever its width: they are bounded by rows instead (0 here).
// Schemes not listed get the loosest bound of those that are.
constexpr uint64_t kLzwExpansion = 4096 * 8 / 9;  // a 9-bit code for a 4096-byte string
constexpr uint64_t kDeflateExpansion = 1032;
constexpr uint64_t kPackBitsExpansion = 64;      // a 2-byte run of 128 bytes
constexpr uint64_t kJpegExpansion = 8 * 64 * 4;  // 8 blocks a byte, as for JPEG files
constexpr uint64_t kFaxRowsPerByte = 8;
constexpr uint64_t kStoredSlackBytes = 4096;

uint64_t expansionOf(uint16_t compression) {
    switch (compression) {
        case COMPRESSION_NONE:
            return 1;
        case COMPRESSION_PACKBITS:
            return kPackBitsExpansion;
        case COMPRESSION_ADOBE_DEFLATE:
        case COMPRESSION_DEFLATE:
            return kDeflateExpansion;
        case COMPRESSION_JPEG:
        case COMPRESSION_OJPEG:
            return kJpegExpansion;
        case COMPRESSION_CCITTRLE:
        case COMPRESSION_CCITTRLEW:
        case COMPRESSION_CCITTFAX3:
        case COMPRESSION_CCITTFAX4:
            return 0;
        default:
            return kLzwExpansion;
    }
}

// Whether the stored strips (or tiles) can hold a picture of this height at all: a header may
// claim any size, and the raster is allocated before a single strip is read.
bool storageHolds(TIFF* tiff, std::size_t dataSize, uint32_t height) {
    uint64_t stored = 0;
    const uint32_t striles = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (uint32_t i = 0; i < striles && stored < dataSize; ++i) stored += TIFFGetStrileByteCount(tiff, i);
    // Claimed byte counts beyond the data are not there to decode.
    stored = std::min<uint64_t>(stored, dataSize) + kStoredSlackBytes;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    const uint64_t expansion = expansionOf(compression);
    if (expansion == 0) return height <= stored * kFaxRowsPerByte;
    const uint64_t needed = TIFFScanlineSize64(tiff) * height;
    return needed != 0 && needed / expansion <= stored;
}

}  // namespace

bool TiffImage::isTiff(const uint8_t* data, std::size_t size) {
    if (!data || size < 4) return false;
    // The magic number 42 in the byte order the first two letters announce. BigTIFF carries 43 and
    // is refused.
    return (data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
           (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42);
}

bool TiffImage::peekSize(const uint8_t* data, std::size_t size, int& width, int& height) {
    width = height = 0;
    if (!isTiff(data, size)) return false;
    MemorySource source{data, static_cast<toff_t>(size), 0};
    TIFF* tiff = openTiff(source, true);
    if (!tiff) return false;
    uint32_t w = 0, h = 0;
    const bool sized =
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &h);
    TIFFClose(tiff);
    if (!sized || w == 0 || h == 0 || w > uint32_t(Image::kMaxSide) || h > uint32_t(Image::kMaxSide))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool TiffImage::decode(const uint8_t* data, std::size_t size, Image& image) {
    if (!isTiff(data, size)) {
        ENG_LOG_ERROR(kTag, "not a TIFF picture");
        return false;
    }
    MemorySource source{data, static_cast<toff_t>(size), 0};
    TIFF* tiff = openTiff(source, false);
    if (!tiff) {
        ENG_LOG_ERROR(kTag, "cannot read the TIFF header");
        return false;
    }

    bool ok = false;
    uint32_t width = 0, height = 0;
    char reason[1024] = "";
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height)) {
        ENG_LOG_ERROR(kTag, "TIFF without a picture size");
    } else if (!Image::checkSize(width, height, "TIFF picture")) {
        // checkSize logged why
    } else if (!TIFFRGBAImageOK(tiff, reason)) {
        ENG_LOG_ERROR(kTag, "unsupported TIFF picture: %s", reason);
    } else if (!storageHolds(tiff, size, height)) {
        ENG_LOG_ERROR(kTag, "TIFF data too short for %ux%u pixels (%zu bytes)", unsigned(width),
                      unsigned(height), size);
    } else {
        const std::size_t pixelCount = static_cast<std::size_t>(width) * height;
        Image::Decoded decoded;
        decoded.pixels.resize(pixelCount * 4);
        // libtiff fills packed 32-bit pixels, red in the low byte: on a little-endian machine
        // that is RGBA in memory already. The RGBA interface premultiplies unassociated alpha
        // and gives opaque alpha without it.
        auto* raster = reinterpret_cast<uint32_t*>(decoded.pixels.data());
        if (!TIFFReadRGBAImageOriented(tiff, width, height, raster, ORIENTATION_TOPLEFT, 1)) {
            ENG_LOG_ERROR(kTag, "cannot decode the TIFF pixels");
        } else {
            if constexpr (std::endian::native != std::endian::little) {
                for (std::size_t i = 0; i < pixelCount; ++i) {
                    const uint32_t pixel = raster[i];
                    uint8_t* rgba = decoded.pixels.data() + i * 4;
                    rgba[0] = static_cast<uint8_t>(TIFFGetR(pixel));
                    rgba[1] = static_cast<uint8_t>(TIFFGetG(pixel));
                    rgba[2] = static_cast<uint8_t>(TIFFGetB(pixel));
                    rgba[3] = static_cast<uint8_t>(TIFFGetA(pixel));
                }
            }
            for (std::size_t i = 3; i < decoded.pixels.size() && !decoded.hasAlpha; i += 4)
                decoded.hasAlpha = decoded.pixels[i] != 255;
            decoded.premultiplied = decoded.hasAlpha;
            decoded.width = static_cast<int>(width);
            decoded.height = static_cast<int>(height);
            decoded.format = Image::Format::TIFF;
            ok = image.initWithDecoded(std::move(decoded));
        }
    }
    TIFFClose(tiff);
    return ok;
}

void TiffImage::registerDecoder() {
    Image::registerDecoder(Image::Format::TIFF, &TiffImage::decode);
}

}  // namespace eng

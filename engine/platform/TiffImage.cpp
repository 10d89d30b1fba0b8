/*
 * Decodes a TIFF held in memory by letting libtiff pull its bytes through callbacks over a
 * MemorySource on decode's stack. decode checks the signature, opens a handle, and tests the size
 * and the pixel layout before it allocates the raster. It then has libtiff render the whole
 * picture into packed pixels and unpacks those into RGBA bytes for the Image. The handle keeps a
 * pointer to the source, so it must be closed before decode returns.
 */
#include "engine/platform/TiffImage.h"

#include "engine/base/Log.h"
#include "engine/platform/Image.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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

// The non-zero result tells libtiff the message is dealt with, so its global handler is not called
// as well.
int errorHandler(TIFF*, void*, const char* module, const char* format, va_list args) {
    char message[512];
    std::vsnprintf(message, sizeof message, format, args);
    ENG_LOG_ERROR(kTag, "%s: %s", module ? module : "tiff", message);
    return 1;
}

int warningHandler(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

}  // namespace

bool TiffImage::isTiff(const uint8_t* data, std::size_t size) {
    if (!data || size < 4) return false;
    // The magic number 42 in the byte order the first two letters announce. BigTIFF carries 43 and
    // is refused.
    return (data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
           (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42);
}

bool TiffImage::decode(const uint8_t* data, std::size_t size, Image& image) {
    if (!isTiff(data, size)) {
        ENG_LOG_ERROR(kTag, "not a TIFF picture");
        return false;
    }
    MemorySource source{data, static_cast<toff_t>(size), 0};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) return false;
    // Caps each single allocation libtiff makes, so a damaged header cannot demand an enormous
    // buffer.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(Image::kMaxDecodedBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, errorHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, warningHandler, nullptr);
    // "m": never memory-map; the reader only sees the bytes through readProc.
    TIFF* tiff = TIFFClientOpenExt("embedded", "rm", &source, readProc, writeProc, seekProc, closeProc,
                                   sizeProc, mapProc, unmapProc, options);
    // libtiff copies what it needs while opening, so the options are released whether or not that
    // worked.
    TIFFOpenOptionsFree(options);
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
    } else {
        // Widened before multiplying, so the product is not computed in 32 bits.
        std::size_t pixelCount = static_cast<std::size_t>(width) * height;
        // One packed 32-bit pixel per element. The final 1 in the read below stops at the first
        // error, so a damaged picture fails rather than coming out partly filled.
        std::vector<uint32_t> raster(pixelCount);
        // The RGBA interface premultiplies unassociated alpha and gives opaque alpha without it.
        if (!TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 1)) {
            ENG_LOG_ERROR(kTag, "cannot decode the TIFF pixels");
        } else {
            std::vector<uint8_t> rgba(pixelCount * 4);
            for (std::size_t i = 0; i < pixelCount; ++i) {
                // The macros take red from the lowest byte and alpha from the highest: 0x80FF0010
                // gives R 10, G 00, B FF, A 80 in hex, whatever the byte order of the machine.
                uint32_t pixel = raster[i];
                rgba[i * 4 + 0] = static_cast<uint8_t>(TIFFGetR(pixel));
                rgba[i * 4 + 1] = static_cast<uint8_t>(TIFFGetG(pixel));
                rgba[i * 4 + 2] = static_cast<uint8_t>(TIFFGetB(pixel));
                rgba[i * 4 + 3] = static_cast<uint8_t>(TIFFGetA(pixel));
            }
            ok = image.initWithRawData(rgba.data(), rgba.size(), static_cast<int>(width),
                                       static_cast<int>(height), true);
        }
    }
    // Failures after opening fall through to here instead of returning early, so the handle is
    // closed on each path.
    TIFFClose(tiff);
    return ok;
}

void TiffImage::registerDecoder() {
    Image::registerDecoder(Image::Format::TIFF, &TiffImage::decode);
}

}  // namespace eng

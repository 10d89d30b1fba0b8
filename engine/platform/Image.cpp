#include "engine/platform/Image.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PngSettings.h"
#include "engine/platform/RowStream.h"

// clang-format off
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace eng {

namespace {

constexpr const char* kTag = "Image";
constexpr int kJpegQuality = 90;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, IHDR length + type, then width and height as big-endian 32-bit numbers.
constexpr std::size_t kPngHeaderBytes = 24;
constexpr std::size_t kMessageSize = 256;
// A header may claim any size its format allows; what the data that follows can expand to is
// bounded. Deflate turns one byte into at most 1032, and every JPEG block costs at least one
// bit of Huffman code (arithmetic coding is let go a little further). Pixel memory is only
// reserved for a picture the file is long enough to hold, so a short file with a large claim
// is refused before anything is allocated.
constexpr std::size_t kMaxDeflateRatio = 1032;
constexpr std::size_t kMaxJpegBlocksPerByte = 8;
constexpr std::size_t kMaxJpegArithmeticBlocksPerByte = 128;
constexpr std::size_t kDataSlackBytes = 4096;
// libpng reserves an ancillary chunk's claimed length (text, colour profile) before reading it;
// no chunk a picture needs is anywhere near this.
constexpr png_alloc_size_t kMaxPngChunkBytes = png_alloc_size_t{8} << 20;
// png_set_keep_unknown_chunks's count for "every chunk but IHDR, PLTE, tRNS, IDAT and IEND".
constexpr int kAllAncillaryChunks = -1;
static_assert(kMessageSize >= JMSG_LENGTH_MAX, "libjpeg formats messages into these buffers");

// Whether dataSize bytes can hold `claimed` units at no more than `perByte` units a byte. In 64
// bits: with a 32-bit size_t the product wraps for files of a few megabytes.
bool dataCanHold(std::uint64_t claimed, std::size_t dataSize, std::uint64_t perByte) {
    return claimed <= (std::uint64_t{dataSize} + kDataSlackBytes) * perByte;
}

// Null until registerDecoder sets it. It is a plain pointer without a lock, so set it before other
// threads decode.
Image::Decoder g_tiffDecoder = nullptr;

// Each byte is widened to unsigned before the shift, so a first byte of 0x80 or more does not land
// in the sign bit of an int. Bytes 00 00 04 00 give 1024.
uint32_t readBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The decoders below call libpng/libjpeg, which report errors by longjmp. Only plain data
// lives in their frames: a longjmp would skip destructors. The pixel buffer is owned by the
// caller's frame and sized through a plain callback that returns before any jump can happen.
using AllocatePixels = uint8_t* (*)(void* owner, std::size_t bytes);

// What keeps a picture of this size from being decoded: the one rule for checkSize, which
// logs it, and for the header peek, which does not.
enum class SizeFault { None, Empty, Side, Bytes };

// Sides are tested before the product, which then fits in 64 bits. Taking long long lets a 32-bit
// header value such as 0xFFFFFFFF arrive as a large positive number and fail as Side, not turn
// negative.
SizeFault sizeFault(long long width, long long height) {
    if (width <= 0 || height <= 0) return SizeFault::Empty;
    if (width > Image::kMaxSide || height > Image::kMaxSide) return SizeFault::Side;
    if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4 >
        Image::kMaxDecodedBytes)
        return SizeFault::Bytes;
    return SizeFault::None;
}

// Zero filling makes rows that are not decoded yet read as zero. The returned pointer holds until
// the vector is resized.
uint8_t* allocateInVector(void* owner, std::size_t bytes) {
    auto* pixels = static_cast<std::vector<uint8_t>*>(owner);
    pixels->assign(bytes, 0);
    return pixels->data();
}

struct DecodeResult {
    uint32_t width;
    uint32_t height;
    bool hadAlpha;
    // Set when the picture was refused for its size and the reason already logged, so the caller
    // does not log a second, empty message.
    bool sizeRefused;
    char message[kMessageSize];
};

// --- PNG reading -------------------------------------------------------------------------

struct PngSource {
    const uint8_t* data;
    std::size_t size;
    // Bytes handed to libpng so far; it does not exceed size.
    std::size_t offset;
    DecodeResult* result;
};

// libpng requires that an error handler does not return. The text is copied into the result before
// the jump, cut to the buffer if it is longer.
void pngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->result->message, sizeof source->result->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings do not stop the decoding or writing, so they are dropped.
void pngWarning(png_structp, png_const_charp) {}

// Comparing with the bytes that remain avoids a sum that could overflow, and offset <= size keeps
// the subtraction from wrapping. png_error does not return, so memcpy runs only when enough data
// is there.
void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset) png_error(png, "truncated PNG data");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

bool decodePngRaw(PngSource* source, AllocatePixels allocate, void* owner, RowStream* stream) {
    DecodeResult* result = source->result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, source, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        std::free(rows);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, source, pngRead);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    // Only the header, palette, transparency and pixels are used: every other chunk (text,
    // colour profiles, suggested palettes, ...) is skipped unread, so none is inflated or kept
    // however many a file holds.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, kAllAncillaryChunks);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!Image::checkSize(width, height, "PNG")) {
        result->sizeRefused = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Filtered rows as stored (before our transforms); interlacing only adds to this.
    const std::size_t storedRowBytes =
        (std::size_t{width} * png_get_channels(png, info) * static_cast<std::size_t>(bitDepth) + 7) / 8 + 1;
    if (!dataCanHold(std::uint64_t{storedRowBytes} * height, source->size, kMaxDeflateRatio)) {
        ENG_LOG_ERROR(kTag, "PNG data too short for %ux%u pixels (%zu bytes)", unsigned(width),
                      unsigned(height), source->size);
        result->sizeRefused = true;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    result->hadAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || hasTrns;

    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTrns) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!result->hadAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4) png_error(png, "unexpected PNG row layout");

    uint8_t* pixels = allocate(owner, std::size_t{width} * height * 4);
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (!rows) png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + std::size_t{y} * width * 4;
    if (stream) stream->begin(pixels, int(width), int(height), result->hadAlpha);
    if (stream && passes == 1) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, rows[y], nullptr);
            stream->publish(int(y) + 1);
        }
    } else {
        // Interlaced rows are final only after the last pass.
        png_read_image(png, rows);
        if (stream) stream->publish(int(height));
    }
    png_read_end(png, nullptr);

    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    result->width = width;
    result->height = height;
    return true;
}

// --- JPEG reading ------------------------------------------------------------------------

struct JpegError {
    // Must stay the first member: libjpeg keeps a pointer to it, and jpegErrorExit casts that
    // pointer back to the whole JpegError.
    jpeg_error_mgr manager;
    jmp_buf jump;
    DecodeResult* result;
};

// Replaces libjpeg's own handler, which would end the process. The message is formatted before the
// jump, while info is still intact.
void jpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->result->message);
    longjmp(error->jump, 1);
}

// A truncated file is a failure: the library would otherwise pad it with grey and succeed.
void jpegEmitMessage(j_common_ptr info, int level) {
    // Negative levels are warnings. Only the early end of data becomes an error; other warnings
    // and trace messages are ignored and decoding continues.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) jpegErrorExit(info);
}

// Called as the decoder reads its input: a progressive picture is read scan by scan, each one a
// pass over all of its coefficients, and a file may repeat scans without end.
void jpegProgress(j_common_ptr info) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (!info->is_decompressor || decompress->input_scan_number <= Image::kMaxJpegScans) return;
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::snprintf(error->result->message, sizeof error->result->message, "more than %d scans",
                  Image::kMaxJpegScans);
    longjmp(error->jump, 1);
}

bool decodeJpegRaw(const uint8_t* data, std::size_t size, DecodeResult* result, AllocatePixels allocate,
                   void* owner, RowStream* stream) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegEmitMessage;
    error.result = result;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Progressive pictures keep every coefficient in memory; the library fails cleanly beyond this.
    info.mem->max_memory_to_use = static_cast<long>(Image::kMaxDecodedBytes);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegProgress;
    info.progress = &progress;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (!Image::checkSize(info.image_width, info.image_height, "JPEG")) {
        result->sizeRefused = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    std::size_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += std::size_t{info.comp_info[c].width_in_blocks} * info.comp_info[c].height_in_blocks;
    const std::size_t blocksPerByte =
        info.arith_code ? kMaxJpegArithmeticBlocksPerByte : kMaxJpegBlocksPerByte;
    if (!dataCanHold(blocks, size, blocksPerByte)) {
        ENG_LOG_ERROR(kTag, "JPEG data too short for %ux%u pixels (%zu bytes)", unsigned(info.image_width),
                      unsigned(info.image_height), size);
        result->sizeRefused = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    if (info.output_components != 4) ERREXIT(&info, JERR_BAD_J_COLORSPACE);

    const std::size_t stride = std::size_t{info.output_width} * 4;
    uint8_t* pixels = allocate(owner, stride * info.output_height);
    if (stream) stream->begin(pixels, int(info.output_width), int(info.output_height), false);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
        // CMYK rows are final after the pass below.
        if (stream && !cmyk) stream->publish(int(info.output_scanline));
    }
    if (cmyk) {
        // Adobe writes inverted CMYK: each stored value is already 255 - ink.
        const std::size_t count = std::size_t{info.output_width} * info.output_height;
        for (std::size_t i = 0; i < count; ++i) {
            uint8_t* p = pixels + i * 4;
            const unsigned k = p[3];
            p[0] = static_cast<uint8_t>(p[0] * k / 255);
            p[1] = static_cast<uint8_t>(p[1] * k / 255);
            p[2] = static_cast<uint8_t>(p[2] * k / 255);
            p[3] = 255;
        }
        if (stream) stream->publish(int(info.output_height));
    }
    jpeg_finish_decompress(&info);
    result->width = info.output_width;
    result->height = info.output_height;
    jpeg_destroy_decompress(&info);
    return true;
}

// --- Writing -----------------------------------------------------------------------------

// zlib's level for pictures written without one: libpng's own settings.
constexpr int kLibpngDefaults = -1;
static_assert(kPngFilterNone == PNG_FILTER_NONE && kPngFilterSub == PNG_FILTER_SUB &&
              kPngAllFilters == PNG_ALL_FILTERS);

// RGBA rows written as a PNG of channels (3: RGB, 4: RGBA); for RGB libpng leaves each pixel's
// fourth byte out as it goes. level: see PngSettings.h.
bool writePngRaw(FILE* file, const uint8_t* const* rows, int width, int height, int channels, int level,
                 char* message, std::size_t messageSize) {
    struct Sink {
        char* message;
        std::size_t size;
    } sink{message, messageSize};
    png_structp png = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, &sink,
        [](png_structp p, png_const_charp text) {
            auto* s = static_cast<Sink*>(png_get_error_ptr(p));
            std::snprintf(s->message, s->size, "%s", text);
            png_longjmp(p, 1);
        },
        pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (level != kLibpngDefaults) {
        png_set_compression_level(png, std::clamp(level, kMinPngLevel, kMaxPngLevel));
        png_set_filter(png, PNG_FILTER_TYPE_BASE, pngFiltersForLevel(level));
    }
    png_write_info(png, info);
    if (channels == 3) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The message buffer must hold kMessageSize bytes, as all of them are copied on failure. The file
// is written but not closed.
bool writeJpegRaw(FILE* file, const uint8_t* rgba, int width, int height, char* message) {
    jpeg_compress_struct info;
    JpegError error;
    // Serves only as the place where jpegErrorExit puts its message.
    DecodeResult result{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.result = &result;
    if (setjmp(error.jump)) {
        std::memcpy(message, result.message, kMessageSize);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    // The defaults depend on the input colour space, so that is set first. They also reset the
    // quality, which therefore follows. TRUE there keeps the quantisation values within the
    // baseline range.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = std::size_t(width) * 4;
    while (info.next_scanline < info.image_height) {
        // The library only reads the row, although its type is not const. Each pixel's fourth byte
        // is skipped, so alpha does not reach the file.
        JSAMPROW row = const_cast<JSAMPROW>(rgba + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// The reverse of premultiplyAlpha, rounded to nearest: 64 at alpha 128 gives (16320 + 64) / 128 =
// 128. A colour above its alpha would pass 255 and is clamped. Precision lost at low alpha does
// not come back.
std::vector<uint8_t> unpremultiplied(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(rgba);
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        const unsigned a = out[i + 3];
        if (a == 255) continue;
        // Nothing can be recovered at zero alpha, and the division below would be by zero.
        if (a == 0) {
            out[i] = out[i + 1] = out[i + 2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            out[i + c] = static_cast<uint8_t>(std::min(255u, (out[i + c] * 255u + a / 2) / a));
    }
    return out;
}

// RGBA rows from the top written as PNG (with channels 3 the alpha is left out) or JPEG.
bool writePicture(FILE* file, Image::Format format, const uint8_t* rgba, int width, int height, int channels,
                  int pngLevel, char* message) {
    if (format == Image::Format::JPEG) return writeJpegRaw(file, rgba, width, height, message);
    std::vector<const uint8_t*> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = rgba + std::size_t(y) * width * 4;
    return writePngRaw(file, rows.data(), width, height, channels, pngLevel, message, kMessageSize);
}

// Writes through write(file, message) to a temporary name beside path, renamed to path when
// the whole file is written.
template <typename Write>
bool saveAtomically(const std::string& path, Write write) {
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        ENG_LOG_ERROR(kTag, "cannot create %s", temporary.c_str());
        return false;
    }
    // mkstemp makes the file private; a saved picture is as readable as any other file we write.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    char message[kMessageSize] = "";
    bool ok = write(file, message);
    if (std::fflush(file) != 0) ok = false;
    if (std::fclose(file) != 0) ok = false;
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ENG_LOG_ERROR(kTag, "cannot rename %s to %s", temporary.c_str(), path.c_str());
        ok = false;
    } else if (!ok) {
        ENG_LOG_ERROR(kTag, "cannot write %s: %s", path.c_str(), message[0] ? message : "write error");
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

bool knownSaveFormat(const std::string& path, Image::Format& format) {
    format = Image::formatForFilename(path);
    if (format == Image::Format::PNG || format == Image::Format::JPEG) return true;
    ENG_LOG_ERROR(kTag, "cannot save %s: the extension names no known picture format", path.c_str());
    return false;
}

bool decodePngData(const uint8_t* data, std::size_t size, Image::Decoded& decoded, RowStream* stream) {
    // The header is checked before libpng allocates anything for the picture.
    if (size < kPngHeaderBytes || std::memcmp(data + 12, "IHDR", 4) != 0) {
        ENG_LOG_ERROR(kTag, "PNG data too short or without a header");
        return false;
    }
    if (!Image::checkSize(readBigEndian32(data + 16), readBigEndian32(data + 20), "PNG")) return false;
    // libpng reserves a chunk's claimed length before reading it; a chunk that claims more
    // than the data holds is refused here, so the claim never becomes an allocation.
    for (std::size_t offset = sizeof(kPngSignature); offset + 8 <= size;) {
        const std::size_t length = readBigEndian32(data + offset);
        // After the 8 bytes of length and type, the chunk needs its data and a 4-byte checksum.
        // Subtracting in this order cannot wrap, since the loop guarantees offset + 8 <= size.
        // With 100 bytes and offset 33, 59 remain and a length up to 55 passes.
        if (length > size - offset - 8 || size - offset - 8 - length < 4) {
            ENG_LOG_ERROR(kTag, "PNG decoding failed: a chunk claims %zu bytes beyond the end of the data",
                          length);
            return false;
        }
        // Bytes after the end chunk are not examined.
        if (std::memcmp(data + offset + 4, "IEND", 4) == 0) break;
        // Length, type and checksum make 12 bytes; the 13-byte header chunk at 8 leads to the next
        // one at 33.
        offset += 12 + length;
    }
    DecodeResult result{};
    PngSource source{data, size, 0, &result};
    std::vector<uint8_t> ownPixels;
    // With a stream the pixels are decoded into its storage, so its reader can use finished rows
    // before this function returns.
    std::vector<uint8_t>& pixels = stream ? stream->storage() : ownPixels;
    if (!decodePngRaw(&source, allocateInVector, &pixels, stream)) {
        if (!result.sizeRefused) ENG_LOG_ERROR(kTag, "PNG decoding failed: %s", result.message);
        return false;
    }
    // Moving the vector keeps its buffer at the same address, so the pointer given to the stream
    // stays valid as long as decoded.pixels keeps that buffer.
    decoded.pixels = std::move(pixels);
    decoded.width = static_cast<int>(result.width);
    decoded.height = static_cast<int>(result.height);
    decoded.hasAlpha = result.hadAlpha;
    // A stream premultiplies band by band, in the decoder or in its reader.
    if (decoded.hasAlpha && !stream)
        Image::premultiplyAlpha(decoded.pixels.data(), decoded.pixels.size() / 4);
    decoded.premultiplied = decoded.hasAlpha;
    return true;
}

// Follows decodePngData but leaves the size tests to the raw decoder. JPEG has no alpha, so both
// flags are false and no multiplication is needed.
bool decodeJpegData(const uint8_t* data, std::size_t size, Image::Decoded& decoded, RowStream* stream) {
    DecodeResult result{};
    std::vector<uint8_t> ownPixels;
    std::vector<uint8_t>& pixels = stream ? stream->storage() : ownPixels;
    if (!decodeJpegRaw(data, size, &result, allocateInVector, &pixels, stream)) {
        if (!result.sizeRefused) ENG_LOG_ERROR(kTag, "JPEG decoding failed: %s", result.message);
        return false;
    }
    decoded.pixels = std::move(pixels);
    decoded.width = static_cast<int>(result.width);
    decoded.height = static_cast<int>(result.height);
    decoded.hasAlpha = false;
    decoded.premultiplied = false;
    return true;
}

}  // namespace

// PNG and JPEG are built in, so a decoder for any format but TIFF is ignored.
void Image::registerDecoder(Format format, Decoder decoder) {
    if (format == Format::TIFF) g_tiffDecoder = decoder;
}

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

bool Image::checkSize(long long width, long long height, const char* what) {
    switch (sizeFault(width, height)) {
        case SizeFault::None:
            return true;
        case SizeFault::Empty:
            ENG_LOG_ERROR(kTag, "%s picture has an empty size %lldx%lld", what, width, height);
            return false;
        case SizeFault::Side:
            ENG_LOG_ERROR(kTag, "%s picture of %lldx%lld refused: a side is over %d pixels", what, width,
                          height, kMaxSide);
            return false;
        case SizeFault::Bytes:
            ENG_LOG_ERROR(kTag, "%s picture of %lldx%lld refused: decoded size over %zu MiB", what, width,
                          height, kMaxDecodedBytes >> 20);
            return false;
    }
    return false;
}

// Looks at content only, and tests the size before each comparison, so very short data gives
// Unknown. TIFF is accepted in both byte orders, with 42 as its second number.
Image::Format Image::detectFormat(const uint8_t* data, std::size_t size) {
    if (!data) return Format::Unknown;
    if (size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0)
        return Format::PNG;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::JPEG;
    if (size >= 4 && ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
                      (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42)))
        return Format::TIFF;
    return Format::Unknown;
}

// A dot before the last slash belongs to a directory: "dir.v2/picture" has no extension. Only
// formats saveToFile can write are returned, so a TIFF name gives Unknown.
Image::Format Image::formatForFilename(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return Format::Unknown;
    std::string extension(path.substr(dot + 1));
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png") return Format::PNG;
    if (extension == "jpg" || extension == "jpeg") return Format::JPEG;
    return Format::Unknown;
}

// Not to be applied twice: 200 at alpha 128 becomes 100, and a second pass would make it 50.
// Callers track this with the premultiplied flag.
void Image::premultiplyAlpha(uint8_t* rgba, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount; ++i) {
        uint8_t* p = rgba + i * 4;
        const unsigned a = p[3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            // Exact rounding of c * a / 255.
            const unsigned t = p[c] * a + 128;
            p[c] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
    }
}

// Hands the buffer over without copying and leaves the picture empty, with a size of 0x0. The
// alpha flags and file type keep their values.
std::vector<uint8_t> Image::takePixels() {
    width_ = height_ = 0;
    return std::exchange(pixels_, {});
}

bool Image::initWithImageFile(const std::string& path) {
    std::string contents;
    if (path.empty() || !FileUtils::getInstance().readFile(path, contents)) {
        ENG_LOG_ERROR(kTag, "cannot read picture %s", path.c_str());
        return false;
    }
    if (!initWithImageData(reinterpret_cast<const uint8_t*>(contents.data()), contents.size())) {
        ENG_LOG_ERROR(kTag, "cannot decode picture %s", path.c_str());
        return false;
    }
    return true;
}

// The old picture is cleared first, so a failed load leaves no stale pixels, though fileType_
// still tells what was detected. The registered TIFF decoder receives this object and fills it
// itself.
bool Image::initWithImageData(const uint8_t* data, std::size_t size) {
    pixels_.clear();
    width_ = height_ = 0;
    hasAlpha_ = premultiplied_ = false;
    fileType_ = detectFormat(data, size);
    switch (fileType_) {
        case Format::PNG:
        case Format::JPEG: {
            Decoded decoded;
            return decodePicture(data, size, decoded, nullptr) && initWithDecoded(std::move(decoded));
        }
        case Format::TIFF:
            if (g_tiffDecoder) return g_tiffDecoder(data, size, *this);
            ENG_LOG_ERROR(kTag, "TIFF pictures are not supported in this build");
            return false;
        default:
            ENG_LOG_ERROR(kTag, "unknown picture format (%zu bytes)", size);
            return false;
    }
}

// Takes over the buffer. When it rejects an empty picture, this object is left unchanged.
bool Image::initWithDecoded(Decoded&& decoded) {
    ENG_FAIL_COND_V(decoded.pixels.empty() || decoded.width <= 0 || decoded.height <= 0, false);
    pixels_ = std::move(decoded.pixels);
    width_ = decoded.width;
    height_ = decoded.height;
    hasAlpha_ = decoded.hasAlpha;
    premultiplied_ = decoded.premultiplied;
    fileType_ = decoded.format;
    return true;
}

// decoded is reset first and filled only after success, so it stays empty on failure. stream may
// be null, in which case the PNG path premultiplies the whole picture itself.
bool Image::decodePicture(const uint8_t* data, std::size_t size, Decoded& decoded, RowStream* stream) {
    decoded = Decoded{};
    const Format format = detectFormat(data, size);
    if (format == Format::PNG) {
        if (!decodePngData(data, size, decoded, stream)) return false;
    } else if (format == Format::JPEG) {
        if (!decodeJpegData(data, size, decoded, stream)) return false;
    } else {
        ENG_LOG_ERROR(kTag, "unknown picture format (%zu bytes)", size);
        return false;
    }
    decoded.format = format;
    return true;
}

bool Image::peekSize(const uint8_t* data, std::size_t size, int& width, int& height) {
    long long claimedWidth = 0, claimedHeight = 0;
    width = height = 0;
    if (!peekClaimedSize(data, size, claimedWidth, claimedHeight)) return false;
    // A PNG header may claim sides no int holds; a JPEG's are 16 bits.
    if (claimedWidth > kMaxSide || claimedHeight > kMaxSide) {
        if (detectFormat(data, size) == Format::PNG) return false;
    }
    width = static_cast<int>(claimedWidth);
    height = static_cast<int>(claimedHeight);
    return true;
}

bool Image::peekClaimedSize(const uint8_t* data, std::size_t size, long long& width, long long& height) {
    width = height = 0;
    const Format format = detectFormat(data, size);
    if (format == Format::PNG) {
        if (size < kPngHeaderBytes || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
        const uint32_t w = readBigEndian32(data + 16), h = readBigEndian32(data + 20);
        if (w == 0 || h == 0) return false;
        width = w;
        height = h;
        return true;
    }
    if (format != Format::JPEG) return false;
    // Marker segments after the start of image, up to the first start of frame, which holds the size.
    for (std::size_t offset = 2; offset + 4 <= size;) {
        if (data[offset] != 0xFF) return false;
        const uint8_t marker = data[offset + 1];
        if (marker == 0xFF) {
            ++offset;
            continue;
        }
        const std::size_t length = (std::size_t{data[offset + 2]} << 8) | data[offset + 3];
        // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) are not frames.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (length < 7 || offset + 9 > size) return false;
            height = (int{data[offset + 5]} << 8) | data[offset + 6];
            width = (int{data[offset + 7]} << 8) | data[offset + 8];
            return width > 0 && height > 0;
        }
        if (length < 2) return false;
        offset += 2 + length;
    }
    return false;
}

bool Image::peekFileSize(const std::string& path, int& width, int& height) {
    width = height = 0;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // A PNG header is 24 bytes; a JPEG frame header may sit behind large metadata segments.
    std::vector<uint8_t> head;
    std::size_t done = 0;
    bool found = false;
    // Most headers should fit the short first read. done carries over and resize keeps the bytes,
    // so the second round only reads on from where the first stopped.
    for (std::size_t want : {std::size_t{4096}, kPeekFileBytes}) {
        head.resize(want);
        while (done < want) {
            const ssize_t got = read(fd, head.data() + done, want - done);
            // A read interrupted by a signal is tried again; end of file or another error ends the
            // loop with what has arrived.
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
        }
        found = peekSize(head.data(), done, width, height);
        // Fewer bytes than wanted means there are no more to get, so a longer read would not help.
        if (found || done < want) break;
    }
    close(fd);
    return found && sizeFault(width, height) == SizeFault::None;
}

// Copies the pixels, so the caller keeps its buffer; bytes beyond width * height * 4 are ignored.
// Size and pixels are cleared first, so a refusal leaves an empty picture.
bool Image::initWithRawData(const uint8_t* rgba, std::size_t size, int width, int height,
                            bool premultiplied) {
    pixels_.clear();
    width_ = height_ = 0;
    if (!checkSize(width, height, "raw")) return false;
    const std::size_t needed = std::size_t(width) * std::size_t(height) * 4;
    ENG_FAIL_COND_V(!rgba || size < needed, false);
    pixels_.assign(rgba, rgba + needed);
    width_ = width;
    height_ = height;
    // Alpha is judged from the pixels: one value below 255 is enough. An opaque picture skips
    // multiplication and is marked not premultiplied, as the two forms are equal there.
    hasAlpha_ = false;
    for (std::size_t i = 3; i < needed; i += 4) {
        if (pixels_[i] != 255) {
            hasAlpha_ = true;
            break;
        }
    }
    if (!premultiplied && hasAlpha_) premultiplyAlpha(pixels_.data(), needed / 4);
    premultiplied_ = hasAlpha_;
    fileType_ = Format::RawData;
    return true;
}

bool Image::saveToFile(const std::string& path, bool toRGB) const {
    Format format = Format::Unknown;
    if (!knownSaveFormat(path, format)) return false;
    ENG_FAIL_COND_V(pixels_.empty() || width_ <= 0 || height_ <= 0, false);
    return saveAtomically(path, [&](FILE* file, char* message) {
        if (format != Format::PNG) {
            // Premultiplied colour is the picture over black, which is what an opaque format shows.
            return writePicture(file, format, pixels_.data(), width_, height_, 3, kLibpngDefaults, message);
        }
        const std::vector<uint8_t> straight =
            premultiplied_ ? unpremultiplied(pixels_) : std::vector<uint8_t>{};
        const std::vector<uint8_t>& source = premultiplied_ ? straight : pixels_;
        return writePicture(file, format, source.data(), width_, height_, toRGB ? 3 : 4, kLibpngDefaults,
                            message);
    });
}

bool Image::saveOpaque(const std::string& path, const uint8_t* rgba, int width, int height, int pngLevel) {
    Format format = Format::Unknown;
    if (!knownSaveFormat(path, format)) return false;
    ENG_FAIL_COND_V(rgba == nullptr || width <= 0 || height <= 0, false);
    return saveAtomically(path, [&](FILE* file, char* message) {
        return writePicture(file, format, rgba, width, height, 3, pngLevel, message);
    });
}

bool Image::encodeOpaque(Format format, const uint8_t* rgba, int width, int height,
                         std::vector<uint8_t>& bytes, int pngLevel) {
    bytes.clear();
    ENG_FAIL_COND_V(format != Format::PNG && format != Format::JPEG, false);
    ENG_FAIL_COND_V(rgba == nullptr || width <= 0 || height <= 0, false);
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* file = open_memstream(&buffer, &size);
    if (!file) return false;
    char message[kMessageSize] = "";
    bool ok = writePicture(file, format, rgba, width, height, 3, pngLevel, message);
    if (std::fclose(file) != 0) ok = false;
    if (ok) bytes.assign(buffer, buffer + size);
    std::free(buffer);
    if (!ok) ENG_LOG_ERROR(kTag, "cannot encode a picture: %s", message[0] ? message : "out of memory");
    return ok;
}

}  // namespace eng

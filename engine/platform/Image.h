#pragma once
// A decoded picture: RGBA8888 rows from the top, alpha premultiplied when the source had
// alpha. Decodes PNG and JPEG from a file or a memory buffer, and writes PNG or JPEG chosen
// by the file extension. Sizes are checked from the file header before any pixel memory is
// allocated, so a hostile header cannot make the decoder reserve gigabytes.
#include "engine/base/Ref.h"
#include "engine/base/SceneBudget.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class RowStream;

class Image : public Ref {
  public:
    enum class Format { Unknown, PNG, JPEG, TIFF, RawData };

    // Pictures beyond these are refused (with a log line) before decoding.
    static constexpr int kMaxSide = SceneBudget::kMaxPictureSide;
    static constexpr std::size_t kMaxDecodedBytes = SceneBudget::kMaxPictureBytes;
    // A progressive JPEG with more scans is refused as it is read.
    static constexpr int kMaxJpegScans = SceneBudget::kMaxJpegScans;

    // Decoders that live elsewhere (TIFF) plug in here; they fill the image through
    // initWithRawData and return its result.
    using Decoder = bool (*)(const uint8_t* data, std::size_t size, Image& image);
    static void registerDecoder(Format format, Decoder decoder);

    // Decoded pixels with no engine object around them: what a worker thread may make and hand
    // to the render thread, which adopts them into an Image.
    struct Decoded {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        bool hasAlpha = false;
        bool premultiplied = false;
        Format format = Format::Unknown;
    };

    Image() = default;
    static Image* create();

    // The path is used as it is (callers resolve names through FileUtils first).
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const uint8_t* data, std::size_t size);
    // RGBA8888 rows from the top, width × height, tightly packed.
    bool initWithRawData(const uint8_t* rgba, std::size_t size, int width, int height, bool premultiplied);
    // Takes over pixels decoded elsewhere (by decodePicture); false for an empty picture.
    bool initWithDecoded(Decoded&& decoded);

    // PNG or JPEG bytes to pixels exactly as initWithImageData makes them, touching no engine
    // object; other formats are refused. Failures are logged as initWithImageData logs them.
    // With a stream, the rows are decoded into its storage and published there as they are
    // final (see RowStream); the caller ends the stream.
    static bool decodePicture(const uint8_t* data, std::size_t size, Decoded& decoded, RowStream* stream);
    // The width and height a PNG or JPEG header claims, read without decoding; false when the
    // header is not one of those or is cut short.
    static bool peekSize(const uint8_t* data, std::size_t size, int& width, int& height);
    // The size the header claims, however large (for reports such as lint's); false only when
    // the header is not PNG or JPEG or is cut short.
    static bool peekClaimedSize(const uint8_t* data, std::size_t size, long long& width, long long& height);
    // The same for a file, reading at most its first kPeekFileBytes; false also when the
    // claimed size is one decoding would refuse.
    static constexpr std::size_t kPeekFileBytes = std::size_t{64} << 10;
    static bool peekFileSize(const std::string& path, int& width, int& height);

    // ".png" or ".jpg"/".jpeg" (any letter case) select the format; other names are refused.
    // Written to a temporary name in the same directory and renamed, so a reader never sees
    // half a file. PNG keeps alpha unless toRGB; JPEG never has alpha. libpng's own settings.
    bool saveToFile(const std::string& path, bool toRGB = false) const;
    // An opaque frame (RGBA rows from the top, premultiplied or opaque: the picture over black,
    // alpha left out) written as saveToFile writes, straight from the caller's pixels; PNG at
    // zlib's pngLevel (see PngSettings.h).
    static bool saveOpaque(const std::string& path, const uint8_t* rgba, int width, int height, int pngLevel);
    // The same as PNG or JPEG bytes in memory: what a preview sends without touching the disk.
    // False (with a log line) when it fails.
    static bool encodeOpaque(Format format, const uint8_t* rgba, int width, int height,
                             std::vector<uint8_t>& bytes, int pngLevel);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const uint8_t* getData() const { return pixels_.data(); }
    std::size_t getDataLen() const { return pixels_.size(); }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Moves the pixels out (the texture keeps them for reloading); the image is empty afterwards.
    std::vector<uint8_t> takePixels();
    bool hasAlpha() const { return hasAlpha_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    Format getFileType() const { return fileType_; }
    bool isEmpty() const { return pixels_.empty(); }

    static Format detectFormat(const uint8_t* data, std::size_t size);
    // Whether a picture of this size may be decoded; logs why not.
    static bool checkSize(long long width, long long height, const char* what);
    // The format a file name asks for by its extension (case-insensitive), or Unknown.
    static Format formatForFilename(std::string_view path);

    static void premultiplyAlpha(uint8_t* rgba, std::size_t pixelCount);

  private:
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    bool hasAlpha_ = false;
    bool premultiplied_ = false;
    Format fileType_ = Format::Unknown;
};

}  // namespace eng

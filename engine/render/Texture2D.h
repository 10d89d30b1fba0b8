#pragma once
// A texture of the device and what it takes to make it again after the context is lost: its
// file, its kept pixels, or a callback that redraws it (render textures, labels, decoded
// embedded data).
// Pixels are premultiplied RGBA unless stated otherwise.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Image;

class Texture2D : public Ref {
  public:
    using PixelFormat = eng::PixelFormat;

    // How the texture comes back after a context loss, when it has no file.
    using RecreateFunction = std::function<void(Texture2D* texture)>;

    static Texture2D* createWithImage(const Image& image);
    // Premultiplied RGBA (or per format) rows, tightly packed, pixelsWide × pixelsHigh.
    static Texture2D* createWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh,
                                     const Size& contentSize);
    // A picture file's texture whose pixels come later, sized from the file's header: a worker
    // decodes the file meanwhile, and the pixels are uploaded at the first use of the GL name
    // or by resolveDeferred. The texture cache makes these inside a theme build.
    static Texture2D* createDeferred(const std::string& fullPath, int pixelsWide, int pixelsHigh);
    ~Texture2D() override;

    // The back end's name of the texture. A deferred texture's pixels are uploaded here first:
    // every use of the texture by the device goes through its name.
    unsigned getName() const;
    bool isDeferred() const { return deferred_; }
    // Uploads a deferred texture's pixels now; false when its file no longer decodes (or
    // changed size), which leaves the texture transparent, and again on every later call, so a
    // texture first used before the end of its build is still reported. True for any other
    // texture.
    bool resolveDeferred();
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    // Size of the picture in points (may be smaller than the pixel storage when padded).
    const Size& getContentSize() const { return contentSize_; }
    // Fraction of the storage the content covers.
    float getMaxS() const { return maxS_; }
    float getMaxT() const { return maxT_; }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha_; }
    PixelFormat getPixelFormat() const { return format_; }
    std::size_t byteSize() const;

    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    void setRepeat(bool repeat);

    // Re-uploads pixels of the same size and format in place (labels, animated pictures).
    void updateWithData(const void* data);

    // Recreation after context loss: a file path, kept pixels, or a callback.
    void setSourceFile(std::string path) { sourceFile_ = std::move(path); }
    const std::string& getSourceFile() const { return sourceFile_; }
    void keepPixels(std::vector<uint8_t> pixels) { keptPixels_ = std::move(pixels); }
    void setRecreateFunction(RecreateFunction function) { recreate_ = std::move(function); }
    bool hasKeptPixels() const { return !keptPixels_.empty(); }
    const std::vector<uint8_t>& keptPixels() const { return keptPixels_; }
    // Hands the kept pixels back (their storage can be reused for the next copy).
    std::vector<uint8_t> takeKeptPixels() { return std::move(keptPixels_); }
    bool hasRecreateFunction() const { return static_cast<bool>(recreate_); }
    // Sets the content size and the max s/t it covers of the storage (padded pictures).
    void setContentSize(const Size& contentSize);
    // Makes a new GL name and restores the content (called by TextureCache::reloadAllTextures).
    bool reload();

    // Every live texture, for reloading those made in memory and for memory reports.
    static const std::vector<Texture2D*>& liveTextures();

    // Another value whenever the pixels as sampled may have changed (an upload, new sampling,
    // a draw into the texture as a target): draws that sampled it then and now differ.
    uint64_t getContentId() const { return contentId_; }
    void noteContentChanged();

  private:
    Texture2D();
    bool upload(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh);
    // Rows [firstRow, firstRow + rowCount) of the storage uploaded already.
    void uploadRows(const void* rows, int firstRow, int rowCount);

    unsigned name_ = 0;
    uint64_t contentId_ = 0;
    // The context generation the name belongs to (see Renderer::getContextGeneration).
    unsigned long long generation_ = 0;
    int pixelsWide_ = 0, pixelsHigh_ = 0;
    Size contentSize_;
    float maxS_ = 1, maxT_ = 1;
    bool premultipliedAlpha_ = true;
    bool antiAlias_ = true;
    bool repeat_ = false;
    bool deferred_ = false;
    // A deferred texture whose pixels never came.
    bool undecoded_ = false;
    PixelFormat format_ = PixelFormat::RGBA8888;
    std::string sourceFile_;
    std::vector<uint8_t> keptPixels_;
    RecreateFunction recreate_;
};

}  // namespace eng

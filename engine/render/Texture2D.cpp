#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/base/SceneBudget.h"
#include "engine/platform/DecodedImageCache.h"
#include "engine/platform/Image.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {

constexpr const char* kTag = "Texture2D";

// Never destroyed: caches that are static objects too release their entries at exit, after
// a static registry would already be gone.
std::vector<Texture2D*>& registry() {
    static auto* textures = new std::vector<Texture2D*>();
    return *textures;
}

std::size_t bytesPerPixel(Texture2D::PixelFormat format) {
    switch (format) {
        case Texture2D::PixelFormat::RGBA8888:
            return 4;
        case Texture2D::PixelFormat::RGB888:
            return 3;
        case Texture2D::PixelFormat::A8:
            return 1;
    }
    return 4;
}

// A power of two has a single bit set, which v - 1 clears: 64 & 63 is 0, while 96 & 95 is 64. Zero
// and negatives are ruled out first.
bool isPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

}  // namespace

Texture2D::Texture2D() {
    registry().push_back(this);
    noteContentChanged();
}

void Texture2D::noteContentChanged() {
    // One counter for all: a texture made where another one was has another id as well.
    static uint64_t s_lastContentId = 0;
    contentId_ = ++s_lastContentId;
}

Texture2D::~Texture2D() {
    auto& textures = registry();
    textures.erase(std::remove(textures.begin(), textures.end(), this), textures.end());
    // A name of a lost context may be a live texture's name in the new one.
    Renderer& renderer = Renderer::getInstance();
    if (name_ && generation_ == renderer.getContextGeneration()) renderer.backend().deleteTexture(name_);
}

// The list itself, not a copy: creating or destroying a texture while iterating over it
// invalidates the iterators, so copy it first if the loop may do either.
const std::vector<Texture2D*>& Texture2D::liveTextures() {
    return registry();
}

Texture2D* Texture2D::createWithImage(const Image& image) {
    ENG_FAIL_COND_V(image.isEmpty(), nullptr);
    auto* texture = new Texture2D();
    if (!texture->upload(image.getData(), PixelFormat::RGBA8888, image.getWidth(), image.getHeight())) {
        // A failed texture is released directly, since it has not been handed to the autorelease
        // pool yet; its destructor also takes it off the list.
        texture->release();
        return nullptr;
    }
    texture->contentSize_ = Size(float(image.getWidth()), float(image.getHeight()));
    // An opaque picture counts as premultiplied, because multiplying by an alpha of 1 changes
    // nothing.
    texture->premultipliedAlpha_ = image.hasPremultipliedAlpha() || !image.hasAlpha();
    texture->autorelease();
    return texture;
}

// Makes no GL name and reads no pixels. The size given here is a promise: resolveDeferred and
// reload reject a file that decodes to another size.
Texture2D* Texture2D::createDeferred(const std::string& fullPath, int pixelsWide, int pixelsHigh) {
    ENG_FAIL_COND_V(fullPath.empty() || pixelsWide <= 0 || pixelsHigh <= 0, nullptr);
    if (!Image::checkSize(pixelsWide, pixelsHigh, "texture")) return nullptr;
    auto* texture = new Texture2D();
    texture->deferred_ = true;
    texture->pixelsWide_ = pixelsWide;
    texture->pixelsHigh_ = pixelsHigh;
    texture->contentSize_ = Size(float(pixelsWide), float(pixelsHigh));
    // Decoded pictures are premultiplied when they have alpha and opaque otherwise.
    texture->premultipliedAlpha_ = true;
    texture->sourceFile_ = fullPath;
    texture->autorelease();
    return texture;
}

unsigned Texture2D::getName() const {
    // Uploading is not a change a holder of a const texture can see: the name stands for the
    // picture either way.
    if (deferred_) const_cast<Texture2D*>(this)->resolveDeferred();
    return name_;
}

bool Texture2D::resolveDeferred() {
    if (!deferred_) return !undecoded_;
    deferred_ = false;
    // The whole picture, into storage made once.
    const auto fill = [this](const void* pixels) {
        if (name_) {
            uploadRows(pixels, 0, pixelsHigh_);
            return true;
        }
        return upload(pixels, PixelFormat::RGBA8888, pixelsWide_, pixelsHigh_);
    };
    // The rows of a picture a worker is still decoding go up while it decodes the rest.
    int rowsUploaded = 0;
    const RowStream::Band uploadBand = [&](const uint8_t* rows, int width, int firstRow, int rowCount) {
        if (width != pixelsWide_ || firstRow != rowsUploaded || firstRow + rowCount > pixelsHigh_) return;
        if (!name_ && !upload(nullptr, PixelFormat::RGBA8888, pixelsWide_, pixelsHigh_)) return;
        uploadRows(rows, firstRow, rowCount);
        rowsUploaded += rowCount;
    };
    Image image;
    const bool decoded = DecodedImageCache::getInstance().takeWaiting(sourceFile_, image, uploadBand) ||
                         image.initWithImageFile(sourceFile_);
    if (decoded && image.getWidth() == pixelsWide_ && image.getHeight() == pixelsHigh_ &&
        (rowsUploaded == pixelsHigh_ || fill(image.getData()))) {
        return true;
    }
    if (decoded)
        ENG_LOG_ERROR(kTag, "picture %s is %dx%d, its header said %dx%d", sourceFile_.c_str(),
                      image.getWidth(), image.getHeight(), pixelsWide_, pixelsHigh_);
    std::vector<uint8_t> clear(byteSize(), 0);
    fill(clear.data());
    undecoded_ = true;
    return false;
}

Texture2D* Texture2D::createWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh,
                                     const Size& contentSize) {
    ENG_FAIL_COND_V(pixelsWide <= 0 || pixelsHigh <= 0, nullptr);
    if (!Image::checkSize(pixelsWide, pixelsHigh, "texture")) return nullptr;
    // Texts and off-screen pictures a theme build makes share its budget with the pictures.
    const std::size_t bytes = std::size_t(pixelsWide) * pixelsHigh * bytesPerPixel(format);
    if (SceneBudget::current()) {
        char what[64];
        std::snprintf(what, sizeof what, "a %dx%d texture", pixelsWide, pixelsHigh);
        if (!SceneBudget::spend(SceneBudget::Resource::TextureBytes, bytes, what)) return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->upload(data, format, pixelsWide, pixelsHigh)) {
        texture->release();
        return nullptr;
    }
    texture->contentSize_ = contentSize.isEmpty() ? Size(float(pixelsWide), float(pixelsHigh)) : contentSize;
    texture->maxS_ = std::min(1.0f, texture->contentSize_.width / float(pixelsWide));
    texture->maxT_ = std::min(1.0f, texture->contentSize_.height / float(pixelsHigh));
    texture->autorelease();
    return texture;
}

bool Texture2D::upload(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh) {
    Renderer& renderer = Renderer::getInstance();
    const unsigned name =
        renderer.backend().createTexture(format, pixelsWide, pixelsHigh, data, antiAlias_, repeat_);
    if (!name) return false;
    noteContentChanged();
    name_ = name;
    generation_ = renderer.getContextGeneration();
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    format_ = format;
    return true;
}

// Changes the size and the covered fractions but no pixels. Without storage the fractions are 1,
// which avoids dividing by zero.
void Texture2D::setContentSize(const Size& contentSize) {
    contentSize_ = contentSize;
    maxS_ = pixelsWide_ > 0 ? std::min(1.0f, contentSize.width / float(pixelsWide_)) : 1.0f;
    maxT_ = pixelsHigh_ > 0 ? std::min(1.0f, contentSize.height / float(pixelsHigh_)) : 1.0f;
}

std::size_t Texture2D::byteSize() const {
    return std::size_t(pixelsWide_) * pixelsHigh_ * bytesPerPixel(format_);
}

void Texture2D::setAntiAliasTexParameters() {
    if (!antiAlias_) noteContentChanged();
    antiAlias_ = true;
    if (name_) Renderer::getInstance().backend().setTextureFilter(name_, true);
}

void Texture2D::setAliasTexParameters() {
    if (antiAlias_) noteContentChanged();
    antiAlias_ = false;
    if (name_) Renderer::getInstance().backend().setTextureFilter(name_, false);
}

void Texture2D::setRepeat(bool repeat) {
    // Plain GLES2 cannot repeat a texture whose sides are not powers of two.
    RenderBackend& backend = Renderer::getInstance().backend();
    if (repeat && !(isPowerOfTwo(pixelsWide_) && isPowerOfTwo(pixelsHigh_)) && !backend.canRepeatAnySize()) {
        ENG_LOG_WARN(kTag, "a %dx%d texture cannot repeat here; it stays clamped", pixelsWide_, pixelsHigh_);
        return;
    }
    if (repeat_ != repeat) noteContentChanged();
    repeat_ = repeat;
    if (name_) backend.setTextureWrap(name_, repeat);
}

void Texture2D::uploadRows(const void* rows, int firstRow, int rowCount) {
    noteContentChanged();
    Renderer::getInstance().backend().updateTextureRows(name_, format_, pixelsWide_, firstRow, rowCount,
                                                        rows);
}

void Texture2D::updateWithData(const void* data) {
    // getName resolves a deferred texture first, so its file's pixels cannot arrive later and
    // overwrite the new data.
    ENG_FAIL_COND(!data || !getName());
    uploadRows(data, 0, pixelsHigh_);
    // A kept copy is refreshed too; otherwise a reload would bring back the old picture. Textures
    // that keep none are not given one.
    if (!keptPixels_.empty()) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        keptPixels_.assign(bytes, bytes + byteSize());
    }
}

// Sources are tried in order: the file, else the kept pixels, else blank storage for the callback
// to redraw. A file that fails to load falls through to the blank storage, not to kept pixels.
// Size, filter and wrap survive because the members outlive the GL name.
bool Texture2D::reload() {
    // The old name belonged to the lost context; deleting it could hit a new texture's name.
    name_ = 0;
    deferred_ = false;
    if (!sourceFile_.empty()) {
        Image image;
        if (image.initWithImageFile(sourceFile_) && image.getWidth() == pixelsWide_ &&
            image.getHeight() == pixelsHigh_)
            return upload(image.getData(), PixelFormat::RGBA8888, pixelsWide_, pixelsHigh_);
        ENG_LOG_ERROR(kTag, "cannot reload %s; the texture comes back empty", sourceFile_.c_str());
    } else if (!keptPixels_.empty() && keptPixels_.size() >= byteSize()) {
        return upload(keptPixels_.data(), format_, pixelsWide_, pixelsHigh_);
    }
    // Transparent storage of the same size, then whatever the owner redraws into it.
    std::vector<uint8_t> clear(byteSize(), 0);
    if (!upload(clear.data(), format_, pixelsWide_, pixelsHigh_)) return false;
    if (recreate_) {
        recreate_(this);
        return true;
    }
    // Without a callback, blank counts as success just when there was nothing to restore; a file
    // or kept pixels that could not be used give false.
    return sourceFile_.empty() && keptPixels_.empty();
}

}  // namespace eng

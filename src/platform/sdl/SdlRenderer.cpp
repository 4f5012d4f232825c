// SDL drawing: texture upload and reload, geometry batches, clipped text with a line cache.
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <span>

namespace platform {

namespace {

// Font sizes outside this range are clamped; huge sizes would make huge line textures.
constexpr int32_t MinFontPixels = 4;
constexpr int32_t MaxFontPixels = 512;

SDL_Rect ToSdlRect(const engine::PixelRect& rect) {
    // Whole pixels that cover the rectangle, so a clip never cuts a partly covered edge pixel.
    const int left = static_cast<int>(std::floor(rect.x));
    const int top = static_cast<int>(std::floor(rect.y));
    const int right = static_cast<int>(std::ceil(rect.x + rect.width));
    const int bottom = static_cast<int>(std::ceil(rect.y + rect.height));
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

engine::PixelRect Intersect(const engine::PixelRect& a, const engine::PixelRect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

// How far, in output pixels, a quad's size may be from its texture region's and still be drawn at
// the region's own size: art made for the output's pixels per unit is off by rounding only.
constexpr float SnapTolerance = 2.0f;
constexpr float AxisTolerance = 0.01f;

// The engine's renderer sends quads as two triangles (0 1 2, 0 2 3) over four corners running
// round the quad.
bool IsQuadList(std::span<const int32_t> indices, size_t vertexCount) {
    if (indices.size() % 6 != 0 || indices.size() / 6 * 4 != vertexCount) {
        return false;
    }
    for (size_t quad = 0; quad * 6 < indices.size(); ++quad) {
        const auto base = static_cast<int32_t>(quad * 4);
        const int32_t* at = indices.data() + quad * 6;
        if (at[0] != base || at[1] != base + 1 || at[2] != base + 2 || at[3] != base || at[4] != base + 2 ||
            at[5] != base + 3) {
            return false;
        }
    }
    return true;
}

// Puts an axis-aligned quad shown at about its texture region's size on whole pixels at exactly
// that size: it then shows every texel once, as sharp as it was drawn, and a software renderer
// copies it without resampling.
void SnapQuad(std::span<SDL_Vertex, 4> corner, float textureWidth, float textureHeight) {
    const bool aligned = std::abs(corner[0].position.y - corner[1].position.y) < AxisTolerance &&
                         std::abs(corner[2].position.y - corner[3].position.y) < AxisTolerance &&
                         std::abs(corner[0].position.x - corner[3].position.x) < AxisTolerance &&
                         std::abs(corner[1].position.x - corner[2].position.x) < AxisTolerance;
    if (!aligned) {
        return;
    }
    const float texelsAcross = std::abs(corner[1].tex_coord.x - corner[0].tex_coord.x) * textureWidth;
    const float texelsDown = std::abs(corner[3].tex_coord.y - corner[0].tex_coord.y) * textureHeight;
    const float across = corner[1].position.x - corner[0].position.x;
    const float down = corner[3].position.y - corner[0].position.y;
    if (std::abs(std::abs(across) - texelsAcross) > SnapTolerance ||
        std::abs(std::abs(down) - texelsDown) > SnapTolerance) {
        return;
    }
    // Each side keeps its place around the quad's centre; a mirrored quad stays mirrored.
    const float width = std::round(texelsAcross);
    const float height = std::round(texelsDown);
    const float left =
        std::round(std::min(corner[0].position.x, corner[1].position.x) + (std::abs(across) - width) * 0.5f);
    const float top =
        std::round(std::min(corner[0].position.y, corner[3].position.y) + (std::abs(down) - height) * 0.5f);
    const float x0 = across >= 0.0f ? left : left + width;
    const float x1 = across >= 0.0f ? left + width : left;
    const float y0 = down >= 0.0f ? top : top + height;
    const float y1 = down >= 0.0f ? top + height : top;
    corner[0].position = {x0, y0};
    corner[1].position = {x1, y0};
    corner[2].position = {x1, y1};
    corner[3].position = {x0, y1};
}

// The 32-bit format with alpha whose colour channels lie as in `output`, RGBA32 if none does. SDL's
// software blitters blend and scale quickly only between formats of the same channel order; any
// other pair takes its slow per-pixel path.
Uint32 TextureFormatFor(Uint32 output) {
    if (output == SDL_PIXELFORMAT_UNKNOWN || SDL_BYTESPERPIXEL(output) != 4 ||
        !SDL_ISPIXELFORMAT_PACKED(output)) {
        return SDL_PIXELFORMAT_RGBA32;
    }
    int bits = 0;
    Uint32 red = 0;
    Uint32 green = 0;
    Uint32 blue = 0;
    Uint32 alpha = 0;
    if (SDL_PixelFormatEnumToMasks(output, &bits, &red, &green, &blue, &alpha) == SDL_FALSE) {
        return SDL_PIXELFORMAT_RGBA32;
    }
    for (const Uint32 candidate : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888,
                                   SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_BGRA8888}) {
        Uint32 r = 0;
        Uint32 g = 0;
        Uint32 b = 0;
        Uint32 a = 0;
        if (SDL_PixelFormatEnumToMasks(candidate, &bits, &r, &g, &b, &a) == SDL_TRUE && r == red &&
            g == green && b == blue) {
            return candidate;
        }
    }
    return SDL_PIXELFORMAT_RGBA32;
}

// Rows converted to the texture's format at a time, so an upload needs no second whole image.
constexpr size_t ConversionBytes = 256 * 1024;

// Quads seen in a frame that could be drawn from a copy; more are drawn as geometry only.
constexpr size_t SightingCapacity = 64;

// Whole texels of the region a texture coordinate pair names, if it names whole texels.
bool WholeTexels(float from, float to, float size, int& start, int& length) {
    const float first = from * size;
    const float last = to * size;
    if (!(last > first) || std::abs(first - std::round(first)) > 0.01f ||
        std::abs(last - std::round(last)) > 0.01f) {
        return false;
    }
    start = static_cast<int>(std::round(first));
    length = static_cast<int>(std::round(last)) - start;
    return length > 0;
}

bool IsEmpty(const std::optional<engine::PixelRect>& clip) {
    return clip && (clip->width <= 0.0f || clip->height <= 0.0f);
}

template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return;
        }
        start = end + 1;
    }
}

} // namespace

size_t SdlRenderer::ShownQuadHash::operator()(const ShownQuad& quad) const {
    size_t hash = quad.texture;
    for (const int32_t part :
         {quad.source.x, quad.source.y, quad.source.w, quad.source.h, quad.width, quad.height,
          static_cast<int32_t>(quad.tint.r | quad.tint.g << 8 | quad.tint.b << 16) ^
              static_cast<int32_t>(quad.tint.a) << 24}) {
        hash = hash * 0x100000001B3ull ^ static_cast<uint32_t>(part);
    }
    return hash;
}

size_t SdlRenderer::TextKeyHash::operator()(const TextKeyView& key) const {
    return std::hash<std::string_view>{}(key.text) ^ (static_cast<size_t>(key.size) * 0x9E3779B97F4A7C15ull);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontFile, Uint32 outputFormat)
    : _renderer(renderer), _fontFile(std::move(fontFile)) {
    _vertices.reserve(1024);
    _seenBefore.reserve(SightingCapacity);
    _seenNow.reserve(SightingCapacity);
    SDL_RendererInfo info{};
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (SDL_Window* window = SDL_RenderGetWindow(_renderer)) {
        outputFormat = SDL_GetWindowPixelFormat(window);
    }
    if (_software && outputFormat != SDL_PIXELFORMAT_UNKNOWN) {
        // A GPU converts for free; the software renderer converts per pixel on every draw.
        _textureFormat = TextureFormatFor(outputFormat);
        // The layer in the output's own format is copied over it as plain memory.
        _layerFormat = SDL_BYTESPERPIXEL(outputFormat) == 4 ? outputFormat : _textureFormat;
    }
}

bool SdlRenderer::PaintInPlace(const engine::Image& image, SDL_Texture* texture) {
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &data, &pitch) != 0) {
        return false;
    }
    const int rowBytes = image.width * static_cast<int>(sizeof(engine::Rgba8));
    bool painted = false;
    if (pitch == rowBytes) {
        const std::span<engine::Rgba8> pixels(static_cast<engine::Rgba8*>(data),
                                              static_cast<size_t>(image.width) *
                                                  static_cast<size_t>(image.height));
        painted = image.paint(pixels);
        if (painted && _textureFormat != SDL_PIXELFORMAT_RGBA32) {
            // Reordered in place, a strip at a time through a small buffer.
            const int rows = std::max(1, static_cast<int>(ConversionBytes / static_cast<size_t>(pitch)));
            std::vector<engine::Rgba8> strip(static_cast<size_t>(std::min(rows, image.height)) *
                                             static_cast<size_t>(image.width));
            for (int top = 0; top < image.height; top += rows) {
                const int count = std::min(rows, image.height - top);
                engine::Rgba8* at =
                    pixels.data() + static_cast<size_t>(top) * static_cast<size_t>(image.width);
                std::copy(at, at + static_cast<size_t>(count) * static_cast<size_t>(image.width),
                          strip.data());
                SDL_ConvertPixels(image.width, count, SDL_PIXELFORMAT_RGBA32, strip.data(), pitch,
                                  _textureFormat, at, pitch);
            }
        }
    }
    SDL_UnlockTexture(texture);
    return painted;
}

TextureHandle SdlRenderer::Upload(const engine::Image& image) {
    // On the software renderer a texture is plain memory: an image that paints its pixels (and
    // keeps none) paints them there, so they are never held twice.
    const bool paintsInPlace = _software && image.pixels.empty() && image.paint;
    TextureHandle texture(SDL_CreateTexture(
        _renderer, _textureFormat, paintsInPlace ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
        image.width, image.height));
    if (!texture) {
        std::fprintf(stderr, "glowtile: cannot create a %dx%d texture: %s\n", image.width, image.height,
                     SDL_GetError());
        return texture;
    }
    if (paintsInPlace) {
        if (!PaintInPlace(image, texture.get())) {
            std::fprintf(stderr, "glowtile: a %dx%d texture's pixels could not be made\n", image.width,
                         image.height);
            return {};
        }
    } else {
        // An image kept without pixels makes them for the upload; they go once SDL has its copy.
        std::vector<engine::Rgba8> made;
        if (image.pixels.empty() && (image.paint || image.remake)) {
            if (image.paint) {
                made.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
                if (!image.paint(made)) {
                    made.clear();
                }
            } else {
                made = image.remake();
            }
            if (made.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
                std::fprintf(stderr, "glowtile: a %dx%d texture's pixels could not be made\n", image.width,
                             image.height);
                return {};
            }
        }
        const engine::Rgba8* pixels = made.empty() ? image.pixels.data() : made.data();
        const int pitch = image.width * static_cast<int>(sizeof(engine::Rgba8));
        if (_textureFormat == SDL_PIXELFORMAT_RGBA32) {
            SDL_UpdateTexture(texture.get(), nullptr, pixels, pitch);
        } else {
            const int rows = std::max(1, static_cast<int>(ConversionBytes / static_cast<size_t>(pitch)));
            std::vector<Uint32> strip(static_cast<size_t>(std::min(rows, image.height)) *
                                      static_cast<size_t>(image.width));
            for (int top = 0; top < image.height; top += rows) {
                const int count = std::min(rows, image.height - top);
                SDL_ConvertPixels(image.width, count, SDL_PIXELFORMAT_RGBA32,
                                  pixels + static_cast<size_t>(top) * static_cast<size_t>(image.width), pitch,
                                  _textureFormat, strip.data(), pitch);
                const SDL_Rect part{0, top, image.width, count};
                SDL_UpdateTexture(texture.get(), &part, strip.data(), pitch);
            }
        }
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // The software renderer resamples smoothly only through a scratch image as large as the
    // drawn quad, made and freed on every draw; art is drawn at the size it is shown, so what
    // it scales is small and moving (particles), and nearest sampling serves there.
    SDL_SetTextureScaleMode(texture.get(), _software && !_smoothSoftwareScaling ? SDL_ScaleModeNearest
                                                                                : SDL_ScaleModeLinear);
    ++_uploads;
    return texture;
}

engine::TextureId SdlRenderer::RegisterTexture(std::shared_ptr<const engine::Image> image) {
    if (!image || !image->HasPixels()) {
        return engine::NoTexture;
    }
    if (const auto found = _byImage.find(image.get()); found != _byImage.end()) {
        return found->second;
    }
    TextureHandle texture = Upload(*image);
    if (!texture) {
        return engine::NoTexture;
    }
    const engine::TextureId id = _nextId++;
    _byImage.emplace(image.get(), id);
    _textures.emplace(id, TextureEntry{std::move(image), std::move(texture)});
    return id;
}

void SdlRenderer::ReleaseTexture(engine::TextureId texture) {
    const auto found = _textures.find(texture);
    if (found == _textures.end()) {
        return;
    }
    _byImage.erase(found->second.image.get());
    _textures.erase(found);
    DropShownCopies(texture);
}

void SdlRenderer::DropShownCopies(engine::TextureId texture) {
    std::erase_if(_copies, [&](const auto& entry) {
        if (texture != engine::NoTexture && entry.first.texture != texture) {
            return false;
        }
        _copyPixels -= static_cast<int64_t>(entry.first.width) * entry.first.height;
        return true;
    });
}

engine::PixelSize SdlRenderer::TextureSize(engine::TextureId texture) const {
    const auto found = _textures.find(texture);
    return found == _textures.end()
               ? engine::PixelSize{}
               : engine::PixelSize{found->second.image->width, found->second.image->height};
}

void SdlRenderer::ReloadTextures() {
    for (auto& [id, entry] : _textures) {
        entry.texture = Upload(*entry.image);
    }
    _texts.clear();
    DropShownCopies(engine::NoTexture);
    _layer.reset(); // its picture is gone with the targets; the next frame draws it again
}

void SdlRenderer::SetSpriteScaleMode(SDL_ScaleMode mode) {
    for (auto& [id, entry] : _textures) {
        if (entry.texture) {
            SDL_SetTextureScaleMode(entry.texture.get(), mode);
        }
    }
}

bool SdlRenderer::BeginLayer(engine::Color clearColor) {
    const engine::PixelSize size = OutputSize();
    if (_inLayer || size.width <= 0 || size.height <= 0 ||
        SDL_RenderTargetSupported(_renderer) == SDL_FALSE) {
        return false;
    }
    if (!_layer || _layerSize != size) {
        _layer.reset(
            SDL_CreateTexture(_renderer, _layerFormat, SDL_TEXTUREACCESS_TARGET, size.width, size.height));
        _layerSize = size;
        if (!_layer) {
            return false;
        }
        // Opaque: it starts from the clear colour and replaces the cleared output.
        SDL_SetTextureBlendMode(_layer.get(), SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(_renderer, _layer.get()) != 0) {
        _layer.reset();
        return false;
    }
    _inLayer = true;
    SDL_RenderSetClipRect(_renderer, nullptr);
    const engine::Rgba8 clear = engine::ToRgba8(clearColor);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    if (_software && !_smoothSoftwareScaling) {
        // Drawn once per size: the backdrop's enlargement is sampled smoothly here. Changing the
        // target ran what was queued, so the frame's own draws keep their sampling.
        SetSpriteScaleMode(SDL_ScaleModeLinear);
    }
    return true;
}

void SdlRenderer::EndLayer() {
    if (!_inLayer) {
        return;
    }
    _inLayer = false;
    SDL_SetRenderTarget(_renderer, nullptr); // runs the layer's queued draws
    if (_software && !_smoothSoftwareScaling) {
        SetSpriteScaleMode(SDL_ScaleModeNearest);
    }
    ApplyClip();
}

bool SdlRenderer::DrawLayer() {
    if (!_layer || _inLayer || _layerSize != OutputSize()) {
        return false;
    }
    if (_clip) {
        ClearIfPending(); // the layer covers the clip only
    }
    if (SDL_RenderCopy(_renderer, _layer.get(), nullptr, nullptr) != 0) {
        return false;
    }
    // Opaque and output-sized, copied unblended: every pixel is the layer's, the clear's included.
    _clearPending = false;
    return true;
}

void SdlRenderer::BeginFrame(engine::Color clearColor) {
    ++_frame;
    std::swap(_seenBefore, _seenNow);
    _seenNow.clear();
    _clip.reset();
    _warming = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Cleared on the first draw, unless the cached layer covers the output first.
    _clearColor = engine::ToRgba8(clearColor);
    _clearPending = true;
    // Untextured geometry blends with the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::ClearIfPending() {
    if (!_clearPending || _inLayer) {
        return;
    }
    _clearPending = false;
    // SDL's clear ignores the clip rectangle.
    SDL_SetRenderDrawColor(_renderer, _clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::DrawTriangles(engine::TextureId texture, std::span<const engine::Vertex> vertices,
                                std::span<const int32_t> indices) {
    if (IsEmpty(_clip)) {
        return;
    }
    SDL_Texture* sdlTexture = nullptr;
    const engine::Image* image = nullptr;
    if (texture != engine::NoTexture) {
        const auto found = _textures.find(texture);
        if (found == _textures.end() || !found->second.texture) {
            return;
        }
        sdlTexture = found->second.texture.get();
        image = found->second.image.get();
    }
    const size_t usable = indices.empty() ? vertices.size() - vertices.size() % 3 : vertices.size();
    const size_t indexCount = indices.size() - indices.size() % 3;
    if (usable == 0 || (!indices.empty() && indexCount == 0)) {
        return;
    }
    ClearIfPending();
    _vertices.clear();
    for (size_t i = 0; i < usable; ++i) {
        const engine::Vertex& v = vertices[i];
        _vertices.push_back(SDL_Vertex{
            {v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}});
    }
    if (image != nullptr && IsQuadList(indices, usable)) {
        const auto width = static_cast<float>(image->width);
        const auto height = static_cast<float>(image->height);
        for (size_t quad = 0; quad + 4 <= _vertices.size(); quad += 4) {
            SnapQuad(std::span<SDL_Vertex, 4>(&_vertices[quad], 4), width, height);
        }
        if (_software && !_inLayer) {
            DrawQuads(texture, sdlTexture, *image, indices);
            return;
        }
    }
    SDL_RenderGeometry(_renderer, sdlTexture, _vertices.data(), static_cast<int>(_vertices.size()),
                       indices.empty() ? nullptr : indices.data(), static_cast<int>(indexCount));
}

void SdlRenderer::DrawQuads(engine::TextureId texture, SDL_Texture* sdlTexture, const engine::Image& image,
                            std::span<const int32_t> indices) {
    const auto textureWidth = static_cast<float>(image.width);
    const auto textureHeight = static_cast<float>(image.height);
    const auto drawGeometry = [&](size_t from, size_t to) {
        if (to > from) {
            // Quad k's indices are 4k + (0 1 2 0 2 3): the first ones serve any run of quads.
            SDL_RenderGeometry(_renderer, sdlTexture, &_vertices[from], static_cast<int>(to - from),
                               indices.data(), static_cast<int>((to - from) / 4 * 6));
        }
    };
    size_t drawn = 0; // quads before this vertex are drawn
    for (size_t quad = 0; quad + 4 <= _vertices.size(); quad += 4) {
        const SDL_Vertex* corner = &_vertices[quad];
        const SDL_Color& color = corner[0].color;
        const auto sameColor = [&](const SDL_Color& other) {
            return other.r == color.r && other.g == color.g && other.b == color.b && other.a == color.a;
        };
        // Straight, unmirrored and evenly tinted.
        ShownQuad shown;
        shown.texture = texture;
        if (!(std::abs(corner[0].position.y - corner[1].position.y) < AxisTolerance &&
              std::abs(corner[2].position.y - corner[3].position.y) < AxisTolerance &&
              std::abs(corner[0].position.x - corner[3].position.x) < AxisTolerance &&
              std::abs(corner[1].position.x - corner[2].position.x) < AxisTolerance &&
              std::abs(corner[0].tex_coord.y - corner[1].tex_coord.y) < 1e-6f &&
              std::abs(corner[0].tex_coord.x - corner[3].tex_coord.x) < 1e-6f && sameColor(corner[1].color) &&
              sameColor(corner[2].color) && sameColor(corner[3].color) &&
              WholeTexels(corner[0].tex_coord.x, corner[1].tex_coord.x, textureWidth, shown.source.x,
                          shown.source.w) &&
              WholeTexels(corner[0].tex_coord.y, corner[3].tex_coord.y, textureHeight, shown.source.y,
                          shown.source.h))) {
            continue;
        }
        // Whole pixels as SDL's software renderer takes a straight quad's: cut towards zero.
        const int left = static_cast<int>(corner[0].position.x);
        const int top = static_cast<int>(corner[0].position.y);
        shown.width = static_cast<int>(corner[1].position.x - corner[0].position.x);
        shown.height = static_cast<int>(corner[3].position.y - corner[0].position.y);
        shown.tint = {color.r, color.g, color.b, color.a};
        const bool plain = shown.width == shown.source.w && shown.height == shown.source.h &&
                           shown.tint == engine::Rgba8{255, 255, 255, 255};
        if (plain || shown.width <= 0 || shown.height <= 0) {
            continue; // a plain blit already, or mirrored
        }
        SDL_Texture* copy = ShownCopyFor(shown, sdlTexture);
        if (copy == nullptr) {
            continue;
        }
        drawGeometry(drawn, quad);
        const SDL_Rect target{left, top, shown.width, shown.height};
        SDL_RenderCopy(_renderer, copy, nullptr, &target);
        drawn = quad + 4;
    }
    drawGeometry(drawn, _vertices.size());
}

SDL_Texture* SdlRenderer::ShownCopyFor(const ShownQuad& quad, SDL_Texture* source) {
    if (const auto found = _copies.find(quad); found != _copies.end()) {
        found->second.lastUsed = _frame;
        return found->second.texture.get();
    }
    // Until its copy is made, the quad is drawn scaled: the same frame will look (slightly)
    // different once it is, so this one is not kept as it is.
    for (const Sighting& seen : _seenNow) {
        if (seen.quad == quad) {
            _warming = true;
            return nullptr; // already counted this frame
        }
    }
    int32_t frames = 1;
    for (const Sighting& seen : _seenBefore) {
        if (seen.quad == quad) {
            frames = seen.frames + 1;
            break;
        }
    }
    const int64_t pixels = static_cast<int64_t>(quad.width) * quad.height;
    if (frames < ShownCopyFrames || _copyPixels + pixels > ShownCopyPixels) {
        _warming = true;
        if (_seenNow.size() < SightingCapacity) {
            _seenNow.push_back({quad, frames});
        }
        return nullptr;
    }
    TextureHandle made = MakeCopy(source, quad.source, quad.width, quad.height, quad.tint);
    if (!made) {
        _warming = true;
        return nullptr;
    }
    _copyPixels += pixels;
    const auto [it, inserted] = _copies.emplace(quad, ShownCopy{std::move(made), _frame});
    return it->second.texture.get();
}

TextureHandle SdlRenderer::MakeCopy(SDL_Texture* source, const SDL_Rect& region, int32_t width,
                                    int32_t height, engine::Rgba8 tint) {
    TextureHandle copy(SDL_CreateTexture(_renderer, _textureFormat, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!copy) {
        return copy;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, copy.get()) != 0) {
        return {};
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    // The texels tinted and smoothly resampled, alpha and all, as the blended draw would show them.
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    Uint8 red = 255;
    Uint8 green = 255;
    Uint8 blue = 255;
    Uint8 alpha = 255;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureScaleMode(source, &scale);
    SDL_GetTextureColorMod(source, &red, &green, &blue);
    SDL_GetTextureAlphaMod(source, &alpha);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(source, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(source, tint.a);
    const bool drawn = SDL_RenderCopy(_renderer, source, &region, nullptr) == 0;
    SDL_SetRenderTarget(_renderer, previous); // runs the copy's draw
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureScaleMode(source, scale);
    SDL_SetTextureColorMod(source, red, green, blue);
    SDL_SetTextureAlphaMod(source, alpha);
    ApplyClip();
    if (!drawn) {
        return {};
    }
    SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
    return copy;
}

TTF_Font* SdlRenderer::Font(int32_t pixelSize) {
    const int32_t size = std::clamp(pixelSize, MinFontPixels, MaxFontPixels);
    if (const auto found = _fonts.find(size); found != _fonts.end()) {
        return found->second.get();
    }
    if (_fontFailed) {
        return nullptr;
    }
    FontHandle font(TTF_OpenFont(_fontFile.c_str(), size));
    if (!font) {
        // Said once: a missing font would otherwise repeat the line every frame.
        std::fprintf(stderr, "glowtile: cannot open the font %s: %s\n", _fontFile.c_str(), TTF_GetError());
        _fontFailed = true;
        return nullptr;
    }
    TTF_Font* raw = font.get();
    _fonts.emplace(size, std::move(font));
    return raw;
}

int32_t SdlRenderer::LineHeight(int32_t pixelSize) {
    TTF_Font* font = Font(pixelSize);
    return font == nullptr ? 0 : TTF_FontLineSkip(font);
}

SdlRenderer::TextLine* SdlRenderer::Line(std::string_view line, int32_t pixelSize) {
    if (line.empty()) {
        return nullptr;
    }
    const int32_t size = std::clamp(pixelSize, MinFontPixels, MaxFontPixels);
    if (const auto found = _texts.find(TextKeyView{size, line}); found != _texts.end()) {
        found->second.lastUsed = _frame;
        return &found->second;
    }
    TTF_Font* font = Font(size);
    if (font == nullptr) {
        return nullptr;
    }
    TextKey key{size, std::string(line)};
    if (!_shaper) {
        _shaper = std::make_unique<LineShaper>(_fontFile);
    }
    // Rendered white; the colour is applied when drawn, so one texture serves every colour.
    // Colour glyphs come apart, drawn as they are.
    const LineShaper::Shaped shaped = _shaper->Render(font, size, key.text);
    const SurfaceHandle& surface = shaped.mono;
    if (!surface) {
        return nullptr;
    }
    TextureHandle texture(SDL_CreateTextureFromSurface(_renderer, surface.get()));
    if (!texture) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    TextLine made;
    made.texture = std::move(texture);
    if (shaped.colour) {
        made.colour.reset(SDL_CreateTextureFromSurface(_renderer, shaped.colour.get()));
        if (made.colour) {
            SDL_SetTextureBlendMode(made.colour.get(), SDL_BLENDMODE_BLEND);
        }
    }
    made.width = surface->w;
    made.height = surface->h;
    made.lastUsed = _frame;
    const auto [it, inserted] = _texts.emplace(std::move(key), std::move(made));
    return &it->second;
}

SDL_Texture* SdlRenderer::TintedLine(TextLine& line, engine::Rgba8 color) {
    const engine::Rgba8 tint{color.r, color.g, color.b, 255};
    if (!_software || tint == engine::Rgba8{255, 255, 255, 255}) {
        return line.texture.get();
    }
    if (line.tinted && line.tint == tint) {
        return line.tinted.get();
    }
    // Counted once a frame; a colour that changes every frame keeps the white line.
    if (line.seenFrame != _frame) {
        line.seenFrames = line.seenFrame == _frame - 1 && line.seenTint == tint ? line.seenFrames + 1 : 1;
        line.seenFrame = _frame;
        line.seenTint = tint;
    }
    if (line.seenFrames < ShownCopyFrames || line.seenTint != tint) {
        _warming = true; // drawn from its tinted copy once that is made
        return line.texture.get();
    }
    line.tinted =
        MakeCopy(line.texture.get(), SDL_Rect{0, 0, line.width, line.height}, line.width, line.height, tint);
    line.tint = tint;
    if (!line.tinted) {
        _warming = true;
        line.seenFrames = 0; // tried again only after as many frames
        return line.texture.get();
    }
    return line.tinted.get();
}

engine::Vector2 SdlRenderer::MeasureText(std::string_view text, int32_t pixelSize) {
    if (text.empty()) {
        return {};
    }
    int32_t lines = 0;
    int32_t widest = 0;
    ForEachLine(text, [&](std::string_view line) {
        ++lines;
        if (const TextLine* rendered = Line(line, pixelSize)) {
            widest = std::max(widest, rendered->width);
        }
    });
    return {static_cast<float>(widest), static_cast<float>(lines * LineHeight(pixelSize))};
}

void SdlRenderer::DrawText(const engine::TextRequest& request) {
    if (request.text.empty()) {
        return;
    }
    ClearIfPending();
    const std::optional<engine::PixelRect> outer = _clip;
    if (request.clip) {
        _clip = outer ? Intersect(*outer, *request.clip) : *request.clip;
        ApplyClip();
    }
    if (!IsEmpty(_clip)) {
        const int32_t lineHeight = LineHeight(request.pixelSize);
        const float total =
            static_cast<float>(lineHeight) *
            static_cast<float>(std::count(request.text.begin(), request.text.end(), '\n') + 1);
        float y = request.box.y;
        if (request.vertical == engine::VerticalAlignment::Middle) {
            y += (request.box.height - total) * 0.5f;
        } else if (request.vertical == engine::VerticalAlignment::Bottom) {
            y += request.box.height - total;
        }
        ForEachLine(request.text, [&](std::string_view text) {
            if (TextLine* line = Line(text, request.pixelSize)) {
                float x = request.box.x;
                const float width = static_cast<float>(line->width);
                if (request.horizontal == engine::HorizontalAlignment::Center) {
                    x += (request.box.width - width) * 0.5f;
                } else if (request.horizontal == engine::HorizontalAlignment::Right) {
                    x += request.box.width - width;
                }
                // Whole-pixel placement keeps the glyphs as sharp as they were rendered.
                const SDL_FRect target{std::round(x), std::round(y), width, static_cast<float>(line->height)};
                SDL_Texture* texture = TintedLine(*line, request.color);
                if (texture == line->texture.get()) {
                    SDL_SetTextureColorMod(texture, request.color.r, request.color.g, request.color.b);
                }
                SDL_SetTextureAlphaMod(texture, request.color.a);
                SDL_RenderCopyF(_renderer, texture, nullptr, &target);
                if (SDL_Texture* colour = line->colour.get()) {
                    SDL_SetTextureAlphaMod(colour, request.color.a);
                    SDL_RenderCopyF(_renderer, colour, nullptr, &target);
                }
            }
            y += static_cast<float>(lineHeight);
        });
    }
    if (request.clip) {
        _clip = outer;
        ApplyClip();
    }
}

void SdlRenderer::SetClip(std::optional<engine::PixelRect> clip) {
    _clip = clip;
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    // SDL reads an empty rectangle as "no clipping"; an empty clip instead skips drawing (see IsEmpty).
    if (!_clip || IsEmpty(_clip)) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect rect = ToSdlRect(*_clip);
    SDL_RenderSetClipRect(_renderer, &rect);
}

void SdlRenderer::EndFrame() {
    ClearIfPending();
    if (_frame % TextSweepInterval == 0) {
        SweepText();
    }
}

void SdlRenderer::SweepText() {
    std::erase_if(_texts,
                  [this](const auto& entry) { return _frame - entry.second.lastUsed > TextUnusedFrames; });
    std::erase_if(_copies, [this](const auto& entry) {
        if (_frame - entry.second.lastUsed <= TextUnusedFrames) {
            return false;
        }
        _copyPixels -= static_cast<int64_t>(entry.first.width) * entry.first.height;
        return true;
    });
}

engine::PixelSize SdlRenderer::OutputSize() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    return {width, height};
}

engine::Image SdlRenderer::ReadPixels() {
    ClearIfPending();
    const engine::PixelSize size = OutputSize();
    engine::Image image(size.width, size.height);
    if (size.width <= 0 || size.height <= 0) {
        return image;
    }
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                             size.width * static_cast<int>(sizeof(engine::Rgba8))) != 0) {
        std::fprintf(stderr, "glowtile: cannot read the frame back: %s\n", SDL_GetError());
        return image;
    }
    // The screen is opaque: every frame starts from an opaque clear. Blending rounds the stored
    // alpha down a step here and there (254 under a faded sprite), which a PNG viewer would show
    // as holes, so the read-back says what the player sees.
    for (engine::Rgba8& pixel : image.pixels) {
        pixel.a = 255;
    }
    return image;
}

} // namespace platform

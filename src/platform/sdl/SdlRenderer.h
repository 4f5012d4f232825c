// The drawing back end on an SDL renderer: textures kept as their images (so they can be uploaded
// again when the device loses them; an image kept without pixels makes them again then), triangle batches
// through SDL_RenderGeometry, and text through SDL_ttf with a cache of rendered lines, in any script
// (LineShaper).
#pragma once

#include "engine/render/RenderBackend.h"
#include "platform/sdl/LineShaper.h"
#include "platform/sdl/SdlHandles.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class SdlRenderer final : public engine::RenderBackend {
public:
    // A rendered line unused for this many frames is dropped (5 s at 60 frames a second).
    static constexpr int64_t TextUnusedFrames = 300;
    // How often the text cache is swept, in frames.
    static constexpr int64_t TextSweepInterval = 60;

    // The renderer must outlive this object; TTF_Init must have run. The font opens lazily per size.
    // `outputFormat` is the pixel format drawn into when the renderer has no window (a software
    // renderer on a surface); with a window, the window's is used. A software renderer keeps its
    // textures in a format whose colour channels lie as the output's, so its blits swap none.
    SdlRenderer(SDL_Renderer* renderer, std::string fontFile, Uint32 outputFormat = SDL_PIXELFORMAT_UNKNOWN);
    // The font file, when it was not known yet at construction; before any text is measured or drawn.
    void SetFontFile(std::string fontFile) { _fontFile = std::move(fontFile); }
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    [[nodiscard]] engine::TextureId RegisterTexture(std::shared_ptr<const engine::Image> image) override;
    void ReleaseTexture(engine::TextureId texture) override;
    [[nodiscard]] engine::PixelSize TextureSize(engine::TextureId texture) const override;
    void BeginFrame(engine::Color clearColor) override;
    using engine::RenderBackend::DrawTriangles;
    void DrawTriangles(engine::TextureId texture, std::span<const engine::Vertex> vertices,
                       std::span<const int32_t> indices) override;
    void DrawText(const engine::TextRequest& request) override;
    [[nodiscard]] engine::Vector2 MeasureText(std::string_view text, int32_t pixelSize) override;
    void SetClip(std::optional<engine::PixelRect> clip) override;
    void EndFrame() override;
    [[nodiscard]] bool BeginLayer(engine::Color clearColor) override;
    void EndLayer() override;
    [[nodiscard]] bool DrawLayer() override;
    [[nodiscard]] engine::PixelSize OutputSize() const override;
    [[nodiscard]] engine::Image ReadPixels() override;

    // The device lost its textures (render targets or device reset): upload every image again
    // and render text afresh.
    void ReloadTextures();
    // A quad shown the same way this many frames running, scaled or tinted, is drawn on the
    // software renderer from a copy made at its shown size and tint: a plain blit then, and
    // smoothly scaled. Copies unused for TextUnusedFrames go.
    static constexpr int32_t ShownCopyFrames = 3;
    // The most pixels all copies may hold together (16 MB).
    static constexpr int64_t ShownCopyPixels = 4 * 1024 * 1024;

    // Smooth sampling of scaled sprites on the software renderer too, at the cost of a scratch
    // image per scaled draw (for pictures made once, such as the art sheet). Set before the
    // first texture is registered.
    void SetSmoothSoftwareScaling(bool smooth) { _smoothSoftwareScaling = smooth; }
    // Whether the output keeps what was drawn on it until the next frame (an offscreen surface
    // does; a window's swapped buffers do not): then the renderer may leave an unchanged frame
    // as it is, unless that frame drew a quad or a text that a later frame draws from a copy
    // not made yet.
    void SetOutputKept(bool kept) { _outputKept = kept; }
    [[nodiscard]] std::optional<uint64_t> KeptFrame() const override {
        return _outputKept && !_warming ? std::optional<uint64_t>(static_cast<uint64_t>(_frame))
                                        : std::nullopt;
    }
    [[nodiscard]] bool IsSoftware() const { return _software; }
    [[nodiscard]] size_t CachedTextCount() const { return _texts.size(); }
    [[nodiscard]] size_t ShownCopyCount() const { return _copies.size(); }
    [[nodiscard]] size_t TintedTextCount() const {
        return static_cast<size_t>(std::count_if(
            _texts.begin(), _texts.end(), [](const auto& entry) { return entry.second.tinted != nullptr; }));
    }
    [[nodiscard]] int64_t TextureUploads() const { return _uploads; }
    // The pixel format textures are made in (RGBA32 unless the software renderer draws into
    // another order).
    [[nodiscard]] Uint32 TextureFormat() const { return _textureFormat; }

private:
    struct TextureEntry {
        std::shared_ptr<const engine::Image> image;
        TextureHandle texture;
    };
    struct TextLine {
        TextureHandle texture; // white; tinted as drawn
        TextureHandle colour;  // the colour glyphs (emoji), drawn over it untinted; null for none
        int32_t width = 0;
        int32_t height = 0;
        int64_t lastUsed = 0;
        // On the software renderer, a copy in the colour it has been drawn in ShownCopyFrames
        // frames running, so it blends without tinting each pixel.
        TextureHandle tinted;
        engine::Rgba8 tint{};
        engine::Rgba8 seenTint{};
        int32_t seenFrames = 0;
        int64_t seenFrame = -1;
    };
    // Lines are cached by (size, text); lookups by string_view avoid building a key per draw.
    struct TextKey {
        int32_t size = 0;
        std::string text;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyView {
        int32_t size = 0;
        std::string_view text;
    };
    struct TextKeyHash {
        using is_transparent = void;
        [[nodiscard]] size_t operator()(const TextKeyView& key) const;
        [[nodiscard]] size_t operator()(const TextKey& key) const {
            return (*this)(TextKeyView{key.size, key.text});
        }
    };
    struct TextKeyEqual {
        using is_transparent = void;
        [[nodiscard]] static TextKeyView View(const TextKey& key) { return {key.size, key.text}; }
        [[nodiscard]] static TextKeyView View(const TextKeyView& key) { return key; }
        template <typename A, typename B>
        [[nodiscard]] bool operator()(const A& a, const B& b) const {
            return View(a).size == View(b).size && View(a).text == View(b).text;
        }
    };

    // A textured quad as shown: the texels it shows, the whole pixels it covers and its tint.
    struct ShownQuad {
        engine::TextureId texture = engine::NoTexture;
        SDL_Rect source{};
        int32_t width = 0;
        int32_t height = 0;
        engine::Rgba8 tint{};
        bool operator==(const ShownQuad& other) const {
            return texture == other.texture && source.x == other.source.x && source.y == other.source.y &&
                   source.w == other.source.w && source.h == other.source.h && width == other.width &&
                   height == other.height && tint == other.tint;
        }
    };
    struct ShownQuadHash {
        [[nodiscard]] size_t operator()(const ShownQuad& quad) const;
    };
    struct ShownCopy {
        TextureHandle texture;
        int64_t lastUsed = 0;
    };
    struct Sighting {
        ShownQuad quad;
        int32_t frames = 0;
    };

    [[nodiscard]] TextureHandle Upload(const engine::Image& image);
    // Has the image paint its pixels into the texture's own memory (a streaming texture of the
    // software renderer), put in the texture's format there.
    [[nodiscard]] bool PaintInPlace(const engine::Image& image, SDL_Texture* texture);
    // Draws the quads of a snapped quad list, those with a copy from it, the rest as geometry,
    // in order.
    void DrawQuads(engine::TextureId texture, SDL_Texture* sdlTexture, const engine::Image& image,
                   std::span<const int32_t> indices);
    // The copy to draw `quad` from, made once it has been seen ShownCopyFrames frames running;
    // null to draw it as geometry.
    [[nodiscard]] SDL_Texture* ShownCopyFor(const ShownQuad& quad, SDL_Texture* source);
    // `region` of `source` resampled smoothly to width x height and tinted, alpha and all.
    [[nodiscard]] TextureHandle MakeCopy(SDL_Texture* source, const SDL_Rect& region, int32_t width,
                                         int32_t height, engine::Rgba8 tint);
    // The texture to draw `line` from in `color`: its tinted copy once the colour has held.
    [[nodiscard]] SDL_Texture* TintedLine(TextLine& line, engine::Rgba8 color);
    void DropShownCopies(engine::TextureId texture);
    void SetSpriteScaleMode(SDL_ScaleMode mode);
    [[nodiscard]] TTF_Font* Font(int32_t pixelSize);
    [[nodiscard]] TextLine* Line(std::string_view line, int32_t pixelSize);
    [[nodiscard]] int32_t LineHeight(int32_t pixelSize);
    void ApplyClip();
    // Clears the output if the frame's clear is still to be done; the cached layer, copied over
    // the whole output, replaces the clear instead.
    void ClearIfPending();
    void SweepText();

    SDL_Renderer* _renderer;
    std::string _fontFile;
    bool _fontFailed = false;
    std::unique_ptr<LineShaper> _shaper; // made at the first line
    std::unordered_map<int32_t, FontHandle> _fonts;
    std::unordered_map<const engine::Image*, engine::TextureId> _byImage;
    std::unordered_map<engine::TextureId, TextureEntry> _textures;
    std::unordered_map<TextKey, TextLine, TextKeyHash, TextKeyEqual> _texts;
    std::vector<SDL_Vertex> _vertices; // reused by every batch
    std::unordered_map<ShownQuad, ShownCopy, ShownQuadHash> _copies;
    int64_t _copyPixels = 0;
    // Quads that could be drawn from a copy, seen last frame and this frame (of fixed capacity,
    // so a scene of ever-changing quads allocates nothing for them).
    std::vector<Sighting> _seenBefore;
    std::vector<Sighting> _seenNow;
    TextureHandle _layer; // the cached layer, output-sized; null until first drawn
    engine::PixelSize _layerSize{};
    bool _inLayer = false;
    bool _clearPending = false;
    engine::Rgba8 _clearColor{};
    Uint32 _textureFormat = SDL_PIXELFORMAT_RGBA32;
    Uint32 _layerFormat = SDL_PIXELFORMAT_RGBA32;
    std::optional<engine::PixelRect> _clip;
    bool _software = false;
    bool _smoothSoftwareScaling = false;
    bool _outputKept = false;
    // This frame drew something from a copy not made yet (or could not make one).
    bool _warming = false;
    engine::TextureId _nextId = 1;
    int64_t _frame = 0;
    int64_t _uploads = 0;
};

} // namespace platform

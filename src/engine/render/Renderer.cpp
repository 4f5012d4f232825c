// Frame drawing: world sprites under the main camera, then the interface canvases.
#include "engine/render/Renderer.h"

#include "engine/base/TextDirection.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphics.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>

namespace engine {

namespace {
// Draws a frame by walking the scene into whichever back end _backend points at. DrawFrame may run
// that walk twice: first into a FrameSignature that turns the calls into bytes, then, unless the
// bytes match the last signed frame, into the real back end. Sprites, images and carets go through
// AddQuad, which gathers neighbouring quads of one texture into a batch. Flush has to run before
// whatever bypasses the batch, such as text or the end of a layer, or the drawing order would
// change. Leading static sprites are kept in a cached layer between frames.
Rgba8 Tint(const Color& color, float alpha) { return ToRgba8({color.r, color.g, color.b, color.a * alpha}); }

// The largest size up to `pixels` at which the text fits the box, as the back end measures it.
// One proportional guess from the measured overflow, then a pixel at a time, since glyph widths
// do not scale exactly with the size.
int32_t ShrunkToFit(RenderBackend& backend, std::string_view text, int32_t pixels, const PixelRect& box) {
    Vector2 measured = backend.MeasureText(text, pixels);
    if (measured.x <= box.width && measured.y <= box.height) {
        return pixels;
    }
    // The tighter direction decides. Text measured 400 wide at 40 pixels in a box 300 wide gives
    // 0.75, so the next try is 30. An empty measurement counts as 1, which avoids a division by
    // zero.
    const float ratio = std::min(measured.x > 0.0f ? box.width / measured.x : 1.0f,
                                 measured.y > 0.0f ? box.height / measured.y : 1.0f);
    int32_t size = std::clamp(static_cast<int32_t>(static_cast<float>(pixels) * ratio), 1, pixels - 1);
    measured = backend.MeasureText(text, size);
    // Steps down until both directions fit, and stops at size 1 even if the text still overflows;
    // the caller's clip covers that case.
    while (size > 1 && (measured.x > box.width || measured.y > box.height)) {
        --size;
        measured = backend.MeasureText(text, size);
    }
    return size;
}
} // namespace

// A back end that draws nothing and writes down every call of a frame as bytes; what a frame
// needs to know of the real back end (textures, text sizes, the output size) it asks that one.
// No cached layer: the static sprites are written as the rest.
class Renderer::FrameSignature final : public RenderBackend {
public:
    FrameSignature(RenderBackend& real, std::vector<uint8_t>& bytes) : _real(real), _bytes(bytes) {}

    TextureId RegisterTexture(std::shared_ptr<const Image> image) override {
        // Asks the real back end, so the ids written down are the ones the real draw will use, and
        // a changed texture changes the bytes.
        return _real.RegisterTexture(std::move(image));
    }
    void ReleaseTexture(TextureId texture) override { _real.ReleaseTexture(texture); }
    [[nodiscard]] PixelSize TextureSize(TextureId texture) const override {
        return _real.TextureSize(texture);
    }
    void BeginFrame(Color clearColor) override {
        Put('F');
        Put(clearColor);
        // Written down so that a resized output counts as a different frame even if the calls are
        // the same.
        Put(_real.OutputSize());
    }
    using RenderBackend::DrawTriangles;
    void DrawTriangles(TextureId texture, std::span<const Vertex> vertices,
                       std::span<const int32_t> indices) override {
        Put('T');
        Put(texture);
        // The counts go in front of the data, so that differently split vertices and indices
        // cannot run together into equal bytes.
        Put(vertices.size());
        Put(indices.size());
        PutBytes(vertices.data(), vertices.size_bytes());
        PutBytes(indices.data(), indices.size_bytes());
    }
    void DrawText(const TextRequest& request) override {
        Put('X');
        Put(request.text.size());
        // The characters themselves are copied, since the view may point at a label whose text has
        // changed by the next frame.
        PutBytes(request.text.data(), request.text.size());
        Put(request.pixelSize);
        Put(request.color);
        Put(request.box);
        Put(request.horizontal);
        Put(request.vertical);
        PutClip(request.clip);
    }
    [[nodiscard]] Vector2 MeasureText(std::string_view text, int32_t pixelSize) override {
        return _real.MeasureText(text, pixelSize);
    }
    void SetClip(std::optional<PixelRect> clip) override {
        Put('C');
        PutClip(clip);
    }
    void EndFrame() override { Put('E'); }
    [[nodiscard]] PixelSize OutputSize() const override { return _real.OutputSize(); }
    [[nodiscard]] Image ReadPixels() override { return {}; }

private:
    void PutBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        _bytes.insert(_bytes.end(), bytes, bytes + size);
    }
    // Field by field, so that no padding byte is read.
    void Put(char tag) { PutBytes(&tag, 1); }
    void Put(size_t value) { PutBytes(&value, sizeof value); }
    void Put(int32_t value) { PutBytes(&value, sizeof value); }
    void Put(uint32_t value) { PutBytes(&value, sizeof value); }
    // Compared bit by bit: 0.0 and -0.0 count as different, which costs one redraw but does not
    // leave an outdated picture.
    void Put(float value) { PutBytes(&value, sizeof value); }
    void Put(Rgba8 color) {
        const uint8_t channels[4] = {color.r, color.g, color.b, color.a};
        PutBytes(channels, sizeof channels);
    }
    void Put(const Color& color) {
        Put(color.r);
        Put(color.g);
        Put(color.b);
        Put(color.a);
    }
    void Put(PixelSize size) {
        Put(size.width);
        Put(size.height);
    }
    void Put(const PixelRect& rect) {
        Put(rect.x);
        Put(rect.y);
        Put(rect.width);
        Put(rect.height);
    }
    template <class Enum>
    requires std::is_enum_v<Enum>
    void Put(Enum value) { Put(static_cast<int32_t>(value)); }
    void PutClip(const std::optional<PixelRect>& clip) {
        // The tag tells a missing clip from a clip rectangle of zeros.
        Put(clip.has_value() ? 'c' : 'n');
        if (clip) {
            Put(*clip);
        }
    }

    RenderBackend& _real;
    std::vector<uint8_t>& _bytes;
};

// FrameSignature copies vertices as raw bytes. Padding would have unspecified contents, and equal
// frames could then look different.
static_assert(sizeof(Vertex) == 2 * sizeof(Vector2) + sizeof(Rgba8),
              "a vertex's bytes have no padding to compare");

void Renderer::DrawFrame() {
    RenderBackend* backend = _graphics.GetRenderBackend();
    if (backend == nullptr) {
        return;
    }
    _repeated = false;
    const std::optional<uint64_t> kept = backend->KeptFrame();
    // Only where the output still shows the frame this renderer drew last can a frame be left as
    // it is: the first frame, and one after another's drawing, are drawn without being written
    // down (the next is written down and drawn, and the one after that may be repeated).
    const bool ours =
        kept && _lastKeptFrame == kept && _lastBackendGeneration == _graphics.GetBackendGeneration();
    if (ours) {
        // The frame as it would be drawn, written down first: where it is the last one again,
        // there is nothing to draw.
        _signature.clear();
        FrameSignature signature(*backend, _signature);
        _backend = &signature;
        // Makes DrawWorld pass over the static layer. FrameSignature keeps no layer, so
        // DrawStaticLayer would fail there and clear _layerValid, and the real draw would have to
        // rebuild its layer on every signed frame.
        _signing = true;
        WalkFrame();
        _signing = false;
        _backend = nullptr;
        // _lastSignature describes the frame on the output only if that frame was signed too;
        // after an unsigned one it is older, and a match would prove nothing. A repeat leaves the
        // recorded frame number as it is, since nothing was drawn.
        if (_lastSigned && _signature == _lastSignature) {
            _repeated = true;
            return;
        }
        // The new bytes become the last signature, and the old buffer keeps its memory for the
        // next frame's bytes.
        std::swap(_signature, _lastSignature);
    }
    _lastSigned = ours;
    _backend = backend;
    WalkFrame();
    _backend = nullptr;
    // Asked again after the walk, because drawing has changed the frame number. If the back end
    // kept nothing beforehand, nullopt is stored and the next frame is drawn in full as well.
    _lastKeptFrame = kept ? backend->KeptFrame() : std::nullopt;
    _lastBackendGeneration = _graphics.GetBackendGeneration();
}

void Renderer::WalkFrame() {
    _stats = {};
    const Camera* camera = Camera::main();
    _backend->BeginFrame(camera != nullptr ? camera->backgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f});
    const PixelSize screen = _graphics.GetScreenSize();
    if (camera != nullptr) {
        DrawWorld(*camera, screen);
    }
    for (Canvas* canvas : _graphics.CanvasesInDrawOrder()) {
        DrawCanvas(*canvas);
    }
    // Sends the last open batch, which no texture change has pushed out; after EndFrame it would
    // be too late for this frame.
    Flush();
    _backend->EndFrame();
}

void Renderer::DrawWorld(const Camera& camera, PixelSize screen) {
    _drawList.clear();
    for (SpriteRenderer* renderer : _graphics.SpriteRenderers()) {
        if (renderer->sprite && renderer->color.a > 0.0f) {
            _drawList.push_back(renderer);
        }
    }
    std::sort(_drawList.begin(), _drawList.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return SpriteRenderer::DrawsBefore(*a, *b);
    });
    // DrawStaticLayer returns how many leading sprites the layer already shows, and the loop goes
    // on from there. With 0 the whole list is drawn directly.
    for (size_t index = _signing ? 0 : DrawStaticLayer(camera, screen); index < _drawList.size(); ++index) {
        const SpriteRenderer& renderer = *_drawList[index];
        Vertex corners[4];
        if (MakeQuad(renderer, camera, screen, corners)) {
            AddQuad(renderer.sprite->GetTexture(_graphics), corners);
            ++_stats.sprites;
        }
    }
}

bool Renderer::MakeQuad(const SpriteRenderer& renderer, const Camera& camera, PixelSize screen,
                        Vertex (&corners)[4]) const {
    const Sprite& sprite = *renderer.sprite;
    const Vector2 size = sprite.GetWorldSize();
    const Vector2 pivot = sprite.GetPivot();
    // The rectangle is laid out around the pivot at local (0, 0): a 2 x 1 sprite with pivot (0.5,
    // 0.5) runs from -1 to 1 across and from -0.5 to 0.5 up.
    const float left = -pivot.x * size.x;
    const float right = left + size.x;
    const float bottom = -pivot.y * size.y;
    const float top = bottom + size.y;
    Vector2 uvMin = sprite.GetUvMin();
    Vector2 uvMax = sprite.GetUvMax();
    // Flipping swaps texture coordinates and leaves the corners alone, so a sprite with an
    // off-centre pivot mirrors within its own rectangle and does not jump to the other side.
    if (renderer.flipX) {
        std::swap(uvMin.x, uvMax.x);
    }
    if (renderer.flipY) {
        std::swap(uvMin.y, uvMax.y);
    }
    // Clockwise from the top left as seen on screen; the uv array below and the indices in AddQuad
    // count on this order.
    Vector3 world[4] = {{left, top, 0.0f}, {right, top, 0.0f}, {right, bottom, 0.0f}, {left, bottom, 0.0f}};
    renderer.GetTransform().TransformPoints(world);
    const Vector2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    const Rgba8 tint = Tint(renderer.color, 1.0f);
    float minX = std::numeric_limits<float>::infinity();
    float maxX = -minX;
    float minY = minX;
    float maxY = -minX;
    for (int i = 0; i < 4; ++i) {
        const Vector3 screenPoint = camera.WorldToScreenPoint(world[i], screen);
        corners[i] = {{screenPoint.x, screenPoint.y}, tint, uv[i]};
        minX = std::min(minX, screenPoint.x);
        maxX = std::max(maxX, screenPoint.x);
        minY = std::min(minY, screenPoint.y);
        maxY = std::max(maxY, screenPoint.y);
    }
    const auto width = static_cast<float>(screen.width);
    const auto height = static_cast<float>(screen.height);
    // Tests the bounding box against the screen. A rotated sprite may pass with just an empty
    // corner of its box on screen, which costs a draw but drops nothing visible. The corners are
    // filled in either way.
    return !(maxX < 0.0f || minX > width || maxY < 0.0f || minY > height);
}

size_t Renderer::DrawStaticLayer(const Camera& camera, PixelSize screen) {
    size_t count = 0;
    // Takes the leading run alone, because the layer lies beneath whatever is drawn later. With
    // the order static, static, moving, static the count is 2; the last one has to be drawn
    // directly to stay above the moving sprite.
    while (count < _drawList.size() && _drawList[count]->isStatic) {
        ++count;
    }
    if (count == 0) {
        return 0;
    }
    _layerQuads.clear();
    // The quads are computed anew each frame and compared in their final form, so a moved camera,
    // a new tint or a swapped sprite is noticed without anyone having to report it.
    for (size_t index = 0; index < count; ++index) {
        LayerQuad quad;
        if (MakeQuad(*_drawList[index], camera, screen, quad.corners)) {
            quad.texture = _drawList[index]->sprite->GetTexture(_graphics);
            _layerQuads.push_back(quad);
        }
    }
    const auto same = [](const LayerQuad& a, const LayerQuad& b) {
        if (a.texture != b.texture) {
            return false;
        }
        for (int i = 0; i < 4; ++i) {
            const Vertex& p = a.corners[i];
            const Vertex& q = b.corners[i];
            if (!(p.position == q.position && p.color == q.color && p.uv == q.uv)) {
                return false;
            }
        }
        return true;
    };
    const Color clear = camera.backgroundColor;
    const bool unchanged =
        _layerValid && _layerScreen == screen && _layerClear == clear &&
        std::equal(_layerQuads.begin(), _layerQuads.end(), _layerDrawn.begin(), _layerDrawn.end(), same);
    // DrawLayer may still fail here if the back end has lost its picture; the layer is then built
    // again below.
    if (unchanged && _backend->DrawLayer()) {
        _stats.sprites += static_cast<int32_t>(_layerQuads.size());
        return count;
    }
    // Cleared first, so that an early return does not leave an old layer marked as usable.
    _layerValid = false;
    if (!_backend->BeginLayer(clear)) {
        return 0; // no layer: drawn directly with the rest
    }
    for (const LayerQuad& quad : _layerQuads) {
        AddQuad(quad.texture, quad.corners);
    }
    // The quads are still waiting in the batch; without this they would be drawn after EndLayer,
    // onto the output and not into the layer.
    Flush();
    _backend->EndLayer();
    _layerDrawn = _layerQuads;
    _layerScreen = screen;
    _layerClear = clear;
    // Replaces what is on the output, so it has to come before the remaining sprites and the
    // canvases.
    _layerValid = _backend->DrawLayer();
    if (!_layerValid) {
        return 0; // lost at once: drawn directly with the rest
    }
    _stats.sprites += static_cast<int32_t>(_layerQuads.size());
    return count;
}

void Renderer::DrawCanvas(Canvas& canvas) {
    DrawNode(*canvas.GetSceneObject(), canvas.RootFrame(), canvas, 1.0f);
}

void Renderer::DrawNode(SceneObject& object, const UIFrame& frame, const Canvas& canvas, float alpha) {
    if (!object.ActiveSelf()) {
        return;
    }
    if (const auto* group = object.GetComponent<CanvasGroup>(); group != nullptr && group->IsEnabled()) {
        alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
    if (alpha <= 0.0f) {
        return; // nothing below can show
    }
    const UIRect rect = frame.CanvasRect();
    // Canvas y grows up, so the top edge is y + height; the conversion turns it into the smallest
    // pixel y of the box.
    const Vector2 topLeft = canvas.CanvasToScreen({rect.x, rect.y + rect.height});
    const float scale = canvas.GetScaleFactor();
    if (const auto* image = object.GetComponent<UIImage>(); image != nullptr && image->IsEnabled() &&
                                                            image->color.a > 0.0f && rect.width > 0.0f &&
                                                            rect.height > 0.0f) {
        float fill = 1.0f;
        if (image->type == ImageType::Filled) {
            fill = image->GetFillAmount();
        }
        if (fill > 0.0f) {
            Vector2 uvMin{0.0f, 0.0f};
            Vector2 uvMax{1.0f, 1.0f};
            TextureId texture = NoTexture;
            if (image->sprite) {
                uvMin = image->sprite->GetUvMin();
                uvMax = image->sprite->GetUvMax();
                texture = image->sprite->GetTexture(_graphics);
            }
            float x0 = topLeft.x;
            float x1 = topLeft.x + rect.width * scale;
            const float y0 = topLeft.y;
            const float y1 = topLeft.y + rect.height * scale;
            if (fill < 1.0f) {
                // Horizontal fill: the visible part keeps its place and shows its part of the sprite.
                const float u = uvMin.x + (uvMax.x - uvMin.x) * fill;
                // Cuts position and texture by the same share, so the sprite is not squeezed. With
                // x from 100 to 300, u from 0 to 1 and fill 0.25, Left ends at x 150 and u 0.25,
                // while Right starts at x 250 and u 0.75.
                if (image->fillOrigin == FillOrigin::Left) {
                    x1 = x0 + (x1 - x0) * fill;
                    uvMax.x = u;
                } else {
                    x0 = x1 - (x1 - x0) * fill;
                    uvMin.x = uvMax.x - (u - uvMin.x);
                }
            }
            const Rgba8 tint = Tint(image->color, alpha);
            const Vertex corners[4] = {{{x0, y0}, tint, {uvMin.x, uvMin.y}},
                                       {{x1, y0}, tint, {uvMax.x, uvMin.y}},
                                       {{x1, y1}, tint, {uvMax.x, uvMax.y}},
                                       {{x0, y1}, tint, {uvMin.x, uvMax.y}}};
            AddQuad(texture, corners);
            ++_stats.images;
        }
    }
    if (const auto* label = object.GetComponent<Text>(); label != nullptr && label->IsEnabled() &&
                                                         (!label->text.empty() || label->caret) &&
                                                         label->color.a > 0.0f) {
        // Font size 36 at canvas scale 0.5 and frame scale 1 gives 18 pixels. The absolute value
        // keeps a mirrored element's size positive; text that rounds to 0 pixels is skipped, its
        // caret too.
        const auto pixels = static_cast<int32_t>(
            std::lround(static_cast<float>(label->fontSize) * scale * std::abs(frame.scale.y)));
        if (pixels >= 1) {
            Flush(); // text is drawn in order with the quads around it
            TextRequest request;
            request.text = label->text;
            request.pixelSize = pixels;
            request.color = Tint(label->color, alpha);
            request.box = {topLeft.x, topLeft.y, rect.width * scale, rect.height * scale};
            request.horizontal = Text::Horizontal(label->alignment);
            request.vertical = Text::Vertical(label->alignment);
            if (label->overflow == TextOverflow::Shrink) {
                request.pixelSize = ShrunkToFit(*_backend, request.text, pixels, request.box);
                request.clip = request.box; // even one pixel high, nothing spills out
            }
            // A label may get this far with a caret alone, as an empty input field does.
            if (!request.text.empty()) {
                _backend->DrawText(request);
                ++_stats.texts;
            }
            if (label->caret) {
                DrawCaret(request);
            }
        }
    }
    // Children come after their parent and so lie on top of it, later siblings over earlier ones.
    // The group alpha gathered so far is passed down, and each child's frame is built from this
    // one without climbing to the root again.
    for (SceneObject* child : object.GetChildren()) {
        DrawNode(*child, RectTransform::ChildFrame(frame, *child), canvas, alpha);
    }
}

void Renderer::DrawCaret(const TextRequest& request) {
    // As high as a line, a twelfth of the size wide (at least 2 pixels), at the text's end.
    const Vector2 measured =
        _backend->MeasureText(request.text.empty() ? std::string_view("|") : request.text, request.pixelSize);
    const float width = request.text.empty() ? 0.0f : measured.x;
    const float height = measured.y;
    const float thickness = std::max(2.0f, std::round(static_cast<float>(request.pixelSize) / 12.0f));
    float left = request.box.x;
    if (request.horizontal == HorizontalAlignment::Center) {
        left += (request.box.width - width) * 0.5f;
    } else if (request.horizontal == HorizontalAlignment::Right) {
        left += request.box.width - width;
    }
    float top = request.box.y;
    if (request.vertical == VerticalAlignment::Middle) {
        top += (request.box.height - height) * 0.5f;
    } else if (request.vertical == VerticalAlignment::Bottom) {
        top += request.box.height - height;
    }
    // One pixel away from the text, on the side where the line ends. With left 100, width 50 and
    // thickness 2 the caret spans 151 to 153, or 97 to 99 for a right-to-left line.
    const float x0 =
        std::round(IsRightToLeftLine(request.text) ? left - thickness - 1.0f : left + width + 1.0f);
    const float x1 = x0 + thickness;
    const float y0 = std::round(top + height * 0.1f);
    const float y1 = std::round(top + height * 0.9f);
    const Vertex corners[4] = {{{x0, y0}, request.color, {0.0f, 0.0f}},
                               {{x1, y0}, request.color, {1.0f, 0.0f}},
                               {{x1, y1}, request.color, {1.0f, 1.0f}},
                               {{x0, y1}, request.color, {0.0f, 1.0f}}};
    // The text has already gone to the back end, so this quad lands over it and can share a batch
    // with plain quads that follow.
    AddQuad(NoTexture, corners);
}

void Renderer::AddQuad(TextureId texture, const Vertex (&corners)[4]) {
    // A batch has one texture, so a change sends the waiting quads first; that also keeps the
    // drawing order.
    if (texture != _batchTexture) {
        Flush();
        _batchTexture = texture;
    }
    // Indices count from the start of the batch: the second quad has base 4 and adds 4, 5, 6 and
    // 4, 6, 7, two triangles sharing a diagonal.
    const auto base = static_cast<int32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), corners, corners + 4);
    for (const int32_t offset : {0, 1, 2, 0, 2, 3}) {
        _indices.push_back(base + offset);
    }
}

void Renderer::Flush() {
    if (!_vertices.empty() && _backend != nullptr) {
        _backend->DrawTriangles(_batchTexture, _vertices, _indices);
        ++_stats.batches;
    }
    // Emptied after sending so that no quad is drawn twice; the vectors keep their memory for the
    // next batch.
    _vertices.clear();
    _indices.clear();
}

} // namespace engine

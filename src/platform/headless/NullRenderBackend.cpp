// Counting drawing back end: keeps textures and frame statistics, produces a blank read-back.
#include "platform/headless/NullRenderBackend.h"

#include <algorithm>

namespace platform {

// Stands in for a renderer by keeping the registered textures and counting draw requests instead
// of producing pixels. Draw calls add to the current frame's counts, which BeginFrame clears and
// EndFrame copies to the last frame and adds to the totals. Textures sit in two maps, by image
// address and by id, that have to change together.
NullRenderBackend::NullRenderBackend(engine::PixelSize outputSize) : _outputSize(outputSize) {}

engine::TextureId NullRenderBackend::RegisterTexture(std::shared_ptr<const engine::Image> image) {
    if (!image) {
        return engine::NoTexture;
    }
    // The same image gets the same id again, with no count kept, so a single release ends it for
    // every holder. The stored shared pointer keeps the image alive, so its address cannot pass to
    // another image while it is a key.
    if (const auto found = _byImage.find(image.get()); found != _byImage.end()) {
        return found->second;
    }
    const engine::TextureId id = _nextId++;
    _byImage.emplace(image.get(), id);
    _textures.emplace(id, std::move(image));
    return id;
}

void NullRenderBackend::ReleaseTexture(engine::TextureId texture) {
    const auto found = _textures.find(texture);
    if (found == _textures.end()) {
        return;
    }
    // The address is read through the found entry, so this erase has to come before that entry
    // goes.
    _byImage.erase(found->second.get());
    _textures.erase(found);
}

engine::PixelSize NullRenderBackend::TextureSize(engine::TextureId texture) const {
    const auto found = _textures.find(texture);
    return found == _textures.end() ? engine::PixelSize{}
                                    : engine::PixelSize{found->second->width, found->second->height};
}

void NullRenderBackend::BeginFrame(engine::Color clearColor) {
    _clearColor = clearColor;
    _frame = {};
    _frameTextCount = 0;
}

void NullRenderBackend::DrawTriangles(engine::TextureId texture, std::span<const engine::Vertex> vertices,
                                      std::span<const int32_t> indices) {
    // Drawing without a texture counts; an id that was never registered or is already released
    // does not.
    if (texture != engine::NoTexture && !_textures.contains(texture)) {
        return;
    }
    // Without indices the vertices themselves are the corners: 6 vertices make 2 triangles, as do
    // 4 vertices with 6 indices. Corners left over after the last full three are dropped.
    const size_t corners = indices.empty() ? vertices.size() : indices.size();
    if (corners < 3) {
        return;
    }
    ++_frame.batches;
    _frame.triangles += static_cast<int64_t>(corners / 3);
}

void NullRenderBackend::DrawText(const engine::TextRequest& request) {
    ++_frame.texts;
    // Both lists grow together, and only when this frame has more texts than any before it;
    // otherwise the old slot is overwritten.
    if (_frameTextCount == _frameTexts.size()) {
        _frameTexts.emplace_back();
        _frameTextRequests.emplace_back();
    }
    _frameTexts[_frameTextCount] = request.text;
    DrawnText& drawn = _frameTextRequests[_frameTextCount];
    drawn.text = request.text;
    drawn.pixelSize = request.pixelSize;
    drawn.box = request.box;
    drawn.clip = request.clip;
    ++_frameTextCount;
}

engine::Vector2 NullRenderBackend::MeasureText(std::string_view text, int32_t pixelSize) {
    if (text.empty()) {
        return {};
    }
    // The widest line sets the width and a trailing line feed still adds a line: "ab\ncde" at size
    // 20 measures 3 * 20 * 0.5 = 30 by 2 * 20 = 40.
    size_t lines = 1;
    size_t longest = 0;
    size_t current = 0;
    for (const char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    const float size = static_cast<float>(pixelSize);
    return {static_cast<float>(longest) * size * GlyphWidthFactor, static_cast<float>(lines) * size};
}

void NullRenderBackend::SetClip(std::optional<engine::PixelRect> /*clip*/) { ++_frame.clipChanges; }

void NullRenderBackend::EndFrame() {
    // BeginFrame left this at zero, so it becomes 1 and the totals grow by one frame.
    ++_frame.frames;
    _lastFrame = _frame;
    _totals.frames += _frame.frames;
    _totals.batches += _frame.batches;
    _totals.triangles += _frame.triangles;
    _totals.texts += _frame.texts;
    _totals.clipChanges += _frame.clipChanges;
}

engine::Image NullRenderBackend::ReadPixels() {
    return engine::Image(_outputSize.width, _outputSize.height, engine::ToRgba8(_clearColor));
}

} // namespace platform

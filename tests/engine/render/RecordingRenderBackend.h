// Test drawing back end that keeps every batch and text of the last frame, in order.
#pragma once

#include "engine/render/RenderBackend.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct RecordedBatch {
    engine::TextureId texture = engine::NoTexture;
    std::vector<engine::Vertex> vertices; // expanded through the indices: three per triangle
};

struct RecordedText {
    std::string text;
    engine::TextRequest request; // request.text is not kept (it points into the label)
};

// Draw calls in the order they came; `sequence` interleaves them ("batch:<texture>", "text:<string>",
// "layer" for a copy of the cached layer). With `layers` on it keeps a cached layer as a target
// texture would: the batches drawn into it are `layerBatches`, kept until the next build.
class RecordingRenderBackend final : public engine::RenderBackend {
public:
    explicit RecordingRenderBackend(engine::PixelSize size = {540, 960}, bool layers = false)
        : _size(size), _layers(layers) {}

    engine::TextureId RegisterTexture(std::shared_ptr<const engine::Image> image) override {
        ++registerCalls;
        for (const auto& [id, known] : _images) {
            if (known.get() == image.get()) {
                return id;
            }
        }
        const engine::TextureId id = _next++;
        _images[id] = std::move(image);
        return id;
    }
    void ReleaseTexture(engine::TextureId texture) override { _images.erase(texture); }
    engine::PixelSize TextureSize(engine::TextureId texture) const override {
        const auto found = _images.find(texture);
        return found == _images.end() ? engine::PixelSize{}
                                      : engine::PixelSize{found->second->width, found->second->height};
    }
    void BeginFrame(engine::Color clear) override {
        ++begun;
        clearColor = clear;
        batches.clear();
        texts.clear();
        sequence.clear();
    }
    using engine::RenderBackend::DrawTriangles;
    void DrawTriangles(engine::TextureId texture, std::span<const engine::Vertex> vertices,
                       std::span<const int32_t> indices) override {
        RecordedBatch batch{texture, {}};
        std::vector<RecordedBatch>& into = _inLayer ? layerBatches : batches;
        if (indices.empty()) {
            batch.vertices.assign(vertices.begin(), vertices.end());
        } else {
            for (const int32_t index : indices) {
                batch.vertices.push_back(vertices[static_cast<size_t>(index)]);
            }
        }
        into.push_back(std::move(batch));
        if (!_inLayer) {
            sequence.push_back("batch:" + std::to_string(texture));
        }
    }
    void DrawText(const engine::TextRequest& request) override {
        RecordedText text{std::string(request.text), request};
        text.request.text = {};
        texts.push_back(std::move(text));
        sequence.push_back("text:" + std::string(request.text));
    }
    engine::Vector2 MeasureText(std::string_view text, int32_t pixelSize) override {
        return {static_cast<float>(text.size()) * static_cast<float>(pixelSize) * 0.5f,
                static_cast<float>(pixelSize)};
    }
    void SetClip(std::optional<engine::PixelRect> /*clip*/) override {}
    void EndFrame() override { ++frames; }
    bool BeginLayer(engine::Color clear) override {
        if (!_layers || _inLayer) {
            return false;
        }
        ++layerBuilds;
        layerClearColor = clear;
        layerBatches.clear();
        _layerSize = _size;
        _inLayer = true;
        return true;
    }
    void EndLayer() override { _inLayer = false; }
    bool DrawLayer() override {
        if (!_layers || _inLayer || _layerSize != _size) {
            return false;
        }
        sequence.emplace_back("layer");
        return true;
    }
    // As a device that lost its render targets: the layer is gone until it is drawn again.
    void LoseLayer() { _layerSize = {}; }
    // With keepsOutput on, as an offscreen picture: it shows the last frame until the next begins.
    std::optional<uint64_t> KeptFrame() const override {
        return keepsOutput ? std::optional<uint64_t>(static_cast<uint64_t>(begun)) : std::nullopt;
    }
    engine::PixelSize OutputSize() const override { return _size; }
    engine::Image ReadPixels() override { return engine::Image(_size.width, _size.height); }

    void SetOutputSize(engine::PixelSize size) { _size = size; }
    [[nodiscard]] size_t QuadCount() const {
        size_t quads = 0;
        for (const RecordedBatch& batch : batches) {
            quads += batch.vertices.size() / 6;
        }
        return quads;
    }

    engine::Color clearColor{};
    std::vector<RecordedBatch> batches;
    std::vector<RecordedText> texts;
    std::vector<std::string> sequence;
    int frames = 0;
    int begun = 0;
    bool keepsOutput = false;
    int registerCalls = 0;
    int layerBuilds = 0;
    engine::Color layerClearColor{};
    std::vector<RecordedBatch> layerBatches;

private:
    engine::PixelSize _size;
    bool _layers;
    bool _inLayer = false;
    engine::PixelSize _layerSize{};
    std::map<engine::TextureId, std::shared_ptr<const engine::Image>> _images;
    engine::TextureId _next = 1;
};

// The art's contact sheet as interface images and labels.
#include "content/art/ArtSheet.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace content {

namespace {

constexpr int32_t CellHeight = ArtSheet::BoxHeight + ArtSheet::LabelHeight;

// Light and dark squares behind each sprite, so its clear parts show as clear.
engine::SpritePtr Checker() {
    constexpr int32_t Square = 10;
    auto image = std::make_shared<engine::Image>(ArtSheet::BoxWidth, ArtSheet::BoxHeight);
    for (int32_t y = 0; y < image->height; ++y) {
        for (int32_t x = 0; x < image->width; ++x) {
            const bool light = ((x / Square) + (y / Square)) % 2 == 0;
            image->At(x, y) = light ? engine::Rgba8{58, 60, 74, 255} : engine::Rgba8{40, 42, 54, 255};
        }
    }
    return engine::Sprite::Create(std::move(image), 1.0f, "ArtSheet/Checker");
}

// A top-left anchored element at (left, top) output pixels from the sheet's top left.
engine::RectTransform* Place(engine::SceneObject* object, float left, float top, float width, float height) {
    auto* layout = object->AddComponent<engine::RectTransform>();
    layout->anchorMin = {0.0f, 1.0f};
    layout->anchorMax = {0.0f, 1.0f};
    layout->pivot = {0.0f, 1.0f};
    layout->sizeDelta = {width, height};
    layout->anchoredPosition = {left, -top};
    return layout;
}

} // namespace

engine::PixelSize ArtSheet::Size(size_t spriteCount) {
    const auto rows = static_cast<int32_t>((spriteCount + Columns - 1) / Columns);
    return {Gap + Columns * (BoxWidth + Gap), Gap + std::max(rows, 1) * (CellHeight + Gap)};
}

std::string ArtSheet::Label(const std::string& name) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t slash = name.find('/', start);
        parts.push_back(name.substr(start, slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    if (parts.size() < 2) {
        return name;
    }
    // The last part that is not a frame number goes below (a shape's name is the longest part
    // there is), but never the kind; the others stay above in their order.
    size_t below = parts.size() - 1;
    while (below > 1 && parts[below].find_first_not_of("0123456789") == std::string::npos) {
        --below;
    }
    std::string above;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i != below) {
            above += (above.empty() ? "" : "/") + parts[i];
        }
    }
    return above + "\n" + parts[below];
}

void ArtSheet::Build(const SpriteLibrary& sprites) {
    using engine::SceneObject;
    auto* camera = SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.07f, 0.07f, 0.10f, 1.0f};
    auto* canvas = SceneObject::Create("ArtSheet")->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 1.0f;
    const engine::SpritePtr checker = Checker();

    const std::vector<std::string>& names = sprites.Names();
    for (size_t index = 0; index < names.size(); ++index) {
        const std::string& name = names[index];
        const auto left = static_cast<float>(Gap + static_cast<int32_t>(index % Columns) * (BoxWidth + Gap));
        const auto top = static_cast<float>(Gap + static_cast<int32_t>(index / Columns) * (CellHeight + Gap));
        SceneObject* cell = SceneObject::Create(name, canvas->GetSceneObject());
        Place(cell, left, top, BoxWidth, BoxHeight);
        cell->AddComponent<engine::UIImage>(checker);

        const engine::SpritePtr& sprite = sprites.Get(name);
        const engine::PixelRect pixels = sprite->GetRect();
        // Large images shrink to fit the box; tiny ones (sparks, shards) grow to MinimumSide so they
        // can be judged; the rest show at their own size.
        const float longest = std::max(pixels.width, pixels.height);
        const float scale = std::min(
            {std::max(1.0f, MinimumSide / longest), BoxWidth / pixels.width, BoxHeight / pixels.height});
        SceneObject* shown = SceneObject::Create("Sprite", cell);
        auto* layout = shown->AddComponent<engine::RectTransform>();
        layout->sizeDelta = {pixels.width * scale, pixels.height * scale}; // centred in the box
        shown->AddComponent<engine::UIImage>(sprite);

        SceneObject* label = SceneObject::Create("Label", canvas->GetSceneObject());
        Place(label, left, top + BoxHeight + 2.0f, BoxWidth, LabelHeight - 2.0f);
        auto* text = label->AddComponent<engine::Text>(Label(name), LabelSize);
        text->alignment = engine::TextAnchor::UpperCenter;
        text->color = {0.82f, 0.84f, 0.90f, 1.0f};
    }
}

} // namespace content

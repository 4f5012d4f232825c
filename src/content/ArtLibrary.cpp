// Every image of the game, made once at start-up and looked up by name.
#include "content/ArtLibrary.h"

#include "board/BlockShapes.h"
#include "content/BlockArt.h"
#include "content/BlockPalette.h"
#include "content/EffectArt.h"
#include "content/InterfaceArt.h"

#include <array>
#include <future>
#include <stdexcept>
#include <utility>

namespace content {

namespace {

// Draws the game's images once and hands them out under slash-separated names. The constructor
// starts one asynchronous task per group of images, each returning pairs of name and image, then
// collects the groups in a fixed order and feeds them to Add, which fills the name list and the
// image map together. The name builders serve both those tasks and the callers that ask for an
// image, so a key is spelled in one place. Look-ups read the map; Take also removes the image from
// it but leaves its name in the list.
BlockType ShapeType(int32_t shapeIndex) {
    if (shapeIndex < 0 || shapeIndex >= ArtLibrary::ShapeCount) {
        throw std::out_of_range("no block shape number " + std::to_string(shapeIndex));
    }
    return static_cast<BlockType>(shapeIndex);
}
std::string ShapeName(int32_t shapeIndex) { return std::string(BlockTypeName(ShapeType(shapeIndex))); }
std::string ColorName(int32_t colorIndex) {
    // The cast turns a negative index into a huge one, so at() rejects it just as it rejects an
    // index past the end.
    return std::string(ColorNames.at(static_cast<size_t>(colorIndex)));
}

// The warning layer is a soft glow; half the board's resolution is plenty.
int32_t WarningLayerCellPixels(int32_t cellPixels) { return cellPixels / 2; }

} // namespace

std::string ArtLibrary::BlockName(int32_t colorIndex, int32_t shapeIndex) {
    return "Block/" + ColorName(colorIndex) + "/" + ShapeName(shapeIndex);
}
std::string ArtLibrary::ShadowName(int32_t shapeIndex) { return "Shadow/" + ShapeName(shapeIndex); }
std::string ArtLibrary::GameOverName(int32_t shapeIndex) { return "GameOver/" + ShapeName(shapeIndex); }
std::string ArtLibrary::GhostName(int32_t shapeIndex) { return "Ghost/" + ShapeName(shapeIndex); }
std::string ArtLibrary::ElectricName(int32_t shapeIndex, int32_t frame) {
    return "Electric/" + ShapeName(shapeIndex) + "/" + std::to_string(frame);
}
std::string ArtLibrary::SparkName(int32_t colorIndex) {
    return "Explosion/" + ColorName(colorIndex) + "/Spark";
}
std::string ArtLibrary::ShardName(int32_t colorIndex) {
    return "Explosion/" + ColorName(colorIndex) + "/Shard";
}
std::string ArtLibrary::ComboBadgeName(int32_t combosCount) {
    return "ComboBadge/" + std::to_string(combosCount);
}
std::string ArtLibrary::MedalName(int32_t rank) { return "Medal/" + std::to_string(rank); }

// The span points into the shape's own cell array and copies nothing, so it is valid only as long
// as that shape is.
std::span<const SquareCoordinate> ArtLibrary::ShapeCells(int32_t shapeIndex) {
    const BlockShape& shape = GetBlockShape(ShapeType(shapeIndex));
    return {shape.cells.data(), shape.cellCount};
}

// Keeps an image's size in the world independent of the resolution it was drawn at. With 96-pixel
// cells the warning layer is drawn at 48 pixels a cell, so it reports 48 / DistanceBetweenSquares.
// Names without an entry get the common value, unknown names included.
float ArtLibrary::PixelsPerUnitOf(std::string_view name) const {
    const auto other = _otherCellPixels.find(name);
    return other == _otherCellPixels.end() ? PixelsPerUnit()
                                           : static_cast<float>(other->second) / DistanceBetweenSquares;
}

ArtLibrary::ArtLibrary(int32_t cellPixels) : _cellPixels(cellPixels) {
    // Must come from the same function as the size passed to MakeWarningLayer below: an odd cell
    // size of 97 is halved to 48 in both places, so the recorded density matches the drawn pixels.
    _otherCellPixels.emplace("WarningLayer", WarningLayerCellPixels(cellPixels));
    // The images are independent, so groups of them are drawn on worker threads at once; they are
    // added in a fixed order afterwards, so the library is the same whatever the timing.
    using Named = std::vector<std::pair<std::string, engine::Image>>;
    // The position in this list matters later: the first ShapeCount entries are the block groups,
    // one per shape, and the remaining groups follow in launch order.
    std::vector<std::future<Named>> groups;
    // The async policy forces a thread of its own; the default policy may put the work off until
    // get(). If a group throws, destroying the remaining futures waits for their tasks, so none
    // outlives the constructor.
    auto launch = [&groups](auto make) { groups.push_back(std::async(std::launch::async, make)); };

    for (int32_t shape = 0; shape < ShapeCount; ++shape) {
        // The shape is captured by value because the task may run after the loop has moved on.
        launch([shape, cellPixels] {
            std::array<engine::Image, ColorCount> colors =
                BlockArt::MakeEveryColor(ShapeCells(shape), cellPixels);
            Named named;
            // Colours are appended in index order, so an entry's position in the group is its
            // colour index. The collecting loop below relies on this.
            for (int32_t color = 0; color < ColorCount; ++color) {
                named.emplace_back(BlockName(color, shape), std::move(colors[static_cast<size_t>(color)]));
            }
            return named;
        });
    }
    for (int32_t shape = 0; shape < ShapeCount; ++shape) {
        launch([shape, cellPixels] {
            const auto cells = ShapeCells(shape);
            Named named;
            named.emplace_back(ShadowName(shape), BlockArt::MakeShadow(cells, cellPixels));
            named.emplace_back(GameOverName(shape), BlockArt::MakeGameOver(cells, cellPixels));
            named.emplace_back(GhostName(shape), BlockArt::MakeGhost(cells, cellPixels));
            for (int32_t frame = 0; frame < ElectricFrames; ++frame) {
                named.emplace_back(ElectricName(shape, frame),
                                   BlockArt::MakeElectric(cells, cellPixels, frame));
            }
            return named;
        });
    }
    launch([cellPixels] {
        Named named;
        for (int32_t color = 0; color < ColorCount; ++color) {
            named.emplace_back(SparkName(color), EffectArt::MakeSpark(color, 32));
            named.emplace_back(ShardName(color), EffectArt::MakeShard(color, 20));
        }
        named.emplace_back("Explosion/Ring", EffectArt::MakeRing(128));
        named.emplace_back("HintSquare", EffectArt::MakeHintSquare(cellPixels));
        named.emplace_back("HintArrowBackground", EffectArt::MakeHintArrowBackground(64));
        named.emplace_back("HintArrow", EffectArt::MakeHintArrow(64));
        named.emplace_back("WarningLayer", EffectArt::MakeWarningLayer(BoardColumns, BoardRows,
                                                                       WarningLayerCellPixels(cellPixels)));
        return named;
    });
    launch([cellPixels] {
        Named named;
        named.emplace_back("Backdrop", InterfaceArt::MakeBackdrop(270, 480));
        named.emplace_back("BoardBackground", InterfaceArt::MakeBoardBackground(BoardColumns, BoardRows,
                                                                                SpawningRows, cellPixels));
        named.emplace_back("Panel", InterfaceArt::MakePanel(192));
        named.emplace_back("Button/Primary", InterfaceArt::MakeButton(256, 88, 150.0f));
        named.emplace_back("Button/Secondary", InterfaceArt::MakeButton(256, 88, 265.0f));
        named.emplace_back("Button/Warm", InterfaceArt::MakeButton(256, 88, 30.0f));
        named.emplace_back("Button/Round", InterfaceArt::MakeRoundButton(96, 205.0f));
        return named;
    });
    // Nothing is captured: the images of this group have fixed pixel sizes that do not depend on
    // the cell size.
    launch([] {
        static constexpr std::pair<Icon, std::string_view> Icons[] = {
            {Icon::Pause, "Pause"}, {Icon::Play, "Play"},   {Icon::Replay, "Replay"}, {Icon::Home, "Home"},
            {Icon::Rank, "Rank"},   {Icon::Rate, "Rate"},   {Icon::Video, "Video"},   {Icon::Close, "Close"},
            {Icon::Music, "Music"}, {Icon::Sound, "Sound"},
        };
        Named named;
        for (const auto& [icon, name] : Icons) {
            named.emplace_back("Icon/" + std::string(name), InterfaceArt::MakeIcon(icon, 64));
        }
        named.emplace_back("Switch/MusicOn", InterfaceArt::MakeSwitch(Icon::Music, true, 96));
        named.emplace_back("Switch/MusicOff", InterfaceArt::MakeSwitch(Icon::Music, false, 96));
        named.emplace_back("Switch/SoundOn", InterfaceArt::MakeSwitch(Icon::Sound, true, 96));
        named.emplace_back("Switch/SoundOff", InterfaceArt::MakeSwitch(Icon::Sound, false, 96));
        // Ranks count from 1, giving Medal/1 to Medal/3.
        for (int32_t rank = 1; rank <= 3; ++rank) {
            named.emplace_back(MedalName(rank), InterfaceArt::MakeMedal(rank, 64));
        }
        return named;
    });
    launch([] {
        Named named;
        // Badges start at a combo of 2, so the last one is for 1 + ComboBadgeCount: a count of 4
        // would give ComboBadge/2 to ComboBadge/5.
        for (int32_t combos = 2; combos < 2 + ComboBadgeCount; ++combos) {
            named.emplace_back(ComboBadgeName(combos), InterfaceArt::MakeComboBadge(combos, 160));
        }
        named.emplace_back("LevelBar/Frame", InterfaceArt::MakeBarFrame(256, 28));
        named.emplace_back("LevelBar/Fill", InterfaceArt::MakeBarFill(256, 28));
        named.emplace_back("White", engine::Image(4, 4, {255, 255, 255, 255}));
        return named;
    });

    // The blocks come back shape by shape; they are listed colour by colour.
    std::vector<Named> blockGroups;
    blockGroups.reserve(static_cast<size_t>(ShapeCount));
    for (int32_t shape = 0; shape < ShapeCount; ++shape) {
        // get() waits for the task and rethrows what it threw, so a failed drawing ends the
        // construction here.
        blockGroups.push_back(groups[static_cast<size_t>(shape)].get());
    }
    // All shapes of colour 0 come first, then all of colour 1: colour c and shape s land at
    // position c * ShapeCount + s of the name list.
    for (int32_t color = 0; color < ColorCount; ++color) {
        for (Named& blocks : blockGroups) {
            auto& [name, image] = blocks[static_cast<size_t>(color)];
            Add(std::move(name), std::move(image));
        }
    }
    for (size_t group = ShapeCount; group < groups.size(); ++group) {
        // The vector returned by get() lives until the loop ends, so names and images can be moved
        // out of it.
        for (auto& [name, image] : groups[group].get()) {
            Add(std::move(name), std::move(image));
        }
    }
}

// The name is copied into the list before it is moved into the map; the other way round would list
// a moved-from string. Names have to be unique, since a repeated one would be listed twice while
// the map keeps its first image.
void ArtLibrary::Add(std::string name, engine::Image image) {
    _names.push_back(name);
    _images.emplace(std::move(name), std::make_shared<const engine::Image>(std::move(image)));
}

// Returns null for an unknown or already taken name, where Get throws. The returned pointer shares
// ownership, so the image outlives a later Take.
ImagePtr ArtLibrary::Find(std::string_view name) const {
    const auto found = _images.find(name);
    return found == _images.end() ? nullptr : found->second;
}

// Gives up the library's own reference, so the image is freed once the caller and other holders
// let go. A second Take of the same name returns null. PixelsPerUnitOf still answers for a taken
// name, as it reads a separate table.
ImagePtr ArtLibrary::Take(std::string_view name) {
    const auto found = _images.find(name);
    if (found == _images.end()) {
        return nullptr;
    }
    ImagePtr image = std::move(found->second);
    _images.erase(found);
    return image;
}

// The reference is backed by the library's entry, so it must not be kept past a Take of the same
// name unless someone else holds the image.
const engine::Image& ArtLibrary::Get(std::string_view name) const {
    const auto found = _images.find(name);
    if (found == _images.end()) {
        throw std::out_of_range("no image named " + std::string(name));
    }
    return *found->second;
}

} // namespace content

// Every image of the game, made once at start-up and looked up by name.
#include "content/art/ArtLibrary.h"

#include "content/art/ArtCache.h"

#include "board/BlockShapes.h"
#include "content/art/BlockArt.h"
#include "content/art/BlockPalette.h"
#include "content/art/CompactImage.h"
#include "content/art/EffectArt.h"
#include "content/art/InterfaceArt.h"

#include "engine/base/Work.h"

#include <array>
#include <future>
#include <stdexcept>
#include <utility>

namespace content {

namespace {

BlockType ShapeType(int32_t shapeIndex) {
    if (shapeIndex < 0 || shapeIndex >= ArtLibrary::ShapeCount) {
        throw std::out_of_range("no block shape number " + std::to_string(shapeIndex));
    }
    return static_cast<BlockType>(shapeIndex);
}
std::string ShapeName(int32_t shapeIndex) { return std::string(BlockTypeName(ShapeType(shapeIndex))); }
std::string ColorName(int32_t colorIndex) {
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

std::span<const SquareCoordinate> ArtLibrary::ShapeCells(int32_t shapeIndex) {
    const BlockShape& shape = GetBlockShape(ShapeType(shapeIndex));
    return {shape.cells.data(), shape.cellCount};
}

float ArtLibrary::PixelsPerUnitOf(std::string_view name) const {
    const auto other = _otherCellPixels.find(name);
    return other == _otherCellPixels.end() ? PixelsPerUnit()
                                           : static_cast<float>(other->second) / DistanceBetweenSquares;
}

namespace {

// The shapes of the home screen's title blocks and of the house ads' artwork: made with the home
// screen's art, so its first frame needs nothing else.
bool ShownAtHome(int32_t shape) {
    const auto type = static_cast<BlockType>(shape);
    return type == BlockType::One_Square || type == BlockType::Two_Square_Horizontal ||
           type == BlockType::Four_Square;
}

} // namespace

bool ArtLibrary::Holds(Part part, bool home, bool boardScale) {
    switch (part) {
    case Part::Everything:
        return true;
    case Part::Home:
        return home;
    case Part::Rest:
        return !home;
    case Part::BoardScale:
        return boardScale;
    }
    return false;
}

ArtLibrary::ArtLibrary(int32_t cellPixels, Part part, Holding holding, const ArtCache* cache)
    : _cellPixels(cellPixels) {
    _otherCellPixels.emplace("WarningLayer", WarningLayerCellPixels(cellPixels));
    const bool runs = holding == Holding::Runs;
    const auto partNumber = static_cast<int32_t>(part);
    if (cache != nullptr) {
        const auto hold = [runs](engine::Image&& image) {
            return runs ? HeldAsRuns(image) : std::move(image);
        };
        if (auto kept = cache->Load(partNumber, cellPixels, hold); kept && !kept->empty()) {
            for (ArtCache::Entry& entry : *kept) {
                Add(std::move(entry.name), std::move(entry.image), entry.boardScale);
            }
            return;
        }
    }
    // The images are independent, so groups of them are drawn on worker threads at once; they are
    // added in a fixed order afterwards, so the library is the same whatever the timing. A part
    // holds the same images as the whole library, in the same order, less those of other parts.
    struct Made {
        std::string name;
        engine::Image image;
        bool boardScale = false;
    };
    using Named = std::vector<Made>;
    // Keeps a drawn image as the library holds it, on the thread that drew it.
    auto put = [runs](Named& named, std::string name, engine::Image image, bool boardScale) {
        named.push_back({std::move(name), runs ? HeldAsRuns(image) : std::move(image), boardScale});
    };
    std::vector<std::future<Named>> groups;
    // Art held as runs is in no hurry: its groups are drawn one after another as they are
    // collected, so only one group's pixels and scratch are alive at a time.
    const std::launch policy = holding == Holding::Runs ? std::launch::deferred : engine::WorkPolicy;
    auto launch = [&groups, policy](auto make) { groups.push_back(std::async(policy, make)); };
    // Adds the image that `draw` makes when the part holds it.
    enum Kind { HomeScale, HomeBoard, RestScale, RestBoard };
    auto add = [part, put](Named& named, Kind kind, std::string name, auto draw) {
        const bool boardScale = kind == HomeBoard || kind == RestBoard;
        if (Holds(part, kind == HomeScale || kind == HomeBoard, boardScale)) {
            put(named, std::move(name), draw(), boardScale);
        }
    };

    std::vector<int32_t> blockShapes;
    for (int32_t shape = 0; shape < ShapeCount; ++shape) {
        if (Holds(part, ShownAtHome(shape), true)) {
            blockShapes.push_back(shape);
            launch([shape, cellPixels, put] {
                std::array<engine::Image, ColorCount> colors =
                    BlockArt::MakeEveryColor(ShapeCells(shape), cellPixels);
                Named named;
                for (int32_t color = 0; color < ColorCount; ++color) {
                    put(named, BlockName(color, shape), std::move(colors[static_cast<size_t>(color)]), true);
                }
                return named;
            });
        }
    }
    if (Holds(part, false, true)) {
        for (int32_t shape = 0; shape < ShapeCount; ++shape) {
            launch([shape, cellPixels, put] {
                const auto cells = ShapeCells(shape);
                Named named;
                put(named, ShadowName(shape), BlockArt::MakeShadow(cells, cellPixels), true);
                put(named, GameOverName(shape), BlockArt::MakeGameOver(cells, cellPixels), true);
                put(named, GhostName(shape), BlockArt::MakeGhost(cells, cellPixels), true);
                for (int32_t frame = 0; frame < ElectricFrames; ++frame) {
                    put(named, ElectricName(shape, frame), BlockArt::MakeElectric(cells, cellPixels, frame),
                        true);
                }
                return named;
            });
        }
    }
    launch([cellPixels, add] {
        Named named;
        for (int32_t color = 0; color < ColorCount; ++color) {
            add(named, RestScale, SparkName(color), [color] { return EffectArt::MakeSpark(color, 32); });
            add(named, RestScale, ShardName(color), [color] { return EffectArt::MakeShard(color, 20); });
        }
        add(named, RestScale, "Explosion/Ring", [] { return EffectArt::MakeRing(128); });
        add(named, RestBoard, "HintSquare", [cellPixels] { return EffectArt::MakeHintSquare(cellPixels); });
        add(named, RestScale, "HintArrowBackground", [] { return EffectArt::MakeHintArrowBackground(64); });
        add(named, RestScale, "HintArrow", [] { return EffectArt::MakeHintArrow(64); });
        add(named, RestBoard, "WarningLayer", [cellPixels] {
            return EffectArt::MakeWarningLayer(BoardColumns, BoardRows, WarningLayerCellPixels(cellPixels));
        });
        return named;
    });
    // The backdrop, the home screen's largest image, is drawn alone: the home art is ready when
    // its slowest group is.
    launch([add] {
        Named named;
        add(named, HomeScale, "Backdrop", [] { return InterfaceArt::MakeBackdrop(270, 480); });
        return named;
    });
    launch([cellPixels, add] {
        Named named;
        add(named, RestBoard, "BoardBackground", [cellPixels] {
            return InterfaceArt::MakeBoardBackground(BoardColumns, BoardRows, SpawningRows, cellPixels);
        });
        add(named, HomeScale, "Panel", [] { return InterfaceArt::MakePanel(192); });
        add(named, HomeScale, "Button/Primary", [] { return InterfaceArt::MakeButton(256, 88, 150.0f); });
        add(named, HomeScale, "Button/Secondary", [] { return InterfaceArt::MakeButton(256, 88, 265.0f); });
        add(named, HomeScale, "Button/Warm", [] { return InterfaceArt::MakeButton(256, 88, 30.0f); });
        add(named, HomeScale, "Button/Round", [] { return InterfaceArt::MakeRoundButton(96, 205.0f); });
        return named;
    });
    launch([add] {
        static constexpr std::pair<Icon, std::string_view> Icons[] = {
            {Icon::Pause, "Pause"}, {Icon::Play, "Play"},   {Icon::Replay, "Replay"}, {Icon::Home, "Home"},
            {Icon::Rank, "Rank"},   {Icon::Rate, "Rate"},   {Icon::Video, "Video"},   {Icon::Close, "Close"},
            {Icon::Music, "Music"}, {Icon::Sound, "Sound"},
        };
        Named named;
        for (const auto& [icon, name] : Icons) {
            const Icon drawn = icon; // a structured binding cannot be captured before clang 16
            add(named, HomeScale, "Icon/" + std::string(name),
                [drawn] { return InterfaceArt::MakeIcon(drawn, 64); });
        }
        add(named, HomeScale, "Switch/MusicOn",
            [] { return InterfaceArt::MakeSwitch(Icon::Music, true, 96); });
        add(named, HomeScale, "Switch/MusicOff",
            [] { return InterfaceArt::MakeSwitch(Icon::Music, false, 96); });
        add(named, HomeScale, "Switch/SoundOn",
            [] { return InterfaceArt::MakeSwitch(Icon::Sound, true, 96); });
        add(named, HomeScale, "Switch/SoundOff",
            [] { return InterfaceArt::MakeSwitch(Icon::Sound, false, 96); });
        for (int32_t rank = 1; rank <= 3; ++rank) {
            add(named, HomeScale, MedalName(rank), [rank] { return InterfaceArt::MakeMedal(rank, 64); });
        }
        return named;
    });
    launch([add] {
        Named named;
        for (int32_t combos = 2; combos < 2 + ComboBadgeCount; ++combos) {
            add(named, RestScale, ComboBadgeName(combos),
                [combos] { return InterfaceArt::MakeComboBadge(combos, 160); });
        }
        add(named, RestScale, "LevelBar/Frame", [] { return InterfaceArt::MakeBarFrame(256, 28); });
        add(named, RestScale, "LevelBar/Fill", [] { return InterfaceArt::MakeBarFill(256, 28); });
        add(named, HomeScale, "White", [] { return engine::Image(4, 4, {255, 255, 255, 255}); });
        return named;
    });

    if (holding == Holding::Runs) {
        // The last groups hold the largest images (the board's background, the warning layer):
        // drawn first, they are never beside the runs of all the others.
        for (size_t group = groups.size(); group-- > 0;) {
            groups[group].wait();
        }
    }
    // Drawn now, the art is also kept in the cache for the next start, in the library's order, an
    // image at a time (one held as runs is painted back for it alone).
    const std::unique_ptr<ArtCache::Writer> writer =
        cache != nullptr ? cache->Write(partNumber, cellPixels) : nullptr;
    auto keep = [this, &writer, runs](Made& made) {
        if (writer && runs) {
            writer->Add(made.name, made.image.WithPixels(), made.boardScale);
        } else if (writer) {
            writer->Add(made.name, made.image, made.boardScale);
        }
        Add(std::move(made.name), std::move(made.image), made.boardScale);
    };
    // The blocks come back shape by shape; they are listed colour by colour.
    std::vector<Named> blockGroups;
    blockGroups.reserve(blockShapes.size());
    for (size_t group = 0; group < blockShapes.size(); ++group) {
        blockGroups.push_back(groups[group].get());
    }
    for (int32_t color = 0; color < ColorCount; ++color) {
        for (Named& blocks : blockGroups) {
            keep(blocks[static_cast<size_t>(color)]);
        }
    }
    for (size_t group = blockShapes.size(); group < groups.size(); ++group) {
        for (Made& made : groups[group].get()) {
            keep(made);
        }
    }
    if (writer) {
        (void)writer->Commit();
    }
}

void ArtLibrary::Add(std::string name, engine::Image image, bool boardScale) {
    _names.push_back(name);
    if (boardScale) {
        _boardScale.insert(name);
    }
    _images.emplace(std::move(name), std::make_shared<const engine::Image>(std::move(image)));
}

bool ArtLibrary::IsBoardScale(std::string_view name) const { return _boardScale.contains(name); }

ImagePtr ArtLibrary::Find(std::string_view name) const {
    const auto found = _images.find(name);
    return found == _images.end() ? nullptr : found->second;
}

ImagePtr ArtLibrary::Take(std::string_view name) {
    const auto found = _images.find(name);
    if (found == _images.end()) {
        return nullptr;
    }
    ImagePtr image = std::move(found->second);
    _images.erase(found);
    return image;
}

const engine::Image& ArtLibrary::Get(std::string_view name) const {
    const auto found = _images.find(name);
    if (found == _images.end()) {
        throw std::out_of_range("no image named " + std::string(name));
    }
    return *found->second;
}

} // namespace content

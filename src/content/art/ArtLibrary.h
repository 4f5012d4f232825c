// Every image of the game, made once at start-up and looked up by name: what an artist would
// have drawn, for the sprites, effects and interface to use.
#pragma once

#include "board/types/BlockType.h"
#include "board/types/SquareCoordinate.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class ArtCache;
using ImagePtr = std::shared_ptr<const engine::Image>;

class ArtLibrary {
public:
    static constexpr int32_t DefaultCellPixels = 64;
    static constexpr float DistanceBetweenSquares = 1.05f; // world units from one board square to the next
    static constexpr int32_t BoardColumns = 8;
    static constexpr int32_t BoardRows = 14;
    static constexpr int32_t SpawningRows = 2;
    static constexpr int32_t ElectricFrames = 3;
    static constexpr int32_t ComboBadgeCount = 5; // chains of 2 to 6 combo steps
    // The nine block shapes, indexed in block-type order (One_Square 0 to Four_Square 8).
    static constexpr int32_t ShapeCount = static_cast<int32_t>(BlockType::None);

    // Which images a library makes: all of them; what the home screen and the scene change show
    // (its interface, the title's blocks), made first at start-up so that its first frame waits
    // for nothing else; the rest (the board, its effects, the game's pop-ups); or every
    // board-scale image, whose pixels follow the cell size, made again when the screen grows.
    // A part lists its images in the whole library's order.
    enum class Part { Everything, Home, Rest, BoardScale };

    // cellPixels: pixels per board square in every board-scale image (blocks, hint square,
    // ghosts, board); the interface images have fixed pixel sizes.
    // How the images are held: with their pixels, or as runs (HeldAsRuns), each turned so as soon
    // as it is drawn, for art that waits long before it is copied anywhere; such images have no
    // pixels of their own but paint them (Image::paint).
    enum class Holding { Pixels, Runs };
    // cache: where the part is read from when it was kept at this cell size by this version of
    // the art, and where it is kept once drawn otherwise; null, drawn every time.
    explicit ArtLibrary(int32_t cellPixels = DefaultCellPixels, Part part = Part::Everything,
                        Holding holding = Holding::Pixels, const ArtCache* cache = nullptr);

    [[nodiscard]] int32_t CellPixels() const { return _cellPixels; }
    // Pixels per world unit of every board-scale image: one square is 1.05 units wide.
    [[nodiscard]] float PixelsPerUnit() const {
        return static_cast<float>(_cellPixels) / DistanceBetweenSquares;
    }
    // Pixels per world unit of one image: PixelsPerUnit(), except for the images drawn at
    // another scale per board square (the warning layer, at half), so that every image shown
    // at its own size lines up with the board's squares.
    [[nodiscard]] float PixelsPerUnitOf(std::string_view name) const;

    // Whether the image of that name is board-scale: drawn at the cell size, so made again at
    // another one when the screen grows (the interface images keep their pixel sizes).
    [[nodiscard]] bool IsBoardScale(std::string_view name) const;

    // The image of that name, or null if there is none.
    [[nodiscard]] ImagePtr Find(std::string_view name) const;
    // The image of that name; throws std::out_of_range naming it if there is none.
    [[nodiscard]] const engine::Image& Get(std::string_view name) const;
    // Takes the image of that name out of the library (null if there is none), so it is freed
    // as soon as its last user lets go; Find and Get no longer know it.
    [[nodiscard]] ImagePtr Take(std::string_view name);
    // Every name, in the order the images were made (grouped by kind).
    [[nodiscard]] const std::vector<std::string>& Names() const { return _names; }

    // Names by kind. colorIndex 0 to 5 (5 the rainbow), shapeIndex 0 to 8 in block-type order.
    [[nodiscard]] static std::string BlockName(int32_t colorIndex, int32_t shapeIndex);
    [[nodiscard]] static std::string ShadowName(int32_t shapeIndex);
    [[nodiscard]] static std::string GameOverName(int32_t shapeIndex);
    [[nodiscard]] static std::string GhostName(int32_t shapeIndex);
    [[nodiscard]] static std::string ElectricName(int32_t shapeIndex, int32_t frame);
    [[nodiscard]] static std::string SparkName(int32_t colorIndex);
    [[nodiscard]] static std::string ShardName(int32_t colorIndex);
    [[nodiscard]] static std::string ComboBadgeName(int32_t combosCount);
    [[nodiscard]] static std::string MedalName(int32_t rank);

    // The cells of a shape as the board model defines them (x right, y up from the lower-left
    // square of the shape's bounding box); throws std::out_of_range outside 0 to 8.
    [[nodiscard]] static std::span<const SquareCoordinate> ShapeCells(int32_t shapeIndex);

private:
    // Whether the part holds an image of the home screen or not, board-scale or not.
    [[nodiscard]] static bool Holds(Part part, bool home, bool boardScale);
    void Add(std::string name, engine::Image image, bool boardScale);

    int32_t _cellPixels = DefaultCellPixels;
    std::map<std::string, ImagePtr, std::less<>> _images;
    std::map<std::string, int32_t, std::less<>> _otherCellPixels; // name -> pixels per square
    std::vector<std::string> _names;
    std::set<std::string, std::less<>> _boardScale;
};

} // namespace content

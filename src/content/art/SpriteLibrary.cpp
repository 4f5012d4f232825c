// The art library's images as sprites.
#include "content/art/SpriteLibrary.h"

#include "content/art/AtlasPacker.h"

#include "engine/base/Work.h"
#include "engine/render/Graphics.h"

#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <set>
#include <stdexcept>
#include <utility>

namespace content {

namespace {

// Which images of a library share pages: all of them, or the interface-sized and the
// board-scale ones apart.
enum class Scale { Any, Interface, Board };

std::vector<std::string> NamesOf(const ArtLibrary& art, Scale scale) {
    std::vector<std::string> names;
    for (const std::string& name : art.Names()) {
        if (scale == Scale::Any || art.IsBoardScale(name) == (scale == Scale::Board)) {
            names.push_back(name);
        }
    }
    return names;
}

// Packs the named images, each leaving the library once it is copied into its page.
AtlasPacker::Result PackTaking(ArtLibrary& art, const std::vector<std::string>& names) {
    std::vector<ImagePtr> owned;
    std::vector<const engine::Image*> images;
    owned.reserve(names.size());
    images.reserve(names.size());
    for (const std::string& name : names) {
        owned.push_back(art.Take(name));
        if (!owned.back()) {
            throw std::out_of_range("no image named " + name);
        }
        images.push_back(owned.back().get());
    }
    return AtlasPacker::Pack(images, [&owned](size_t index) { owned[index].reset(); });
}

// What one set of pages is packed from; the art is drawn from code, the same at the same cell
// size, and the packer places the same images the same way, so the pages can be made again.
struct Recipe {
    int32_t cellPixels = ArtLibrary::DefaultCellPixels;
    ArtLibrary::Part part = ArtLibrary::Part::Everything;
    Scale scale = Scale::Any;
    std::shared_ptr<const ArtCache> cache;

    [[nodiscard]] std::vector<engine::Image> Pages() const {
        ArtLibrary art(cellPixels, part, ArtLibrary::Holding::Pixels, cache.get());
        return PackTaking(art, NamesOf(art, scale)).pages;
    }
};

// A page's pixels: the first time they are asked for, copied from the art's images, which go
// then; made again from the recipe afterwards. Until then the page is its images, unpacked, so
// nothing holds the empty parts of the page, nor the images and the page at once.
class PagePixels {
public:
    PagePixels(Recipe recipe, size_t page, engine::PixelSize size)
        : _recipe(recipe), _page(page), _size(size) {}

    void Add(ImagePtr image, engine::PixelRect placed) { _images.push_back({std::move(image), placed}); }

    [[nodiscard]] bool Paint(std::span<engine::Rgba8> target) {
        const size_t count = static_cast<size_t>(_size.width) * static_cast<size_t>(_size.height);
        if (target.size() != count) {
            return false;
        }
        std::vector<Placed> images;
        bool first = false;
        {
            const std::lock_guard lock(_mutex);
            if (!_given) {
                _given = true;
                first = true;
                images = std::move(_images);
                _images = {};
            }
        }
        if (first) {
            std::fill(target.begin(), target.end(), engine::Rgba8{});
            for (Placed& placed : images) {
                if (placed.image->pixels.empty() && placed.image->paint) {
                    // Held as runs (ArtLibrary::Holding::Runs): its pixels, for one image at a time.
                    const engine::Image unpacked = placed.image->WithPixels();
                    if (unpacked.pixels.empty()) {
                        return false;
                    }
                    AtlasPacker::Copy(unpacked, placed.rect, target, _size);
                } else {
                    AtlasPacker::Copy(*placed.image, placed.rect, target, _size);
                }
                placed.image.reset();
            }
            return true;
        }
        std::vector<engine::Image> pages = _recipe.Pages();
        if (_page >= pages.size() || pages[_page].pixels.size() != count) {
            return false;
        }
        std::copy(pages[_page].pixels.begin(), pages[_page].pixels.end(), target.begin());
        return true;
    }

private:
    struct Placed {
        ImagePtr image;
        engine::PixelRect rect;
    };
    std::mutex _mutex;
    std::vector<Placed> _images;
    bool _given = false;
    Recipe _recipe;
    size_t _page;
    engine::PixelSize _size;
};

} // namespace

// Sprites to be: their names, scales and places in pages made already.
struct SpriteLibrary::Part {
    std::vector<std::string> names;
    std::vector<float> pixelsPerUnit;
    std::vector<AtlasPacker::Placement> placements; // page: an index into pages
    std::vector<std::shared_ptr<const engine::Image>> pages;

    // Packs the art's images of each scale in turn into pages of their own, taking them out of
    // the art; remakeable pages keep no pixels but the images, which their first upload copies
    // into the memory it hands over (the texture's own, where the back end allows), otherwise
    // they keep their packed pixels.
    void Pack(ArtLibrary& art, std::initializer_list<Scale> scales, bool remakeable) {
        for (const Scale scale : scales) {
            const std::vector<std::string> packed = NamesOf(art, scale);
            if (packed.empty()) {
                continue;
            }
            for (const std::string& name : packed) {
                names.push_back(name);
                pixelsPerUnit.push_back(art.PixelsPerUnitOf(name));
            }
            const size_t first = pages.size();
            if (remakeable) {
                AddPagesOfImages(art, packed, scale);
                continue;
            }
            AtlasPacker::Result atlas = PackTaking(art, packed);
            for (engine::Image& page : atlas.pages) {
                pages.push_back(std::make_shared<const engine::Image>(std::move(page)));
            }
            for (AtlasPacker::Placement placed : atlas.placements) {
                placed.page += first;
                placements.push_back(placed);
            }
        }
    }

    ArtLibrary::Part artPart = ArtLibrary::Part::Everything; // the art's part, for the recipes
    std::shared_ptr<const ArtCache> cache;                   // and where they read it from

private:
    // Pages without pixels that copy the images into the memory they are handed (PagePixels).
    void AddPagesOfImages(ArtLibrary& art, const std::vector<std::string>& packed, Scale scale) {
        std::vector<ImagePtr> images;
        std::vector<engine::PixelSize> sizes;
        images.reserve(packed.size());
        sizes.reserve(packed.size());
        for (const std::string& name : packed) {
            images.push_back(art.Take(name));
            if (!images.back()) {
                throw std::out_of_range("no image named " + name);
            }
            sizes.push_back({images.back()->width, images.back()->height});
        }
        const AtlasPacker::Layout layout = AtlasPacker::Plan(sizes);
        std::vector<std::shared_ptr<PagePixels>> sources;
        for (size_t index = 0; index < layout.pages.size(); ++index) {
            sources.push_back(std::make_shared<PagePixels>(Recipe{art.CellPixels(), artPart, scale, cache},
                                                           index, layout.pages[index]));
        }
        const size_t first = pages.size();
        for (size_t index = 0; index < images.size(); ++index) {
            AtlasPacker::Placement placed = layout.placements[index];
            sources[placed.page]->Add(std::move(images[index]), placed.rect);
            placed.page += first;
            placements.push_back(placed);
        }
        for (size_t index = 0; index < layout.pages.size(); ++index) {
            auto page = std::make_shared<engine::Image>();
            page->width = layout.pages[index].width;
            page->height = layout.pages[index].height;
            page->paint = [source = sources[index]](std::span<engine::Rgba8> target) {
                return source->Paint(target);
            };
            page->remake = [source = sources[index], size = layout.pages[index]] {
                std::vector<engine::Rgba8> pixels(static_cast<size_t>(size.width) *
                                                  static_cast<size_t>(size.height));
                if (!source->Paint(pixels)) {
                    pixels.clear();
                }
                return pixels;
            };
            pages.push_back(std::move(page));
        }
    }
};

SpriteLibrary::SpriteLibrary(const ArtLibrary& art) : _cellPixels(art.CellPixels()) {
    Part part;
    part.names = art.Names();
    std::vector<const engine::Image*> images;
    images.reserve(part.names.size());
    for (const std::string& name : part.names) {
        images.push_back(&art.Get(name));
        part.pixelsPerUnit.push_back(art.PixelsPerUnitOf(name));
    }
    AtlasPacker::Result atlas = AtlasPacker::Pack(images);
    for (engine::Image& page : atlas.pages) {
        part.pages.push_back(std::make_shared<const engine::Image>(std::move(page)));
    }
    part.placements = std::move(atlas.placements);
    Place(part);
}

SpriteLibrary::SpriteLibrary(ArtLibrary&& art) : _cellPixels(art.CellPixels()) {
    Part part;
    part.Pack(art, {Scale::Any}, true);
    Place(part);
}

std::shared_ptr<SpriteLibrary> SpriteLibrary::HomeFirst(int32_t cellPixels,
                                                        std::shared_ptr<const ArtCache> cache) {
    std::shared_ptr<SpriteLibrary> library(new SpriteLibrary());
    library->_cellPixels = cellPixels;
    library->_cache = cache;
    ArtLibrary home(cellPixels, ArtLibrary::Part::Home, ArtLibrary::Holding::Pixels, cache.get());
    Part part;
    part.artPart = ArtLibrary::Part::Home;
    part.cache = std::move(cache);
    part.Pack(home, {Scale::Any}, true);
    library->Place(part);
    library->_complete = false;
    return library;
}

SpriteLibrary::~SpriteLibrary() = default;

void SpriteLibrary::Place(Part& part) const {
    for (size_t index = 0; index < part.names.size(); ++index) {
        const std::string& name = part.names[index];
        const AtlasPacker::Placement& placed = part.placements[index];
        _sprites.emplace(name, std::make_shared<engine::Sprite>(part.pages[placed.page], placed.rect,
                                                                engine::Vector2{0.5f, 0.5f},
                                                                part.pixelsPerUnit[index], name));
        _names.push_back(name);
    }
    _pages.insert(_pages.end(), part.pages.begin(), part.pages.end());
}

void SpriteLibrary::MakeRest() const {
    const std::lock_guard lock(_restMutex);
    if (_complete.load(std::memory_order_relaxed) || _restStarted) {
        return;
    }
    _restStarted = true;
    _rest = engine::StartWork([cellPixels = _cellPixels, cache = _cache] {
                auto rest = std::make_shared<Part>();
                // Shown only once a game starts, so held as runs until then.
                ArtLibrary art(cellPixels, ArtLibrary::Part::Rest, ArtLibrary::Holding::Runs, cache.get());
                rest->artPart = ArtLibrary::Part::Rest;
                rest->cache = cache;
                rest->Pack(art, {Scale::Interface, Scale::Board}, true);
#if defined(__GLIBC__)
                // The art's pixels, freed as each image went into runs, lie between live blocks,
                // where glibc keeps them resident; handed back, the home screen holds the runs.
                (void)malloc_trim(0);
#endif
                return rest;
            }).share();
}

void SpriteLibrary::WaitForRest() const {
    if (_complete.load(std::memory_order_acquire)) {
        return;
    }
    MakeRest();
    const std::lock_guard lock(_restMutex);
    if (_complete.load(std::memory_order_relaxed)) {
        return;
    }
    Place(*_rest.get());
    _rest = {};
    _complete.store(true, std::memory_order_release);
}

bool SpriteLibrary::IsComplete() const {
    if (_complete.load(std::memory_order_acquire)) {
        return true;
    }
    {
        const std::lock_guard lock(_restMutex);
        if (!_restStarted || !engine::IsWorkDone(_rest)) {
            return false;
        }
    }
    WaitForRest(); // ready: placing it does not wait
    return true;
}

engine::SpritePtr SpriteLibrary::Find(std::string_view name) const {
    if (!_complete.load(std::memory_order_acquire)) {
        {
            const std::lock_guard lock(_restMutex);
            if (!_complete.load(std::memory_order_relaxed)) {
                if (const auto found = _sprites.find(name); found != _sprites.end()) {
                    return found->second;
                }
            }
        }
        WaitForRest();
    }
    const auto found = _sprites.find(name);
    return found == _sprites.end() ? nullptr : found->second;
}

const engine::SpritePtr& SpriteLibrary::Get(std::string_view name) const {
    if (!_complete.load(std::memory_order_acquire)) {
        {
            const std::lock_guard lock(_restMutex);
            if (!_complete.load(std::memory_order_relaxed)) {
                if (const auto found = _sprites.find(name); found != _sprites.end()) {
                    return found->second; // map nodes stay put as the rest is added
                }
            }
        }
        WaitForRest();
    }
    const auto found = _sprites.find(name);
    if (found == _sprites.end()) {
        throw std::out_of_range("no sprite named " + std::string(name));
    }
    return found->second;
}

const std::vector<std::string>& SpriteLibrary::Names() const {
    WaitForRest();
    return _names;
}

const std::vector<std::shared_ptr<const engine::Image>>& SpriteLibrary::Pages() const {
    WaitForRest();
    return _pages;
}

const engine::SpritePtr& SpriteLibrary::Block(int32_t colorIndex, BlockType type) const {
    return Get(ArtLibrary::BlockName(colorIndex, static_cast<int32_t>(type)));
}

SpriteLibrary::Remade::Remade(int32_t cellPixels) : _cellPixels(cellPixels) {
    ArtLibrary art(cellPixels, ArtLibrary::Part::BoardScale);
    Part part;
    part.artPart = ArtLibrary::Part::BoardScale;
    part.Pack(art, {Scale::Any}, true);
    _pages = std::move(part.pages);
    for (size_t index = 0; index < part.names.size(); ++index) {
        _placed.emplace(part.names[index], Placed{part.placements[index].page, part.placements[index].rect,
                                                  part.pixelsPerUnit[index]});
    }
}

void SpriteLibrary::Adopt(Remade&& remade, engine::Graphics* graphics) {
    WaitForRest();
    // The textures of the pages being left, known from any sprite drawn from them.
    std::map<const engine::Image*, engine::TextureId> leftTextures;
    for (const auto& [name, placed] : remade._placed) {
        const auto found = _sprites.find(name);
        if (found == _sprites.end()) {
            continue;
        }
        // Made here as a sprite that is not const (Place), so it may be changed.
        const auto sprite = std::const_pointer_cast<engine::Sprite>(found->second);
        if (graphics != nullptr) {
            if (const engine::TextureId texture = sprite->GetRegisteredTexture(*graphics);
                texture != engine::NoTexture) {
                leftTextures.emplace(sprite->GetImage().get(), texture);
            }
        }
        sprite->Retarget(remade._pages[placed.page], placed.rect, placed.pixelsPerUnit);
    }
    std::set<const engine::Image*> sampled;
    for (const auto& [name, sprite] : _sprites) {
        sampled.insert(sprite->GetImage().get());
    }
    std::vector<std::shared_ptr<const engine::Image>> pages;
    for (std::shared_ptr<const engine::Image>& page : _pages) {
        if (sampled.contains(page.get())) {
            pages.push_back(std::move(page));
        } else if (const auto left = leftTextures.find(page.get()); left != leftTextures.end() &&
                                                                    graphics != nullptr &&
                                                                    graphics->GetRenderBackend() != nullptr) {
            graphics->GetRenderBackend()->ReleaseTexture(left->second);
        }
    }
    for (std::shared_ptr<const engine::Image>& page : remade._pages) {
        pages.push_back(std::move(page));
    }
    _pages = std::move(pages);
    _cellPixels = remade._cellPixels;
}

} // namespace content

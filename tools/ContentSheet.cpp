// Writes the game's procedural content to files for looking at: a contact sheet of every image,
// a preview of blocks on the board, and (with --wav-dir) every sound clip as a WAV file.
#include "content/art/ArtLibrary.h"
#include "content/sound/SoundLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Renders the built-in art and sounds into files and prints measurements of each clip. main reads
// the options, builds both libraries, prints the clip figures, then writes the outputs; the
// contact sheet is always written, the others only when a path was given. The picture builders
// compose an image in memory, mostly by laying library images over a background with BlendOnto,
// and SavePng writes it out. Sounds are converted to float samples before they are measured, drawn
// or saved. A failed write does not stop the rest but makes the exit code 1.
void BlendOnto(engine::Image& target, const engine::Image& source, int32_t left, int32_t top) {
    for (int32_t y = 0; y < source.height; ++y) {
        for (int32_t x = 0; x < source.width; ++x) {
            const int32_t tx = left + x;
            const int32_t ty = top + y;
            // Pixels outside the target are skipped one by one, so a source may hang over any edge
            // and left or top may be negative.
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) {
                continue;
            }
            const engine::Rgba8 s = source.At(x, y);
            engine::Rgba8& d = target.At(tx, ty);
            // Plain alpha blending, with the result cut to a whole number: 200 at alpha 128 over
            // 40 gives 120. The target is treated as opaque and stays so.
            const float a = s.a / 255.0f;
            d.r = static_cast<uint8_t>(s.r * a + d.r * (1.0f - a));
            d.g = static_cast<uint8_t>(s.g * a + d.g * (1.0f - a));
            d.b = static_cast<uint8_t>(s.b * a + d.b * (1.0f - a));
            d.a = 255;
        }
    }
}

// Bilinear scaling: each result pixel mixes the four source pixels around its place in the source.
engine::Image Scaled(const engine::Image& source, int32_t width, int32_t height) {
    engine::Image result(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The halves line up pixel centres instead of corners. Going from 4 to 8 pixels wide,
            // x = 1 maps to 0.25, and x = 0 maps to -0.25, which is clamped to 0.
            const float sx = std::clamp((x + 0.5f) * source.width / width - 0.5f, 0.0f, source.width - 1.0f);
            const float sy =
                std::clamp((y + 0.5f) * source.height / height - 0.5f, 0.0f, source.height - 1.0f);
            const int32_t x0 = static_cast<int32_t>(sx);
            const int32_t y0 = static_cast<int32_t>(sy);
            // On the last column or row the neighbour is the pixel itself, which keeps the read
            // inside the image.
            const int32_t x1 = std::min(x0 + 1, source.width - 1);
            const int32_t y1 = std::min(y0 + 1, source.height - 1);
            const float fx = sx - x0;
            const float fy = sy - y0;
            // Takes a pointer to one of the colour members, so the same mixing serves all four.
            // Alpha is mixed on its own and does not weight the colours.
            auto channel = [&](auto member) {
                const float top = source.At(x0, y0).*member * (1 - fx) + source.At(x1, y0).*member * fx;
                const float bottom = source.At(x0, y1).*member * (1 - fx) + source.At(x1, y1).*member * fx;
                return static_cast<uint8_t>(top * (1 - fy) + bottom * fy);
            };
            result.At(x, y) = {channel(&engine::Rgba8::r), channel(&engine::Rgba8::g),
                               channel(&engine::Rgba8::b), channel(&engine::Rgba8::a)};
        }
    }
    return result;
}

// The surface borrows the image's pixels without copying them, so the image must live until the
// surface is freed. The row length of width * 4 relies on rows packed without padding. The
// const_cast is there because SDL takes a non-const pointer; saving only reads.
bool SavePng(const engine::Image& image, const std::string& path) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<engine::Rgba8*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        std::fprintf(stderr, "cannot make a surface: %s\n", SDL_GetError());
        return false;
    }
    // IMG_SavePNG returns 0 on success. The surface is freed on both outcomes.
    const bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

// An opaque checkerboard of 16-pixel squares, so that transparent parts of an image laid on it can
// be seen.
engine::Image Checker(int32_t width, int32_t height) {
    engine::Image sheet(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
            sheet.At(x, y) = dark ? engine::Rgba8{24, 24, 34, 255} : engine::Rgba8{40, 40, 54, 255};
        }
    }
    return sheet;
}

// Every image, one row per kind of image (the part of the name before its last '/').
engine::Image ContactSheet(const content::ArtLibrary& art) {
    constexpr int32_t Width = 1700;
    constexpr int32_t Gap = 10;
    struct Placed {
        std::string name;
        int32_t x;
        int32_t y;
    };
    // Layout comes first and drawing second, because the sheet's height is known only once every
    // image has its place.
    std::vector<Placed> placed;
    int32_t x = Gap;
    int32_t y = Gap;
    int32_t rowHeight = 0;
    // Rows by kind (blocks by colour), kinds in the order they first appear; small kinds share rows.
    auto keyOf = [](const std::string& name) {
        // A name without a '/' is its own kind, since substr then takes the whole name.
        const std::string kind = name.substr(0, name.find('/'));
        if (kind == "Block") {
            return name.substr(0, name.rfind('/'));
        }
        // The rfind call from position 0 is a test for a prefix, so HintSquare counts as small.
        const bool small = kind == "Icon" || kind == "Switch" || kind == "Medal" || kind == "Explosion" ||
                           kind.rfind("Hint", 0) == 0;
        return small ? std::string("small") : kind;
    };
    std::vector<std::string> keys;
    for (const std::string& name : art.Names()) {
        if (std::find(keys.begin(), keys.end(), keyOf(name)) == keys.end()) {
            keys.push_back(keyOf(name));
        }
    }
    for (const std::string& key : keys) {
        for (const std::string& name : art.Names()) {
            if (keyOf(name) != key) {
                continue;
            }
            const engine::Image& image = art.Get(name);
            // Wraps to a new row: at x = 1500 an image 256 wide would end at 1756, past 1700, so
            // it goes to x = 10 below. An image wider than the sheet is still placed, and
            // BlendOnto cuts off what sticks out.
            if (x + image.width > Width) {
                x = Gap;
                y += rowHeight + Gap;
                rowHeight = 0;
            }
            placed.push_back({name, x, y});
            x += image.width + Gap;
            rowHeight = std::max(rowHeight, image.height);
        }
        // Each kind starts on a row of its own, even if the last row had room left.
        x = Gap;
        y += rowHeight + Gap;
        rowHeight = 0;
    }
    // The loop has already moved y below the last row and set rowHeight to 0, so the height is y
    // plus one gap.
    engine::Image sheet = Checker(Width, y + rowHeight + Gap);
    for (const Placed& item : placed) {
        BlendOnto(sheet, art.Get(item.name), item.x, item.y);
    }
    return sheet;
}

// A screen as a player would see it: the backdrop, the board, a few blocks of every colour.
engine::Image Preview() {
    // A library of its own, drawn at 48 pixels to a cell; the pixel positions below are multiples
    // of that size.
    const content::ArtLibrary art(48);
    engine::Image screen = Scaled(art.Get("Backdrop"), 540, 960);
    const engine::Image& board = art.Get("BoardBackground");
    const int32_t left = (540 - board.width) / 2;
    const int32_t top = 150;
    BlendOnto(screen, board, left, top);
    // A position in cells: x is the block's left column and y its lowest row, counted up from the
    // bottom of the board.
    struct Piece {
        int32_t color;
        int32_t shape;
        int32_t x;
        int32_t y;
    };
    const Piece pieces[] = {
        {0, 3, 0, 0}, {1, 4, 3, 0}, {2, 8, 5, 0}, {3, 0, 7, 0}, {4, 2, 7, 1},  {5, 1, 0, 1},  {3, 5, 2, 1},
        {1, 6, 4, 2}, {0, 7, 0, 2}, {2, 1, 5, 1}, {4, 0, 3, 3}, {2, 3, 1, 12}, {1, 8, 5, 12}, {0, 0, 4, 13},
    };
    for (const Piece& piece : pieces) {
        const engine::Image& block = art.Get(content::ArtLibrary::BlockName(piece.color, piece.shape));
        // The number of rows is read off the picture: at 48 pixels to a cell, an image 96 high
        // covers two.
        const int32_t rows = block.height / art.CellPixels();
        // A copy, because the library's image is shared and the fading below changes pixels.
        engine::Image shown = block;
        // Blocks from row 12 up are shown waiting, at 60% of their opacity: alpha 255 becomes 153.
        if (piece.y >= 12) {
            for (engine::Rgba8& pixel : shown.pixels) {
                pixel.a = static_cast<uint8_t>(pixel.a * 0.6f);
            }
        }
        // Board rows count upwards but image rows count downwards, so the top edge is measured up
        // from the board's lower edge. A one-row block at y = 2 starts three cells above it.
        BlendOnto(screen, shown, left + piece.x * art.CellPixels(),
                  top + board.height - (piece.y + rows) * art.CellPixels());
    }
    BlendOnto(screen, art.Get(content::ArtLibrary::GhostName(4)), left + 6 * art.CellPixels(),
              top + board.height - 6 * art.CellPixels());
    // Drawn after the ghost, so the hint squares lie over it wherever the two meet in column 6.
    for (int32_t row = 3; row < 12; ++row) {
        BlendOnto(screen, art.Get("HintSquare"), left + 6 * art.CellPixels(),
                  top + board.height - (row + 1) * art.CellPixels());
    }
    // Drawn last, to lie over the block at column 5, row 1.
    BlendOnto(screen, art.Get(content::ArtLibrary::ElectricName(1, 0)), left + 5 * art.CellPixels(),
              top + board.height - 2 * art.CellPixels());
    return screen;
}

// Writes a mono 16-bit PCM file: a 44-byte header, then the samples. The order of the writes is
// the file format, so none may be moved.
bool SaveWav(const engine::AudioClip& clip, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    // WAV numbers are little-endian. Writing byte by byte gives that order on any machine:
    // 0x12345678 becomes 78 56 34 12.
    auto u32 = [file](uint32_t value) {
        const unsigned char bytes[] = {
            static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
        std::fwrite(bytes, 1, 4, file);
    };
    auto u16 = [file](uint16_t value) {
        const unsigned char bytes[] = {static_cast<unsigned char>(value),
                                       static_cast<unsigned char>(value >> 8)};
        std::fwrite(bytes, 1, 2, file);
    };
    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    // The RIFF size leaves out the first 8 bytes of the file, so it is the other 36 header bytes
    // plus the data. Three samples make 6 data bytes and a size of 42.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, file);
    // The format chunk: its length of 16 bytes, PCM, one channel, samples per second, bytes per
    // second, bytes per sample, and bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(engine::AudioClip::SampleRate);
    u32(engine::AudioClip::SampleRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, file);
    u32(dataBytes);
    for (const float sample : clip.samples) {
        // Clamping keeps the conversion in range: 1.0 becomes 32767, -1.0 becomes -32767, and
        // anything louder is cut to those. Going through int16_t first keeps the sign bits intact
        // for u16.
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)));
    }
    // Closing flushes the buffered bytes, so a disk that fills up at the end is noticed here.
    return std::fclose(file) == 0;
}

// One row per clip: the waveform's extent in each column, so envelopes can be judged by eye.
engine::Image SoundSheet(const content::SoundLibrary& sounds) {
    constexpr int32_t Width = 1200;
    constexpr int32_t RowHeight = 60;
    // Pixels from a row's middle line to a full-scale sample.
    constexpr int32_t Amplitude = RowHeight / 2 - 2;
    const auto& names = sounds.Names();
    engine::Image sheet(Width, RowHeight * static_cast<int32_t>(names.size()), {20, 20, 30, 255});
    for (size_t row = 0; row < names.size(); ++row) {
        const engine::AudioClip clip = engine::AudioClip::ToFloat(*sounds.Get(names[row]));
        // Short clips are drawn at 2 s across the row, the music at its whole length.
        const float seconds = std::max(2.0f, clip.Length());
        // Usually a fraction, so each column's range is worked out from x afresh. One column's end
        // is the next one's start, so no sample is skipped or drawn twice.
        const float samplesPerColumn = seconds * engine::AudioClip::SampleRate / Width;
        const int32_t middle = static_cast<int32_t>(row) * RowHeight + RowHeight / 2;
        for (int32_t x = 0; x < Width; ++x) {
            const auto from = static_cast<size_t>(x * samplesPerColumn);
            // Past the end of a short clip the range is empty, low and high stay 0, and the column
            // shows a single pixel on the middle line.
            const auto to = std::min(clip.samples.size(), static_cast<size_t>((x + 1) * samplesPerColumn));
            float low = 0.0f;
            float high = 0.0f;
            for (size_t i = from; i < to; ++i) {
                low = std::min(low, clip.samples[i]);
                high = std::max(high, clip.samples[i]);
            }
            // Image y grows downwards, so the highest sample gives the smallest y. In row 0, with
            // its middle at 30, a full-scale wave runs from y = 2 to y = 58.
            const int32_t top = middle - static_cast<int32_t>(high * static_cast<float>(Amplitude));
            const int32_t bottom = middle - static_cast<int32_t>(low * static_cast<float>(Amplitude));
            for (int32_t y = top; y <= bottom; ++y) {
                sheet.At(x, y) = {120, 200, 255, 255};
            }
            // Marks the full-scale level, and is drawn after the wave so that it stays visible
            // over it.
            sheet.At(x, middle - Amplitude) = {70, 40, 40, 255};
        }
    }
    return sheet;
}

// A rough pitch: zero crossings per second over the loudest tenth of a second, halved.
float RoughPitch(const engine::AudioClip& clip) {
    const size_t window = engine::AudioClip::SampleRate / 10;
    size_t best = 0;
    float bestEnergy = -1.0f;
    // Windows start a quarter of their length apart, so a loud stretch is not missed by falling
    // across two of them. A clip shorter than one window skips the loop, and the count below
    // starts at its first sample.
    for (size_t start = 0; start + window <= clip.samples.size(); start += window / 4) {
        float energy = 0.0f;
        for (size_t i = start; i < start + window; ++i) {
            energy += clip.samples[i] * clip.samples[i];
        }
        if (energy > bestEnergy) {
            bestEnergy = energy;
            best = start;
        }
    }
    int32_t crossings = 0;
    for (size_t i = best + 1; i < std::min(clip.samples.size(), best + window); ++i) {
        // Zero counts as positive, so touching zero from above is no crossing.
        crossings += (clip.samples[i - 1] < 0.0f) != (clip.samples[i] < 0.0f) ? 1 : 0;
    }
    // A tenth of a second times 10, halved because a cycle crosses zero twice. A 440 Hz tone makes
    // about 88 crossings, and 88 * 5 is 440.
    return crossings * 5.0f;
}

} // namespace

int main(int argc, char** argv) {
    // Only the contact sheet has a default path; an empty path means that output was not asked
    // for.
    std::string sheetPath = "content-sheet.png";
    std::string previewPath;
    std::string cropPath;
    std::string wavDir;
    std::string soundSheetPath;
    int32_t crop[5] = {0, 0, 400, 300, 2}; // x, y, width, height, zoom
    // An option counts only if its values follow it. One at the end without them falls through to
    // the usage message and exit code 2.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) {
            sheetPath = argv[++i];
        } else if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc) {
            previewPath = argv[++i];
        } else if (std::strcmp(argv[i], "--wav-dir") == 0 && i + 1 < argc) {
            wavDir = argv[++i];
        } else if (std::strcmp(argv[i], "--sound-sheet") == 0 && i + 1 < argc) {
            soundSheetPath = argv[++i];
        } else if (std::strcmp(argv[i], "--crop") == 0 && i + 6 < argc) {
            cropPath = argv[++i];
            for (int32_t& value : crop) {
                value = std::atoi(argv[++i]);
            }
        } else {
            std::fprintf(stderr, "usage: %s [--sheet FILE.png] [--preview FILE.png]\n", argv[0]);
            return 2;
        }
    }
    const auto start = std::chrono::steady_clock::now();
    const content::ArtLibrary art;
    const auto made = std::chrono::steady_clock::now();
    std::printf("art: %zu images in %.1f ms\n", art.Names().size(),
                std::chrono::duration<double, std::milli>(made - start).count());
    const auto soundStart = std::chrono::steady_clock::now();
    const content::SoundLibrary sounds;
    const auto soundMade = std::chrono::steady_clock::now();
    std::printf("sound: %zu clips in %.1f ms\n", sounds.Names().size(),
                std::chrono::duration<double, std::milli>(soundMade - soundStart).count());
    for (const std::string& name : sounds.Names()) {
        const engine::AudioClip clip = engine::AudioClip::ToFloat(*sounds.Get(name));
        float peak = 0.0f;
        double energy = 0.0;
        for (const float sample : clip.samples) {
            peak = std::max(peak, std::fabs(sample));
            energy += static_cast<double>(sample) * sample;
        }
        const double rms = std::sqrt(energy / std::max<size_t>(1, clip.samples.size()));
        // The join figure is the jump from the last sample back to the first. A large one is heard
        // as a click when the clip repeats.
        std::printf("  %-16s %7.3f s  peak %.3f  rms %.3f  pitch ~%5.0f Hz  join %.4f\n", name.c_str(),
                    clip.Length(), peak, rms, RoughPitch(clip),
                    std::fabs(clip.samples.back() - clip.samples.front()));
    }
    bool ok = true;
    if (!wavDir.empty()) {
        for (const std::string& name : sounds.Names()) {
            std::string file = name;
            // Slashes in a clip's name become dashes so that all files land in one folder. This
            // comes before the folder is added, whose own slashes must stay.
            std::replace(file.begin(), file.end(), '/', '-');
            file.insert(0, wavDir + "/");
            file += ".wav";
            ok = SaveWav(engine::AudioClip::ToFloat(*sounds.Get(name)), file) && ok;
        }
    }
    if (!soundSheetPath.empty()) {
        ok = SavePng(SoundSheet(sounds), soundSheetPath) && ok;
    }
    const engine::Image sheet = ContactSheet(art);
    ok = SavePng(sheet, sheetPath) && ok;
    if (!cropPath.empty()) {
        engine::Image part(crop[2], crop[3]);
        for (int32_t y = 0; y < crop[3]; ++y) {
            for (int32_t x = 0; x < crop[2]; ++x) {
                // Past the right or lower edge of the sheet the last pixel is repeated, so the
                // crop keeps the size asked for.
                part.At(x, y) =
                    sheet.At(std::min(crop[0] + x, sheet.width - 1), std::min(crop[1] + y, sheet.height - 1));
            }
        }
        engine::Image zoomed(crop[2] * crop[4], crop[3] * crop[4]);
        for (int32_t y = 0; y < zoomed.height; ++y) {
            for (int32_t x = 0; x < zoomed.width; ++x) {
                // Integer division repeats each pixel as a square block, so at zoom 2 result
                // columns 0 and 1 both show column 0, without blurring.
                zoomed.At(x, y) = part.At(x / crop[4], y / crop[4]);
            }
        }
        ok = SavePng(zoomed, cropPath) && ok;
    }
    // Preview draws a whole art library of its own, so that work is done only on request.
    if (!previewPath.empty()) {
        ok = SavePng(Preview(), previewPath) && ok;
    }
    return ok ? 0 : 1;
}

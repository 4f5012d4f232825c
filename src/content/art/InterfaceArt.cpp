// The art of the interface and the scenery.
#include "content/art/InterfaceArt.h"

#include "content/art/Paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace content {

using engine::Vector2;
using paint::Rgba;

namespace {

// Draws the interface and scenery pictures pixel by pixel from signed distances, negative inside a
// shape, with y pointing up. The helpers here give the distance to an icon or a stroke and the
// shading of a raised plate; the public methods combine them in shaders, mostly run by
// paint::Draw. Layers are blended from back to front, so the order of the Over and Mix calls
// decides what covers what. The backdrop and the board background write their pixels themselves,
// to skip work that many pixels do not need, and have to flip y on their own because image rows
// run from the top.
constexpr float Pi = std::numbers::pi_v<float>;

// Distance to a polyline, unsigned.
float PolylineDistance(Vector2 point, std::span<const Vector2> corners) {
    // With fewer than two corners this value is returned as it is, which reads as far away from
    // the stroke.
    float distance = 1e9f;
    for (size_t i = 1; i < corners.size(); ++i) {
        distance = std::min(distance, paint::SegmentDistance(point, corners[i - 1], corners[i]));
    }
    return distance;
}

// Signed distance of an icon in units of half its size, centred at 0 (y up).
float IconDistance(Icon icon, Vector2 p) {
    // Shapes are joined with min and cut out of each other with max against a negated distance.
    // Where a part must be left open its distance is set to 1, half the icon's size away and so
    // well outside.
    switch (icon) {
    case Icon::Pause:
        return std::min(paint::BoxDistance(p, {-0.28f, 0.0f}, {0.14f, 0.55f}, 0.06f),
                        paint::BoxDistance(p, {0.28f, 0.0f}, {0.14f, 0.55f}, 0.06f));
    case Icon::Play: {
        const Vector2 corners[] = {{-0.38f, 0.55f}, {0.55f, 0.0f}, {-0.38f, -0.55f}};
        // Taking a constant off the distance grows the triangle by that much and rounds its
        // corners.
        return paint::PolygonDistance(p, corners) - 0.04f;
    }
    case Icon::Replay: {
        // Three quarters of a ring with an arrow head at its open end.
        const float angle = std::atan2(p.y, p.x);
        // A ring round radius 0.45 with 0.1 to each side, so from 0.35 to 0.55.
        float ring = std::fabs(paint::Length(p.x, p.y) - 0.45f) - 0.1f;
        // Leaves out the quarter from 45 to 135 degrees, at the top, where the arrow head sits at
        // the ring's middle radius and points left.
        if (angle > 0.25f * Pi && angle < 0.75f * Pi) {
            ring = 1.0f;
        }
        const Vector2 head[] = {{0.05f, 0.68f}, {0.05f, 0.22f}, {-0.3f, 0.45f}};
        return std::min(ring, paint::PolygonDistance(p, head));
    }
    case Icon::Home: {
        const Vector2 roof[] = {{-0.65f, 0.05f}, {0.0f, 0.62f}, {0.65f, 0.05f}};
        const float house = std::min(paint::PolygonDistance(p, roof),
                                     paint::BoxDistance(p, {0.0f, -0.25f}, {0.4f, 0.32f}, 0.04f));
        // Max with the negated box cuts the door out of the house.
        return std::max(house, -paint::BoxDistance(p, {0.0f, -0.35f}, {0.11f, 0.22f}, 0.03f));
    }
    case Icon::Rank: {
        // A trophy: cup, handles, stem and base.
        const float cup = std::max(paint::CircleDistance(p, {0.0f, 0.2f}, 0.42f), p.y - 0.55f);
        // The absolute value of a circle's distance turns the disc into an outline: rings from
        // radius 0.11 to 0.21, whose inner halves merge into the cup.
        const float handles = std::min(std::fabs(paint::CircleDistance(p, {-0.42f, 0.3f}, 0.16f)) - 0.05f,
                                       std::fabs(paint::CircleDistance(p, {0.42f, 0.3f}, 0.16f)) - 0.05f);
        const float stem = paint::BoxDistance(p, {0.0f, -0.35f}, {0.07f, 0.2f}, 0.0f);
        const float base = paint::BoxDistance(p, {0.0f, -0.58f}, {0.32f, 0.08f}, 0.03f);
        return std::min({cup, handles, stem, base});
    }
    case Icon::Rate: {
        // This function runs for each pixel, so the corners are built on the first call only and
        // then reused.
        static const std::vector<Vector2> star = paint::StarCorners({0.0f, -0.04f}, 5, 0.68f, 0.3f);
        return paint::PolygonDistance(p, star) - 0.03f;
    }
    case Icon::Video: {
        const float screen = paint::BoxDistance(p, {-0.12f, 0.0f}, {0.45f, 0.36f}, 0.1f);
        const Vector2 lens[] = {{0.36f, 0.0f}, {0.7f, 0.3f}, {0.7f, -0.3f}};
        return std::min(screen, paint::PolygonDistance(p, lens) - 0.02f);
    }
    case Icon::Close: {
        // Turns the point by 45 degrees, so that the two axis-aligned bars below come out as a
        // diagonal cross. The mapping also mirrors, which the symmetric cross does not show.
        const Vector2 a = {(p.x + p.y) * 0.7071f, (p.x - p.y) * 0.7071f};
        return std::min(paint::BoxDistance(a, {}, {0.62f, 0.12f}, 0.06f),
                        paint::BoxDistance(a, {}, {0.12f, 0.62f}, 0.06f));
    }
    // Scaling x by 0.85 before the circle tests stretches the note heads into ovals: a radius of
    // 0.17 becomes 0.2 sideways.
    case Icon::Music: {
        // Two notes joined by a beam.
        const float heads = std::min(paint::CircleDistance({p.x * 0.85f, p.y}, {-0.32f, -0.42f}, 0.17f),
                                     paint::CircleDistance({p.x * 0.85f, p.y}, {0.3f, -0.3f}, 0.17f));
        const float stems = std::min(paint::BoxDistance(p, {-0.24f, 0.05f}, {0.05f, 0.45f}, 0.0f),
                                     paint::BoxDistance(p, {0.5f, 0.17f}, {0.05f, 0.45f}, 0.0f));
        const Vector2 beam[] = {{-0.29f, 0.5f}, {0.55f, 0.62f}, {0.55f, 0.45f}, {-0.29f, 0.33f}};
        return std::min({heads, stems, paint::PolygonDistance(p, beam)});
    }
    case Icon::Sound: {
        const Vector2 speaker[] = {{-0.62f, 0.18f},  {-0.35f, 0.18f},  {-0.05f, 0.48f},
                                   {-0.05f, -0.48f}, {-0.35f, -0.18f}, {-0.62f, -0.18f}};
        float waves = 1e9f;
        for (const float radius : {0.28f, 0.5f}) {
            float arc = std::fabs(paint::CircleDistance(p, {-0.05f, 0.0f}, radius)) - 0.06f;
            // Keeps only the part of each circle within 0.85 radians, about 49 degrees, of the
            // right-hand direction. The 0.05 moves the angle's origin to the circles' centre.
            if (std::fabs(std::atan2(p.y, p.x + 0.05f)) > 0.85f) {
                arc = 1.0f;
            }
            waves = std::min(waves, arc);
        }
        return std::min(paint::PolygonDistance(p, speaker), waves);
    }
    case Icon::Settings: {
        // A gear: a disc with eight teeth round a hole.
        constexpr int Teeth = 8;
        constexpr float Sector = 2.0f * Pi / static_cast<float>(Teeth);
        // Snaps the point's angle to the nearest tooth: 100 degrees is 2.2 sectors of 45, so it
        // becomes 90. Turning the point back by that much puts it at 10 degrees, and one tooth on
        // the x axis stands for all eight.
        const float turn = std::round(std::atan2(p.y, p.x) / Sector) * Sector;
        const Vector2 q{p.x * std::cos(turn) + p.y * std::sin(turn),
                        p.y * std::cos(turn) - p.x * std::sin(turn)};
        // The tooth starts at 0.38, inside the disc's 0.44, so no gap opens between them.
        const float gear = std::min(paint::CircleDistance(p, {}, 0.44f),
                                    paint::BoxDistance(q, {0.52f, 0.0f}, {0.14f, 0.12f}, 0.03f));
        return std::max(gear, -paint::CircleDistance(p, {}, 0.17f));
    }
    case Icon::Help: {
        // A question mark: an open hook, its stem, and the dot.
        const Vector2 centre{0.0f, 0.24f};
        float hook = std::fabs(paint::CircleDistance(p, centre, 0.28f)) - 0.1f;
        if (p.x < centre.x && p.y < centre.y) {
            hook = 1.0f; // the lower left quarter stays open
        }
        const float stem = paint::BoxDistance(p, {0.0f, -0.15f}, {0.1f, 0.13f}, 0.02f);
        const float dot = paint::CircleDistance(p, {0.0f, -0.55f}, 0.11f);
        return std::min({hook, stem, dot});
    }
    }
    // A value that matches no case counts as outside the shape.
    return 1.0f;
}

// Draws an icon into a colour over whatever bottom colour the shader had.
Rgba IconOver(Rgba bottom, Icon icon, Vector2 local, float pixel, Rgba color) {
    // pixel is the size of one pixel in icon units, so the division gives a distance in pixels. At
    // 1/32, a distance of 0.25 becomes 8 pixels. Soft edge and outline therefore keep their width
    // at any icon size.
    const float distance = IconDistance(icon, local) / pixel;
    // The dark outline reaches 2 pixels past the shape and goes down first, so that the icon
    // covers all but its outer part.
    const float outline = 0.45f * paint::Coverage(distance - 2.0f);
    bottom = paint::Over(Rgba{0.02f, 0.02f, 0.08f, outline}, bottom);
    return paint::Over(paint::WithAlpha(color, paint::Coverage(distance)), bottom);
}

// A raised plate: a gradient body, a light top edge, a darker lip at the bottom and a sheen.
Rgba RaisedBody(float distance, Vector2 point, float height, float hue, float saturation, float value) {
    // 0 at the bottom and 1 at the top. The brightness factor follows it from 0.78 to 1.08.
    const float vertical = point.y / height;
    Rgba body = paint::Hsv(hue, saturation, value * (0.78f + 0.3f * vertical));
    // No sheen up to the middle, then a quick rise to its full 0.22 at 62% of the height, which
    // reads as a glossy upper half.
    const float sheen = paint::Smoothstep(0.5f, 0.62f, vertical) * 0.22f;
    body = paint::Mix(body, {1, 1, 1, 1}, sheen);
    // 1 at the outline and 0 from 3 pixels inside it. Squaring holds the light or dark edge close
    // to the outline.
    const float rim = paint::Clamp01(1.0f + distance / 3.0f);
    body = paint::Mix(body, vertical > 0.5f ? Rgba{1, 1, 1, 1} : Rgba{0, 0, 0.1f, 1}, 0.45f * rim * rim);
    return paint::WithAlpha(body, paint::Coverage(distance));
}

// Values other than 1 and 2 take the third hue, just as DigitStroke draws a 3 for them.
float MedalHue(int32_t rank) { return rank == 1 ? 45.0f : rank == 2 ? 215.0f : 25.0f; }

// The centre line of the digit in units that MakeMedal scales, with y up and the digit about one
// unit tall. The stroke's thickness is added there.
std::vector<Vector2> DigitStroke(int32_t digit) {
    switch (digit) {
    case 1:
        return {{-0.2f, 0.3f}, {0.02f, 0.5f}, {0.02f, -0.5f}};
    case 2:
        return {{-0.3f, 0.26f}, {-0.18f, 0.45f}, {0.02f, 0.52f}, {0.22f, 0.45f},
                {0.3f, 0.25f},  {0.2f, 0.02f},   {-0.3f, -0.5f}, {0.33f, -0.5f}};
    default:
        return {{-0.3f, 0.4f},  {-0.05f, 0.52f}, {0.22f, 0.44f}, {0.28f, 0.22f}, {0.05f, 0.03f},
                {0.3f, -0.15f}, {0.28f, -0.4f},  {0.0f, -0.52f}, {-0.3f, -0.4f}};
    }
}

} // namespace

// The lights are placed by hashes of their index and not by random draws. Their colours are
// blended over a vertical gradient with darkened corners.
engine::Image InterfaceArt::MakeBackdrop(int32_t width, int32_t height) {
    // Pixels beyond a light's edge where its halo is left out.
    constexpr float HaloReach = 40.0f;
    struct Light {
        Vector2 center;
        float radius;
        Rgba color;
        float reach; // a pixel more than the halo's, so that a light it leaves out is surely out
    };
    std::vector<Light> lights;
    // Each light uses four hash inputs of its own, i * 4 to i * 4 + 3, for x, y, radius and hue. A
    // fifth property needs a wider step, or neighbours would share a value.
    for (uint32_t i = 0; i < 18; ++i) {
        const float radius = (0.03f + 0.09f * paint::Hash01(i * 4 + 2)) * width;
        lights.push_back({{paint::Hash01(i * 4) * width, paint::Hash01(i * 4 + 1) * height},
                          radius,
                          paint::Hsv(200.0f + 120.0f * paint::Hash01(i * 4 + 3), 0.6f, 1.0f),
                          radius + HaloReach + 1.0f});
    }
    // Drawn row by row as paint::Draw does, each row over the few lights whose halo can reach it
    // (in their order, as the blend needs): most of them lie far above or below.
    engine::Image image(width, height);
    // Holds pointers into lights, which must not grow from here on. Reserving for all of them
    // spares the rows any new allocation.
    std::vector<const Light*> near;
    near.reserve(lights.size());
    for (int32_t y = 0; y < height; ++y) {
        // The centre of the pixel row with y up: at height 100, row 0 lies at 99.5.
        const float pointY = static_cast<float>(height - y) - 0.5f;
        near.clear();
        for (const Light& light : lights) {
            if (std::fabs(pointY - light.center.y) <= light.reach) {
                near.push_back(&light);
            }
        }
        const float vertical = pointY / height;
        const Rgba rowColor =
            paint::Mix(Rgba{0.15f, 0.06f, 0.22f, 1.0f}, Rgba{0.04f, 0.06f, 0.16f, 1.0f}, vertical);
        const float dy = (vertical - 0.5f);
        for (int32_t x = 0; x < width; ++x) {
            const Vector2 point{x + 0.5f, pointY};
            const float dx = (point.x / width - 0.5f) * 1.2f;
            // Darkens away from the middle: the factor is 1.15 in the centre and about 0.85 in a
            // corner, where dx is 0.6 and dy 0.5.
            Rgba color = paint::Shade(rowColor, 1.15f - 0.5f * (dx * dx + dy * dy));
            for (const Light* light : near) {
                // A cheap test on x alone before the distance is worked out. It lets through the
                // corners of the square round the light, which the exact test below catches.
                if (std::fabs(point.x - light->center.x) > light->reach) {
                    continue;
                }
                const float distance = paint::CircleDistance(point, light->center, light->radius);
                // At 40 pixels the halo adds 0.03 * exp(-6.7), about 0.00004, far less than one
                // step of an 8-bit channel.
                if (distance > HaloReach) {
                    continue; // the light's halo has faded out long before
                }
                // Inside the light the halo's exponential is exp(0), one.
                const float halo = distance > 0.0f ? std::exp(-distance / 6.0f) : 1.0f;
                // Halving the distance makes the disc's edge twice as soft. Even inside, a light
                // adds no more than about 0.08, so overlapping ones stay faint.
                const float alpha = 0.05f * paint::Coverage(distance / 2.0f) + 0.03f * halo;
                color = paint::Over(paint::WithAlpha(light->color, alpha), color);
            }
            image.At(x, y) = paint::ToRgba8(color);
        }
    }
    return image;
}

// Works in two passes: the repeated tiles fill the image, then the pixels near the border and the
// boundary line are read back and painted over.
engine::Image InterfaceArt::MakeBoardBackground(int32_t columns, int32_t rows, int32_t spawnRows,
                                                int32_t cellPixels) {
    const int32_t width = columns * cellPixels;
    const int32_t height = rows * cellPixels;
    const float cell = static_cast<float>(cellPixels);
    // Every square is the same shallow hollow (darker, with a shadow along its upper edge) in a
    // plate, so one tile is drawn for the board's rows and one for the waiting rows, then repeated.
    auto tile = [&](bool spawning) {
        const Rgba plate = spawning ? Rgba{0.10f, 0.09f, 0.2f, 0.92f} : Rgba{0.13f, 0.15f, 0.3f, 0.92f};
        const Rgba deep = spawning ? Rgba{0.05f, 0.045f, 0.11f, 0.95f} : Rgba{0.06f, 0.07f, 0.15f, 0.95f};
        return paint::Draw(cellPixels, cellPixels, [&](Vector2 point) {
            const Vector2 center{cell * 0.5f, cell * 0.5f};
            // The hollow ends 0.06 of a cell before the tile's edge, so 0.12 of a cell of plate
            // shows between two neighbours: 12 pixels for a cell of 100.
            const float slot = paint::BoxDistance(point, center, {cell * 0.44f, cell * 0.44f}, cell * 0.14f);
            const float localY = (point.y - center.y) / cell;
            // localY runs from -0.5 at the bottom to 0.5 at the top, so the hollow's shade goes
            // from 1.3 down to 0.8.
            Rgba hollow = paint::Shade(deep, 0.8f + 0.5f * (0.5f - localY));
            // The first factor is above 0 only from 0.08 of a cell inside the outline outwards,
            // the second only in the upper half. Together they leave a shadow under the upper
            // edge.
            const float shadow =
                paint::Clamp01(1.0f + slot / (cell * 0.08f)) * paint::Smoothstep(0.0f, 0.4f, localY);
            hollow = paint::Shade(hollow, 1.0f - 0.5f * shadow);
            // A thin line along the outline, stronger on the lower half, where light from above
            // would catch the hollow's edge.
            const float lip = paint::Coverage(std::fabs(slot) - 0.6f) * (localY < 0.0f ? 0.25f : 0.08f);
            const Rgba color = paint::Mix(plate, hollow, paint::Coverage(slot));
            // The line's colour takes over the alpha already there, so the mix changes the tint
            // and not the opacity.
            return paint::Mix(color, Rgba{0.6f, 0.7f, 1.0f, color.a}, lip);
        });
    };
    const engine::Image boardTile = tile(false);
    const engine::Image spawnTile = tile(true);
    engine::Image image(width, height);
    for (int32_t y = 0; y < height; ++y) {
        // With 64 pixels per cell and 4 spawn rows, pixel row 255 is in cell row 3 and gets the
        // spawn tile; row 256 is in cell row 4 and gets the board's.
        const bool spawning = y / cellPixels < spawnRows; // image rows run from the top
        const engine::Image& source = spawning ? spawnTile : boardTile;
        for (int32_t x = 0; x < width; ++x) {
            image.At(x, y) = source.At(x % cellPixels, y % cellPixels);
        }
    }
    // A dashed line where the waiting rows begin, and a rounded frame round the whole board.
    const float boundaryY = static_cast<float>((rows - spawnRows) * cellPixels);
    // Must stay wider than the frame's corner radius of 0.2 cells. Pixels further in are skipped
    // below, so a narrower strip would leave part of the rounded corners uncut.
    const float frameWidth = cell * 0.25f;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const Vector2 point{x + 0.5f, height - y - 0.5f};
            const bool nearEdge =
                std::min({point.x, width - point.x, point.y, height - point.y}) < frameWidth;
            // Leaves room for the line's soft edges, as the line itself reaches 1 pixel to each
            // side.
            const bool nearBoundary = std::fabs(point.y - boundaryY) < 3.0f;
            if (!nearEdge && !nearBoundary) {
                continue;
            }
            Rgba color = paint::FromRgba8(image.At(x, y));
            // Four dashes per cell: with 100 pixels per cell, 14 pixels drawn and 11 left out.
            const float dash = std::fmod(point.x, cell * 0.25f) < cell * 0.14f ? 1.0f : 0.0f;
            color = paint::Mix(color, Rgba{0.7f, 0.6f, 1.0f, 1.0f},
                               0.6f * dash * paint::Coverage(std::fabs(point.y - boundaryY) - 1.0f));
            const float outer = paint::BoxDistance(point, {width * 0.5f, height * 0.5f},
                                                   {width * 0.5f, height * 0.5f}, cell * 0.2f);
            color = paint::Mix(color, Rgba{0.55f, 0.62f, 1.0f, 1.0f},
                               0.7f * paint::Coverage(std::fabs(outer + 1.5f) - 1.5f));
            // Scaling the alpha by the cover clears the corners outside the frame and keeps the
            // plate's own transparency elsewhere.
            image.At(x, y) = paint::ToRgba8(paint::WithAlpha(color, color.a * paint::Coverage(outer)));
        }
    }
    return image;
}

engine::Image InterfaceArt::MakePanel(int32_t size) {
    const float half = size * 0.5f;
    // The body is pulled in by this much to make room for the glow. At size 200 that is 10 pixels,
    // and the glow falls to about a third every 4 pixels, so little is left of it at the image's
    // edge.
    const float glowWidth = size * 0.05f;
    return paint::Draw(size, size, [&](Vector2 point) {
        const float distance =
            paint::BoxDistance(point, {half, half}, {half - glowWidth, half - glowWidth}, size * 0.14f);
        const float vertical = point.y / size;
        Rgba body = paint::Mix(Rgba{0.08f, 0.09f, 0.2f, 0.96f}, Rgba{0.15f, 0.17f, 0.34f, 0.96f}, vertical);
        // The bright border lies 1 to 5 pixels inside the outline; the fainter hairline below
        // follows 7 pixels inside.
        const float border = paint::Coverage(std::fabs(distance + 3.0f) - 2.0f);
        body = paint::Mix(body, Rgba{0.55f, 0.65f, 1.0f, 1.0f}, border);
        const float inner = paint::Coverage(std::fabs(distance + 7.0f) - 0.6f) * 0.25f;
        body = paint::Mix(body, Rgba{0.7f, 0.8f, 1.0f, body.a}, inner);
        const float glow = distance > 0.0f ? 0.45f * std::exp(-distance / (glowWidth * 0.4f)) : 0.0f;
        return paint::Over(paint::WithAlpha(body, body.a * paint::Coverage(distance)),
                           Rgba{0.4f, 0.55f, 1.0f, glow});
    });
}

engine::Image InterfaceArt::MakeButton(int32_t width, int32_t height, float hue) {
    // The radius is also the box's half height, so the ends are half circles. The 2 pixels leave
    // room for the soft edge.
    const float radius = height * 0.5f - 2.0f;
    return paint::Draw(width, height, [&](Vector2 point) {
        const float distance =
            paint::BoxDistance(point, {width * 0.5f, height * 0.5f}, {width * 0.5f - 2.0f, radius}, radius);
        return RaisedBody(distance, point, static_cast<float>(height), hue, 0.72f, 0.95f);
    });
}

engine::Image InterfaceArt::MakeRoundButton(int32_t size, float hue) {
    const float half = size * 0.5f;
    return paint::Draw(size, size, [&](Vector2 point) {
        return RaisedBody(paint::CircleDistance(point, {half, half}, half - 2.0f), point,
                          static_cast<float>(size), hue, 0.72f, 0.95f);
    });
}

engine::Image InterfaceArt::MakeIcon(Icon icon, int32_t size) {
    const float half = size * 0.5f;
    return paint::Draw(size, size, [&](Vector2 point) {
        // Maps the image to -1 .. 1 on both axes, the units IconDistance works in. One pixel is
        // then 1 / half, which is passed along as the pixel size.
        const Vector2 local{(point.x - half) / half, (point.y - half) / half};
        return IconOver(Rgba{}, icon, local, 1.0f / half, Rgba{1, 1, 1, 1});
    });
}

engine::Image InterfaceArt::MakeSwitch(Icon icon, bool on, int32_t size) {
    const float half = size * 0.5f;
    return paint::Draw(size, size, [&](Vector2 point) {
        const float distance = paint::CircleDistance(point, {half, half}, half - 2.0f);
        // The off state keeps a blue hue but so little saturation that the plate looks grey.
        Rgba color = RaisedBody(distance, point, static_cast<float>(size), on ? 140.0f : 230.0f,
                                on ? 0.7f : 0.12f, on ? 0.85f : 0.55f);
        // The icon fills 62% of the button. The pixel size passed below must use the same factor,
        // or the icon's edges would turn blurred or jagged.
        const Vector2 local{(point.x - half) / (half * 0.62f), (point.y - half) / (half * 0.62f)};
        color = IconOver(color, icon, local, 1.0f / (half * 0.62f),
                         on ? Rgba{1, 1, 1, 1} : Rgba{0.82f, 0.84f, 0.9f, 1});
        if (!on) {
            // A stroke from lower left to upper right. Its dark surround, 2 pixels wider, is
            // painted first so that the red stands out from the icon.
            const float slash =
                paint::SegmentDistance(point, {size * 0.24f, size * 0.24f}, {size * 0.76f, size * 0.76f}) -
                size * 0.045f;
            color = paint::Over(Rgba{0.1f, 0.1f, 0.15f, 0.6f * paint::Coverage(slash - 2.0f)}, color);
            color = paint::Over(Rgba{0.95f, 0.25f, 0.25f, paint::Coverage(slash)}, color);
        }
        return color;
    });
}

engine::Image InterfaceArt::MakeMedal(int32_t rank, int32_t size) {
    const float s = static_cast<float>(size);
    const float hue = MedalHue(rank);
    // So little saturation makes the second rank look silver in spite of its blue hue.
    const float saturation = rank == 2 ? 0.12f : 0.75f;
    const float value = rank == 3 ? 0.8f : 1.0f;
    // The digit does not depend on the pixel, so it is fetched once, outside the shader.
    const std::vector<Vector2> digit = DigitStroke(rank);
    const Vector2 center{s * 0.5f, s * 0.4f};
    const float radius = s * 0.36f;
    return paint::Draw(size, size, [&](Vector2 point) {
        // The ribbon: two straps that meet behind the disc.
        const Vector2 left[] = {{s * 0.18f, s}, {s * 0.42f, s}, {s * 0.6f, s * 0.5f}, {s * 0.38f, s * 0.5f}};
        const Vector2 right[] = {{s * 0.58f, s}, {s * 0.82f, s}, {s * 0.62f, s * 0.5f}, {s * 0.4f, s * 0.5f}};
        Rgba color{};
        const float strapLeft = paint::PolygonDistance(point, left);
        const float strapRight = paint::PolygonDistance(point, right);
        // The right strap goes over the left one, and the disc, painted last, hides the place
        // where they cross.
        color = paint::Over(Rgba{0.85f, 0.18f, 0.25f, paint::Coverage(strapLeft)}, color);
        color = paint::Over(Rgba{0.2f, 0.35f, 0.85f, paint::Coverage(strapRight)}, color);
        const float disc = paint::CircleDistance(point, center, radius);
        const float vertical = (point.y - center.y) / radius;
        const float horizontal = (point.x - center.x) / radius;
        // Lit from the upper left: brightness grows with height and drops towards the right.
        Rgba metal = paint::Hsv(hue, saturation, value * (0.7f + 0.25f * vertical - 0.1f * horizontal));
        // A ring at 0.88 of the radius, reaching 0.05 of the radius to each side.
        const float rim = paint::Coverage(std::fabs(disc + radius * 0.12f) - radius * 0.05f);
        metal = paint::Mix(metal, paint::Hsv(hue, saturation * 0.8f, value), 0.6f * rim);
        // A soft band of light 0.45 of the radius above the centre. It is strongest a little left
        // of the middle and fades out sideways.
        const float shine = std::exp(-std::pow((vertical - 0.45f) / 0.2f, 2.0f)) *
                            paint::Clamp01(1.0f - std::fabs(horizontal + 0.2f));
        metal = paint::Mix(metal, {1, 1, 1, 1}, 0.3f * shine);
        const Vector2 local{(point.x - center.x) / (radius * 0.55f), (point.y - center.y) / (radius * 0.55f)};
        // The digit's units are 0.55 of the radius, so the distance is scaled back to pixels for
        // Coverage. At size 100 a unit is 19.8 pixels and the stroke reaches about 2.4 pixels to
        // each side of its line.
        const float stroke = (PolylineDistance(local, digit) - 0.12f) * radius * 0.55f;
        metal = paint::Mix(metal, paint::Hsv(hue, std::min(1.0f, saturation * 1.2f), value * 0.42f),
                           paint::Coverage(stroke));
        return paint::Over(paint::WithAlpha(metal, paint::Coverage(disc)), color);
    });
}

engine::Image InterfaceArt::MakeComboBadge(int32_t combosCount, int32_t size) {
    static constexpr std::array<float, 5> Hues = {190.0f, 130.0f, 50.0f, 20.0f, 310.0f};
    // Two combos take the first hue, four the third (50), and six or more the last. The clamp also
    // keeps counts below 2 inside the array.
    const float hue = Hues[static_cast<size_t>(std::clamp(combosCount - 2, 0, 4))];
    const float half = size * 0.5f;
    const std::vector<Vector2> burst = paint::StarCorners({half, half}, 12, half * 0.94f, half * 0.7f);
    return paint::Draw(size, size, [&](Vector2 point) {
        const float distance = paint::PolygonDistance(point, burst);
        const float radius = paint::Length(point.x - half, point.y - half) / half;
        // Saturation rises from 0.4 in the centre to 0.8 at the half size, so the middle looks
        // lit.
        Rgba body = paint::Hsv(hue, 0.8f - 0.4f * (1.0f - radius), 1.0f);
        const float rim = paint::Coverage(std::fabs(distance + 3.0f) - 2.0f);
        body = paint::Mix(body, {1, 1, 1, 1}, 0.7f * rim);
        const float glow = distance > 0.0f ? 0.4f * std::exp(-distance / 3.0f) : 0.0f;
        return paint::Over(paint::WithAlpha(body, paint::Coverage(distance)),
                           paint::WithAlpha(paint::Hsv(hue, 0.6f, 1.0f), glow));
    });
}

engine::Image InterfaceArt::MakeBarFrame(int32_t width, int32_t height) {
    // The frame keeps 1 pixel of margin and MakeBarFill keeps 4, so a fill of the same size lies 3
    // pixels inside the frame's outline.
    const float radius = height * 0.5f - 1.0f;
    return paint::Draw(width, height, [&](Vector2 point) {
        const float distance =
            paint::BoxDistance(point, {width * 0.5f, height * 0.5f}, {width * 0.5f - 1.0f, radius}, radius);
        Rgba color = Rgba{0.04f, 0.05f, 0.12f, 0.9f};
        color = paint::Mix(color, Rgba{0.55f, 0.65f, 1.0f, 1.0f},
                           paint::Coverage(std::fabs(distance + 1.5f) - 1.2f));
        // Multiplying by color.a keeps the dark inside at 0.9, slightly see-through, while the
        // border stays nearly opaque.
        return paint::WithAlpha(color, color.a * paint::Coverage(distance));
    });
}

engine::Image InterfaceArt::MakeBarFill(int32_t width, int32_t height) {
    // The height has to be above 8 for the radius to be positive.
    const float radius = height * 0.5f - 4.0f;
    return paint::Draw(width, height, [&](Vector2 point) {
        const float distance =
            paint::BoxDistance(point, {width * 0.5f, height * 0.5f}, {width * 0.5f - 4.0f, radius}, radius);
        // The hue follows the position along the whole bar, from 45 at the left to 65 at the
        // right.
        Rgba color = paint::Hsv(45.0f + 20.0f * point.x / width, 0.8f, 1.0f);
        color = paint::Mix(color, {1, 1, 1, 1}, 0.35f * paint::Smoothstep(0.5f, 0.75f, point.y / height));
        return paint::WithAlpha(color, paint::Coverage(distance));
    });
}

} // namespace content

// An image held in fewer bytes while it waits to be copied somewhere: its rows as runs.
#pragma once

#include "engine/render/Image.h"

namespace content {

// The image without pixels of its own: it keeps each row as runs, either one pixel repeated or
// pixels as they are, and paints them back whole (Image::paint). The art's flat fills and clear
// surroundings shrink it to about two fifths. Lossless.
[[nodiscard]] engine::Image HeldAsRuns(const engine::Image& image);

} // namespace content

// What every scene's data is built from: the libraries of images and clips.
#pragma once

#include "content/art/ArtLibrary.h"
#include "content/art/SpriteLibrary.h"
#include "content/sound/SoundLibrary.h"

#include <memory>

namespace content {

// The libraries the scene data takes its images and clips from, made once at start-up and
// shared by every scene load.
struct SceneContent {
    std::shared_ptr<const ArtLibrary> art; // may be null: the sprites hold every image the scenes show
    // May be null: the run managers' sound manager then plays nothing until it is given the clips
    // (Scenes::AssignClips), which the game does as soon as they are made.
    std::shared_ptr<const SoundLibrary> sounds;
    std::shared_ptr<const SpriteLibrary> sprites;
};

} // namespace content

// The demo scene's data: shown until the game's own scenes exist.
#pragma once

#include "content/SceneContent.h"

namespace content {

class DemoScene {
public:
    DemoScene() = delete;

    // The board view laying out the first blocks of a game and dropping waiting blocks in, the
    // title, and the music.
    static void Build(const SceneContent& content);
};

} // namespace content

// Changes scenes behind a full-screen colour fade: the screen is covered, the next scene loads
// under the full cover, and the cover fades away over the new scene.
#pragma once

#include "engine/base/Handle.h"
#include "engine/base/Vector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/UIImage.h"

#include <string>

// The game loads scenes only through LoadLevel (SceneTransition binds it to buttons).
//
// One scene change runs at a time: a LoadLevel while one is in progress is ignored, so a second
// tap on a scene button neither loads a scene twice nor leaves a second cover behind. (The
// cover's image also takes the pointer, so buttons under it cannot be tapped while it shows.)
class Transition final : public engine::Behaviour<Transition> {
public:
    // The "TransitionCanvas" of the change in progress: a screen-space canvas over everything,
    // surviving the scene load, holding the "Overlay" and this "Transition" object.
    static inline engine::Handle<engine::SceneObject> transitionCanvas;
    // Drawn above every other canvas.
    static constexpr int CanvasSortingOrder = 32767;

    // Covers the screen in fadeColor over duration / 2 seconds (scaled time), loads sceneName,
    // and uncovers over duration / 2. A duration of 0 covers in one frame and uncovers in the
    // next. An unknown scene name starts nothing and says so on stderr (a scene-data error).
    static void LoadLevel(const std::string& sceneName, float duration, engine::Color fadeColor);

    // True while a scene change is in progress.
    [[nodiscard]] static bool IsRunning() { return static_cast<bool>(transitionCanvas); }

    [[nodiscard]] engine::UIImage* GetOverlay() const { return _overlay.Get(); }

protected:
    // Makes the "TransitionCanvas".
    void Awake() override;

private:
    // One step a frame, each waiting for the end of the frame.
    engine::Routine RunFading(std::string sceneName, float duration, engine::Color fadeColor);

    engine::Handle<engine::UIImage> _overlay;
};

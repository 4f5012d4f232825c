// The two pictures of a switch.
#include "framework/SpriteSwapper.h"

#include "engine/core/SceneObject.h"

// Switches an image between two sprites, looking the image up when the handle is empty so that a
// call before Awake finds it too, and changing nothing without one.
engine::UIImage* SpriteSwapper::Image() {
    if (!image) {
        image = GetComponent<engine::UIImage>();
    }
    return image.Get();
}

void SpriteSwapper::SetEnabled(bool spriteEnabled) {
    if (engine::UIImage* shown = Image()) {
        shown->sprite = spriteEnabled ? enabledSprite : disabledSprite;
    }
}

void SpriteSwapper::SwapSprite() {
    if (engine::UIImage* shown = Image()) {
        shown->sprite = shown->sprite == enabledSprite ? disabledSprite : enabledSprite;
    }
}

// Sprite renderers join the drawing registry while active and enabled.
#include "engine/render/SpriteRenderer.h"

#include "engine/core/World.h"
#include "engine/runtime/Presentation.h"

namespace engine {

void SpriteRenderer::OnEnable() { GetSceneObject()->GetEngine().GetPresentation().Register(*this); }
void SpriteRenderer::OnDisable() { GetSceneObject()->GetEngine().GetPresentation().Unregister(*this); }

} // namespace engine

// Sprite renderers join the drawing registry while active and enabled.
#include "engine/SpriteRenderer.h"

#include "engine/Engine.h"
#include "engine/Presentation.h"

namespace engine {

void SpriteRenderer::OnEnable() { GetSceneObject()->GetEngine().GetPresentation().Register(*this); }
void SpriteRenderer::OnDisable() { GetSceneObject()->GetEngine().GetPresentation().Unregister(*this); }

} // namespace engine

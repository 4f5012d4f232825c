// Sprite renderers join the drawing registry while active and enabled.
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Graphics.h"

namespace engine {

void SpriteRenderer::OnEnable() { Graphics::Current().Register(*this); }
void SpriteRenderer::OnDisable() { Graphics::Current().Unregister(*this); }

} // namespace engine

// The target frame rate at scene start.
#include "view/SetFps.h"

#include "engine/core/Application.h"

void SetFps::Start() { engine::Application::SetTargetFrameRate(fps); }

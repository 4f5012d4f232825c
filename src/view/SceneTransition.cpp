// Starts the change the scene data configured.
#include "view/SceneTransition.h"

#include "view/Transition.h"

void SceneTransition::PerformTransition() const { Transition::LoadLevel(scene, duration, color); }

// The action of a button: the event list its onClick holds.
#pragma once

#include "framework/SceneEvent.h"

class ButtonClickedEvent : public SceneEvent {};

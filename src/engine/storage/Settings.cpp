// Static front of the engine's settings store over the current engine.
#include "engine/storage/Settings.h"

#include "engine/core/World.h"

#include <utility>

namespace engine {

SettingsStore& Settings::Store() { return *Engine::Current().GetSettingsStore(); }

std::shared_ptr<SettingsStore> Settings::SharedStore() { return Engine::Current().GetSettingsStore(); }

void Settings::SetStore(std::shared_ptr<SettingsStore> store) {
    Engine::Current().SetSettingsStore(std::move(store));
}

} // namespace engine

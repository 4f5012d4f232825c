// The settings server and its static front over the current engine.
#include "engine/storage/Settings.h"

#include "engine/core/World.h"
#include "engine/storage/MemorySettingsStore.h"

#include <utility>

namespace engine {

// Holds a store that is never null, first in memory and then whatever Replace puts there; the
// static calls reach it through the current engine.
Settings::Settings() : _store(std::make_shared<MemorySettingsStore>()) {}

Settings& Settings::Current() { return World::CurrentServer<Settings>(); }

void Settings::Replace(std::shared_ptr<SettingsStore> store) {
    _store = store ? std::move(store) : std::make_shared<MemorySettingsStore>();
}

// The reference keeps nothing alive: after a Replace it is valid only while a SharedStore() copy
// is held.
SettingsStore& Settings::Store() { return *Current().GetStore(); }

std::shared_ptr<SettingsStore> Settings::SharedStore() { return Current().GetStore(); }

void Settings::SetStore(std::shared_ptr<SettingsStore> store) { Current().Replace(std::move(store)); }

} // namespace engine

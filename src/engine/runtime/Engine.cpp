// The engine: the world with its servers, made in order and gone in the reverse order.
#include "engine/runtime/Engine.h"

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Presentation.h"
#include "engine/storage/Settings.h"

#include <utility>

namespace engine {

Engine::Engine(std::shared_ptr<const Clock> clock)
    : World(std::move(clock)), _audioMixer(std::make_unique<AudioMixer>()),
      _settings(std::make_unique<Settings>()) {
    SetServer<AudioMixer>(_audioMixer.get());
    SetServer<Settings>(_settings.get());
    _presentation = std::make_unique<Presentation>(*this);
}

Engine::~Engine() {
    // Objects first: their OnDisable and OnDestroy still reach every server.
    DestroyEverything();
    _presentation.reset();
    SetServer<Settings>(nullptr);
    SetServer<AudioMixer>(nullptr);
}

Engine& Engine::Current() { return static_cast<Engine&>(World::Current()); }

Engine* Engine::CurrentOrNull() { return static_cast<Engine*>(World::CurrentOrNull()); }

const std::shared_ptr<SettingsStore>& Engine::GetSettingsStore() const { return _settings->GetStore(); }

void Engine::SetSettingsStore(std::shared_ptr<SettingsStore> store) { _settings->Replace(std::move(store)); }

} // namespace engine

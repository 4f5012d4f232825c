// The engine: the world of objects and its frame loop, with the servers it owns (audio, settings,
// and the presentation's drawing, input and animation). Made once by the application or a test.
#pragma once

#include "engine/core/World.h"

#include <memory>

namespace engine {

class AudioMixer;
class Presentation;
class Settings;
class SettingsStore;

// One engine exists at a time (Engine::Current()); tests make a fresh one per test. Its servers
// are made with it, after the world, and go after every object is gone (their OnDisable leaves
// the servers' registries). Each server is found on its own (Graphics::Current(),
// Audio::Mixer(), Settings::Store(), ...), so a component needs only its server's folder.
class Engine : public World {
public:
    explicit Engine(std::shared_ptr<const Clock> clock = std::make_shared<SteadyClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; aborts with a message when there is none.
    [[nodiscard]] static Engine& Current();
    [[nodiscard]] static Engine* CurrentOrNull();

    // The one mixer every audio source plays through; back ends attach their device to it.
    [[nodiscard]] AudioMixer& GetAudioMixer() const { return *_audioMixer; }
    // The key-value store the saved data lives in; in memory until the application gives one.
    [[nodiscard]] const std::shared_ptr<SettingsStore>& GetSettingsStore() const;
    // A null store puts a fresh in-memory one in its place.
    void SetSettingsStore(std::shared_ptr<SettingsStore> store);
    // Input snapshot, drawing back end, picking, interface, animators.
    [[nodiscard]] Presentation& GetPresentation() { return *_presentation; }
    [[nodiscard]] const Presentation& GetPresentation() const { return *_presentation; }

private:
    std::unique_ptr<AudioMixer> _audioMixer;
    std::unique_ptr<Settings> _settings;
    // Made last (it adds frame hooks), so it goes first, once every object is gone.
    std::unique_ptr<Presentation> _presentation;
};

} // namespace engine

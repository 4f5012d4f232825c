// The engine's settings server: the key-value store the game keeps its data in, with a static front.
#pragma once

#include "engine/storage/SettingsStore.h"

#include <memory>

namespace engine {

// Each engine starts with an in-memory store; the application gives it the real one (the
// SQLite store in the data directory) after making the engine and before the first scene loads.
// One Settings belongs to each engine (engine/runtime/Engine.h), found through Current().
class Settings {
public:
    Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    [[nodiscard]] static SettingsStore& Store();
    // For holders that must keep the store alive as long as they use it.
    [[nodiscard]] static std::shared_ptr<SettingsStore> SharedStore();
    // A null store puts a fresh in-memory one in its place. Whoever read the old store keeps it.
    static void SetStore(std::shared_ptr<SettingsStore> store);

    // The running engine's settings; aborts with a message when there is no engine.
    [[nodiscard]] static Settings& Current();
    [[nodiscard]] const std::shared_ptr<SettingsStore>& GetStore() const { return _store; }
    void Replace(std::shared_ptr<SettingsStore> store);

private:
    std::shared_ptr<SettingsStore> _store;
};

} // namespace engine

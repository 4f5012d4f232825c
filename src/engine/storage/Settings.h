// Static front of the engine's settings store: the key-value store the game keeps its data in.
#pragma once

#include "engine/storage/SettingsStore.h"

#include <memory>

namespace engine {

// Each engine starts with an in-memory store; the application gives it the real one (the
// SQLite store in the data directory) after making the engine and before the first scene loads.
class Settings {
public:
    [[nodiscard]] static SettingsStore& Store();
    // For holders that must keep the store alive as long as they use it.
    [[nodiscard]] static std::shared_ptr<SettingsStore> SharedStore();
    // A null store puts a fresh in-memory one in its place. Whoever read the old store keeps it.
    static void SetStore(std::shared_ptr<SettingsStore> store);
};

} // namespace engine

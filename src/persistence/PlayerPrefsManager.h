// The run-long holder of the saved data: loads it once from the engine's settings store.
#pragma once

#include "common/PersistentSingleton.h"
#include "persistence/SavedData.h"
#include "persistence/SavedDataStore.h"

#include "engine/storage/SettingsStore.h"

#include <memory>

// PlayerPrefsManager::Instance().savedData().SetBestScore(score) stores the whole record.
class PlayerPrefsManager final : public PersistentSingleton<PlayerPrefsManager> {
public:
    // The key of the entry in the settings store.
    static constexpr const char* dataKey = SavedDataStore::DataKey;

    PlayerPrefsManager() = default;
    // A copy holds no record of its own: it loads (or, as a duplicate, goes) like any new one.
    PlayerPrefsManager(const PlayerPrefsManager& other) : PersistentSingleton<PlayerPrefsManager>(other) {}

    // The live record, present from the moment the manager exists: the first use loads it,
    // also when that comes before the manager's Awake (a manager of a scene still being built).
    [[nodiscard]] SavedData& savedData();

protected:
    // Registers (the first instance stays for the whole run), then loads once from
    // engine::Settings::Store(): the entry, or on a first run the defaults, stored at once.
    void Awake() override;

private:
    void Load();

    std::shared_ptr<engine::SettingsStore> _settings; // kept alive while the record stores into it
    std::unique_ptr<SavedDataStore> _store;
};

// The run-long holder of the saved data: loads it once from the engine's settings store.
#include "persistence/PlayerPrefsManager.h"

#include "engine/storage/Settings.h"

SavedData& PlayerPrefsManager::savedData() {
    Load();
    return _store->Record();
}

void PlayerPrefsManager::Awake() {
    PersistentSingleton<PlayerPrefsManager>::Awake();
    if (IsRegisteredInstance()) {
        Load();
    }
}

void PlayerPrefsManager::Load() {
    if (_store) {
        return;
    }
    _settings = engine::Settings::SharedStore();
    _store = std::make_unique<SavedDataStore>(*_settings);
}

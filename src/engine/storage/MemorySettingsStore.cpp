// A settings store held in memory.
#include "engine/storage/MemorySettingsStore.h"

namespace engine {

// Keeps values in a hash map that goes with the store, so nothing reaches disk.
bool MemorySettingsStore::HasKey(const std::string& key) const { return _values.contains(key); }

std::string MemorySettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto found = _values.find(key);
    // A key holding an empty string returns that, not the default; only a missing key does.
    return found == _values.end() ? defaultValue : found->second;
}

void MemorySettingsStore::SetString(const std::string& key, const std::string& value) {
    _values[key] = value;
}

void MemorySettingsStore::DeleteKey(const std::string& key) { _values.erase(key); }

} // namespace engine

// A settings store held in memory, for tests and for runs that must leave no file behind.
#pragma once

#include "engine/storage/SettingsStore.h"

#include <unordered_map>

namespace engine {

class MemorySettingsStore final : public SettingsStore {
public:
    [[nodiscard]] bool HasKey(const std::string& key) const override;
    [[nodiscard]] std::string GetString(const std::string& key,
                                        const std::string& defaultValue = {}) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;

private:
    std::unordered_map<std::string, std::string> _values;
};

} // namespace engine

// An in-memory settings store that records every read and write, for tests of loading and storing.
#pragma once

#include "engine/storage/MemorySettingsStore.h"

#include <string>
#include <utility>
#include <vector>

class RecordingSettingsStore final : public engine::SettingsStore {
public:
    [[nodiscard]] bool HasKey(const std::string& key) const override { return _values.HasKey(key); }
    [[nodiscard]] std::string GetString(const std::string& key,
                                        const std::string& defaultValue = {}) const override {
        reads.push_back(key);
        return _values.GetString(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        writes.emplace_back(key, value);
        _values.SetString(key, value);
    }
    void DeleteKey(const std::string& key) override {
        writes.emplace_back(key, "<deleted>");
        _values.DeleteKey(key);
    }

    // Every write in order: (key, value).
    std::vector<std::pair<std::string, std::string>> writes;
    // The key of every read, in order.
    mutable std::vector<std::string> reads;

private:
    engine::MemorySettingsStore _values;
};

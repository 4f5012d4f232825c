// Loads the saved data from the settings store once, recovers from an unreadable entry, and stores every
// change.
#pragma once

#include "persistence/SavedData.h"
#include "persistence/XMLHelper.h"

#include "engine/SettingsStore.h"

#include <iostream>
#include <string>

class SavedDataStore {
public:
    static constexpr const char* DataKey = "GlowTileCascade";
    // Where an entry that cannot be read is kept, unchanged, so the player's record can be rescued.
    static constexpr const char* UnreadableKey = "GlowTileCascade.unreadable";

    // Loads at once. A readable entry becomes the record and nothing is written. With no entry
    // the defaults are stored at once. An unreadable entry is copied to UnreadableKey, the
    // defaults are stored, and one line on diagnostics says so. From then on every assignment
    // to Record() stores the whole record. Store errors pass through.
    explicit SavedDataStore(engine::SettingsStore& store, std::string passphrase = XMLHelper::Passphrase(),
                            std::ostream& diagnostics = std::cerr);
    // The save action points at this object, so it stays where it is.
    SavedDataStore(const SavedDataStore&) = delete;
    SavedDataStore& operator=(const SavedDataStore&) = delete;

    [[nodiscard]] SavedData& Record() { return _record; }
    [[nodiscard]] const SavedData& Record() const { return _record; }

    // Serializes, enciphers and writes the record under DataKey.
    void Save();

private:
    void Load();

    engine::SettingsStore& _store;
    std::string _passphrase;
    std::ostream& _diagnostics;
    SavedData _record;
};

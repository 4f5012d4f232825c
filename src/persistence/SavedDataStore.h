// Loads the saved data from the settings store once, recovers from an unreadable or out-of-range
// entry, and stores every change.
#pragma once

#include "persistence/SavedData.h"
#include "persistence/XMLHelper.h"

#include "engine/storage/SettingsStore.h"

#include <iostream>
#include <optional>
#include <string>

class SavedDataStore {
public:
    static constexpr const char* DataKey = "GlowTileCascade";
    // Where an entry that cannot be read, or one whose values had to be mended, is kept,
    // unchanged, so the player's record can be rescued: the first one under this key, each later
    // one under the first free of RescueKey(2), RescueKey(3), ... A kept copy is never overwritten.
    static constexpr const char* UnreadableKey = "GlowTileCascade.unreadable";
    [[nodiscard]] static std::string RescueKey(int number);

    // Loads at once. A readable entry whose values are all in range (SavedDataLimits) becomes the
    // record and nothing is written. With no entry the defaults are stored at once. An
    // unreadable entry is kept under the next rescue key (or the one that holds the same text
    // already), the defaults are stored, and one line on diagnostics says so. An entry with
    // values out of range is kept the same way and the record goes on with them mended, stored
    // at once, with one line naming what was mended. An entry that reads only with the built-in
    // passphrase while another one is set is read, and stored again under the one set, with one
    // line (the passphrases themselves are never written out). From then on every assignment to
    // Record() stores the whole record.
    explicit SavedDataStore(engine::SettingsStore& store, std::string passphrase = XMLHelper::Passphrase(),
                            std::ostream& diagnostics = std::cerr);
    // Makes a last try at storing a record that could not be stored before.
    ~SavedDataStore();
    // The save action points at this object, so it stays where it is.
    SavedDataStore(const SavedDataStore&) = delete;
    SavedDataStore& operator=(const SavedDataStore&) = delete;

    [[nodiscard]] SavedData& Record() { return _record; }
    [[nodiscard]] const SavedData& Record() const { return _record; }

    // Serializes, enciphers and writes the record under DataKey, each value held to
    // SavedDataLimits (the record in memory keeps what it was given). A store that cannot be written
    // (a full disk, a database locked by another program, a file gone) never stops the game:
    // the first failure of a run of failures is one line on diagnostics, the stored entry stays
    // as it was, the record lives on in memory and the next Save writes it whole again.
    void Save();
    // True while the record in memory has changes the store does not hold.
    [[nodiscard]] bool Unsaved() const { return _unsaved; }

private:
    // An entry to keep under a rescue key before DataKey is written over it.
    struct EntryToKeep {
        std::string text;
        // Why: the reason it could not be read, or the list of what was mended.
        std::string problem;
        bool mended = false;
    };

    void Load();
    // The record the entry holds under the given passphrase, in range or not.
    [[nodiscard]] static DecodeResult<SavedData> Read(const std::string& entry,
                                                      const std::string& passphrase);
    // Keeps the entry aside; false when the store cannot be written now.
    bool KeepAside();
    void ReportStoreFailure(const engine::SettingsStoreError& error);

    engine::SettingsStore& _store;
    std::string _passphrase;
    std::ostream& _diagnostics;
    SavedData _record;
    // An entry not kept aside yet: until it is, DataKey is never written over it.
    std::optional<EntryToKeep> _toKeep;
    bool _unsaved = false;
    bool _failureReported = false;
};

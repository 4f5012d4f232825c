// Loads the saved data from the settings store once, recovers from an unreadable entry, and stores every
// change.
#include "persistence/SavedDataStore.h"

#include <utility>

SavedDataStore::SavedDataStore(engine::SettingsStore& store, std::string passphrase,
                               std::ostream& diagnostics)
    : _store(store), _passphrase(std::move(passphrase)), _diagnostics(diagnostics) {
    Load();
}

void SavedDataStore::Save() {
    _store.SetString(DataKey, XMLHelper::Encrypt(XMLHelper::Serialize(_record), _passphrase));
}

void SavedDataStore::Load() {
    if (_store.HasKey(DataKey)) {
        const std::string entry = _store.GetString(DataKey);
        const auto plain = XMLHelper::Decrypt(entry, _passphrase);
        const auto decoded = plain ? XMLHelper::Deserialize<SavedData>(*plain.value)
                                   : DecodeResult<SavedData>::Fail(plain.failure, plain.reason);
        if (decoded) {
            // The values are in place before the save action is attached, so loading writes nothing.
            _record = *decoded.value;
            _record.SetSaveAction([this] { Save(); });
            return;
        }
        // The unreadable text is kept first: if the game dies before the defaults are stored,
        // the next start finds the same entry and recovers again.
        _store.SetString(UnreadableKey, entry);
        _diagnostics << "glowtile: the saved data could not be read: " << decoded.reason
                     << "; it is kept under \"" << UnreadableKey << "\" and the game starts from the defaults"
                     << std::endl;
    }
    // First run, or recovery: the defaults are stored at once, so the entry exists from now on.
    _record = SavedData::Default();
    _record.SetSaveAction([this] { Save(); });
    Save();
}

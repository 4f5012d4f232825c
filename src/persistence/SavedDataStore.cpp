// Loads the saved data from the settings store once, recovers from an unreadable entry, and stores every
// change.
#include "persistence/SavedDataStore.h"

#include <utility>

std::string SavedDataStore::RescueKey(int number) {
    return number <= 1 ? std::string(UnreadableKey)
                       : std::string(UnreadableKey) + "." + std::to_string(number);
}

SavedDataStore::SavedDataStore(engine::SettingsStore& store, std::string passphrase,
                               std::ostream& diagnostics)
    : _store(store), _passphrase(std::move(passphrase)), _diagnostics(diagnostics) {
    Load();
}

SavedDataStore::~SavedDataStore() {
    if (_unsaved) {
        try {
            Save();
        } catch (...) {
            // A destructor gives up quietly: the failure was reported when it first happened.
        }
    }
}

void SavedDataStore::Save() {
    try {
        if (_unreadable && !KeepUnreadable()) {
            return;
        }
        _store.SetString(DataKey, XMLHelper::Encrypt(XMLHelper::Serialize(_record), _passphrase));
        _unsaved = false;
        _failureReported = false;
    } catch (const engine::SettingsStoreError& error) {
        ReportStoreFailure(error);
    }
}

void SavedDataStore::Load() {
    if (_store.HasKey(DataKey)) {
        std::string entry = _store.GetString(DataKey);
        const auto plain = XMLHelper::Decrypt(entry, _passphrase);
        const auto decoded = plain ? XMLHelper::Deserialize<SavedData>(*plain.value)
                                   : DecodeResult<SavedData>::Fail(plain.failure, plain.reason);
        if (decoded) {
            // The values are in place before the save action is attached, so loading writes nothing.
            _record = *decoded.value;
            _record.SetSaveAction([this] { Save(); });
            return;
        }
        _unreadable = UnreadableEntry{std::move(entry), decoded.reason};
    }
    // First run, or recovery: the defaults are stored at once, so the entry exists from now on.
    _record = SavedData::Default();
    _record.SetSaveAction([this] { Save(); });
    Save();
}

bool SavedDataStore::KeepUnreadable() {
    try {
        // The same text found again (a game that died between keeping it and storing the
        // defaults) is kept once; any other text gets the first free key.
        std::string key;
        bool keptAlready = false;
        for (int number = 1;; ++number) {
            key = RescueKey(number);
            if (!_store.HasKey(key)) {
                break;
            }
            if (_store.GetString(key) == _unreadable->text) {
                keptAlready = true;
                break;
            }
        }
        if (!keptAlready) {
            _store.SetString(key, _unreadable->text);
        }
        _diagnostics << "glowtile: the saved data could not be read: " << _unreadable->reason
                     << "; it is kept under \"" << key << "\" and the game starts from the defaults"
                     << std::endl;
        _unreadable.reset();
        return true;
    } catch (const engine::SettingsStoreError& error) {
        ReportStoreFailure(error);
        return false;
    }
}

void SavedDataStore::ReportStoreFailure(const engine::SettingsStoreError& error) {
    _unsaved = true;
    if (_failureReported) {
        return;
    }
    _failureReported = true;
    if (_unreadable) {
        _diagnostics << "glowtile: the saved data could not be read (" << _unreadable->reason
                     << ") nor kept aside, so it is left as it is and the game starts from the defaults: "
                     << error.what() << std::endl;
        return;
    }
    _diagnostics << "glowtile: the saved data could not be stored, the game goes on and stores it at the "
                    "next change: "
                 << error.what() << std::endl;
}

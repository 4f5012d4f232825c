// Loads the saved data from the settings store once, recovers from an unreadable or out-of-range
// entry, and stores every change.
#include "persistence/SavedDataStore.h"

#include "persistence/SavedDataLimits.h"

#include <utility>
#include <vector>

namespace {

// Names the setting, never a passphrase.
std::string WhyItDoesNotDecipher(bool defaultInForce) {
    const std::string setting = XMLHelper::PassphraseVariable;
    return defaultInForce
               ? "the entry does not decipher with the built-in passphrase (it may have been stored "
                 "while " +
                     setting + " was set, or be damaged)"
               : "the entry deciphers neither with the passphrase " + setting +
                     " sets nor with the built-in one (another passphrase, or damaged data)";
}

} // namespace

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
        if (_toKeep && !KeepAside()) {
            return;
        }
        // A value the game itself set beyond the limits (a level risen past the table, a best
        // score from a leaderboard that no game makes) is stored at the nearest one in range, so
        // that no later start has to mend it and keep yet another copy aside.
        SavedData stored = _record;
        static_cast<void>(SavedDataLimits::Mend(stored));
        _store.SetString(DataKey, XMLHelper::Encrypt(XMLHelper::Serialize(stored), _passphrase));
        _unsaved = false;
        _failureReported = false;
    } catch (const engine::SettingsStoreError& error) {
        ReportStoreFailure(error);
    }
}

DecodeResult<SavedData> SavedDataStore::Read(const std::string& entry, const std::string& passphrase) {
    const auto plain = XMLHelper::Decrypt(entry, passphrase);
    return plain ? XMLHelper::Deserialize<SavedData>(*plain.value)
                 : DecodeResult<SavedData>::Fail(plain.failure, plain.reason);
}

void SavedDataStore::Load() {
    if (_store.HasKey(DataKey)) {
        std::string entry = _store.GetString(DataKey);
        auto decoded = Read(entry, _passphrase);
        // A passphrase set for this run, where the entry was stored while none was: the
        // built-in one is the only other passphrase known, so it is tried, and the record goes
        // on under the one set. The other way round (one was set, none is now) the old one is
        // not known: that entry is kept aside as any unreadable one, still whole.
        bool underDefault = false;
        const bool defaultInForce = _passphrase == XMLHelper::DefaultPassphrase;
        if (!decoded && decoded.failure != DecodeFailure::NotBase64 && !defaultInForce) {
            if (auto withDefault = Read(entry, XMLHelper::DefaultPassphrase)) {
                decoded = std::move(withDefault);
                underDefault = true;
            }
        }
        if (decoded.failure == DecodeFailure::CannotDecipher) {
            decoded.reason = WhyItDoesNotDecipher(defaultInForce);
        }
        if (decoded) {
            // The values are in place before the save action is attached, so loading writes
            // nothing unless something has to change.
            _record = *decoded.value;
            const std::vector<std::string> mended = SavedDataLimits::Mend(_record);
            _record.SetSaveAction([this] { Save(); });
            if (underDefault) {
                _diagnostics
                    << "glowtile: the saved data was stored under the built-in passphrase, not the one "
                    << XMLHelper::PassphraseVariable
                    << " sets now; it is read, and stored again under the one set" << std::endl;
            }
            if (!mended.empty()) {
                std::string list;
                for (const std::string& what : mended) {
                    list += list.empty() ? what : "; " + what;
                }
                _toKeep = EntryToKeep{std::move(entry), std::move(list), true};
            }
            if (underDefault || _toKeep) {
                Save();
            }
            return;
        }
        _toKeep = EntryToKeep{std::move(entry), decoded.reason, false};
    }
    // First run, or recovery: the defaults are stored at once, so the entry exists from now on.
    _record = SavedData::Default();
    _record.SetSaveAction([this] { Save(); });
    Save();
}

bool SavedDataStore::KeepAside() {
    try {
        // The same text found again (a game that died between keeping it and storing the
        // record) is kept once; any other text gets the first free key.
        std::string key;
        bool keptAlready = false;
        for (int number = 1;; ++number) {
            key = RescueKey(number);
            if (!_store.HasKey(key)) {
                break;
            }
            if (_store.GetString(key) == _toKeep->text) {
                keptAlready = true;
                break;
            }
        }
        if (!keptAlready) {
            _store.SetString(key, _toKeep->text);
        }
        if (_toKeep->mended) {
            _diagnostics << "glowtile: the saved data held values out of range (" << _toKeep->problem
                         << "); the entry as it was is kept under \"" << key
                         << "\" and the game goes on with them mended" << std::endl;
        } else {
            _diagnostics << "glowtile: the saved data could not be read: " << _toKeep->problem
                         << "; it is kept under \"" << key << "\" and the game starts from the defaults"
                         << std::endl;
        }
        _toKeep.reset();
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
    if (_toKeep && _toKeep->mended) {
        _diagnostics << "glowtile: the saved data held values out of range (" << _toKeep->problem
                     << ") and could not be kept aside, so it is left as it is and the game goes on with "
                        "them mended: "
                     << error.what() << std::endl;
        return;
    }
    if (_toKeep) {
        _diagnostics << "glowtile: the saved data could not be read (" << _toKeep->problem
                     << ") nor kept aside, so it is left as it is and the game starts from the defaults: "
                     << error.what() << std::endl;
        return;
    }
    _diagnostics << "glowtile: the saved data could not be stored, the game goes on and stores it at the "
                    "next change: "
                 << error.what() << std::endl;
}

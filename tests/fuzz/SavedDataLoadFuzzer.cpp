// Fuzzes the whole load of the saved data, from the stored entry text to the record: Base64,
// deciphering, the XML reader, the field parsing, the range checks and the recovery. Whatever the
// entry holds, the load ends with a record in range that is stored and reads back as itself, and
// an entry that could not be read or had to be mended is kept unchanged.
#include "persistence/SavedDataLimits.h"
#include "persistence/SavedDataStore.h"

#include "engine/storage/MemorySettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string entry(reinterpret_cast<const char*>(data), size);
    engine::MemorySettingsStore settings;
    settings.SetString(SavedDataStore::DataKey, entry);
    std::ostringstream diagnostics;

    SavedDataStore store(settings, XMLHelper::DefaultPassphrase, diagnostics);

    const std::string stored = settings.GetString(SavedDataStore::DataKey);
    const std::string said = diagnostics.str();
    const bool recovered = !said.empty();
    if (recovered) {
        Require(settings.GetString(SavedDataStore::UnreadableKey) == entry);
        // An unreadable entry starts the game from the defaults; one out of range goes on mended.
        Require(said.find("could not be read") == std::string::npos ||
                store.Record() == SavedData::Default());
    } else {
        // A readable entry is left exactly as it was: loading writes nothing.
        Require(stored == entry);
        Require(!settings.HasKey(SavedDataStore::UnreadableKey));
    }
    SavedData inRange = store.Record();
    Require(SavedDataLimits::Mend(inRange).empty());
    // What is stored now reads back as the live record, so the next start sees the same values.
    const auto plain = XMLHelper::Decrypt(stored, XMLHelper::DefaultPassphrase);
    Require(static_cast<bool>(plain));
    const auto reread = XMLHelper::Deserialize<SavedData>(*plain.value);
    Require(static_cast<bool>(reread));
    Require(*reread.value == store.Record());
    // And it stays so after the record is stored once more.
    store.Save();
    const auto again =
        XMLHelper::Decrypt(settings.GetString(SavedDataStore::DataKey), XMLHelper::DefaultPassphrase);
    Require(static_cast<bool>(again));
    const auto rereadAgain = XMLHelper::Deserialize<SavedData>(*again.value);
    Require(static_cast<bool>(rereadAgain) && *rereadAgain.value == store.Record());
    return 0;
}

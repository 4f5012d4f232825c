// Fuzzes a whole settings file, the bytes below the entry included: the file is opened as the
// game opens it (the folder, SQLite's quick check, the tables), the saved data is read from it
// and stored again. A file the store refuses is left byte for byte as it was; a file it takes
// ends with an entry that the next start reads as the live record, with nothing left to mend.
#include "persistence/SavedDataStore.h"

#include "engine/storage/SqliteSettingsStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One folder for the whole run, emptied before each input.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "glowtile-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr);
        return std::filesystem::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::filesystem::remove_all(entry.path());
    }
    const std::filesystem::path file = folder / engine::SqliteSettingsStore::FileName;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    SavedData live;
    try {
        engine::SqliteSettingsStore settings(folder);
        std::ostringstream diagnostics;
        SavedDataStore store(settings, XMLHelper::DefaultPassphrase, diagnostics);
        store.Save();
        live = store.Record();
    } catch (const engine::SettingsStoreError&) {
        // Refused: nothing of it was changed, not even its journal mode.
        Require(ReadFile(file) == bytes);
        return 0;
    }
    // Taken: what it holds now is a store that opens again and that the next start reads, with
    // the game's own reader, as the record left in it, with nothing more to mend or keep aside.
    engine::SqliteSettingsStore reopened(folder);
    std::ostringstream again;
    const SavedDataStore next(reopened, XMLHelper::DefaultPassphrase, again);
    Require(again.str().empty());
    Require(next.Record() == live);
    return 0;
}

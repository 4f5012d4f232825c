// The contract both settings stores keep: values read back exactly as written, under any key.
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/SqliteSettingsStore.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using engine::MemorySettingsStore;
using engine::SettingsStore;
using engine::SqliteSettingsStore;

// Keys and values a careless store would mangle: quotes and SQL, an embedded NUL byte, UTF-8,
// an empty value, a long value.
const std::vector<std::pair<std::string, std::string>> AwkwardEntries = {
    {"GlowTileCascade", "plain"},
    {"it's", "'; DROP TABLE prefs; --"},
    {std::string("nul\0key", 7), std::string("a\0b", 3)},
    {"名前", "Ünïcødé ✓"},
    {"empty", ""},
    {"long", std::string(100000, 'x')},
};

// Open() closes the store and opens it again; for the memory store that is the same object.
struct MemoryFactory {
    SettingsStore& Open() { return store; }
    MemorySettingsStore store;
};

struct SqliteFactory {
    SettingsStore& Open() {
        store.reset();
        store = std::make_unique<SqliteSettingsStore>(directory.Path());
        return *store;
    }
    TemporaryDirectory directory;
    std::unique_ptr<SqliteSettingsStore> store;
};

template <typename Factory>
class SettingsStoreContract : public ::testing::Test {
protected:
    Factory factory;
};

using Factories = ::testing::Types<MemoryFactory, SqliteFactory>;
TYPED_TEST_SUITE(SettingsStoreContract, Factories);

TYPED_TEST(SettingsStoreContract, ReadsBackAwkwardEntriesAfterReopening) {
    SettingsStore& store = this->factory.Open();
    for (const auto& [key, value] : AwkwardEntries) {
        store.SetString(key, value);
    }
    const SettingsStore& reopened = this->factory.Open();
    for (const auto& [key, value] : AwkwardEntries) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(reopened.HasKey(key));
        EXPECT_EQ(reopened.GetString(key, "unused default"), value);
    }
    // A key differing only after the NUL byte is another key.
    EXPECT_FALSE(reopened.HasKey(std::string("nul\0other", 9)));
}

TYPED_TEST(SettingsStoreContract, OverwritesDeletesAndFallsBackToTheDefault) {
    SettingsStore& store = this->factory.Open();
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetString("k", "fallback"), "fallback");
    EXPECT_EQ(store.GetString("k"), "");

    store.SetString("k", "first");
    store.SetString("other", "kept");
    store.SetString("k", "second");
    EXPECT_EQ(store.GetString("k", "fallback"), "second");

    store.DeleteKey("k");
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.GetString("k", "fallback"), "fallback");
    EXPECT_EQ(store.GetString("other"), "kept");

    // An entry holding the empty text is still an entry.
    store.SetString("k", "");
    EXPECT_TRUE(store.HasKey("k"));
    EXPECT_EQ(store.GetString("k", "fallback"), "");
}

} // namespace

// The rule that picks the folder the game keeps its files in.
#include "engine/DataDirectory.h"
#include "engine/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using engine::ResolveDataDirectory;

// Checks which folder ResolveDataDirectory picks from an optional path and two C strings, using a
// table of these cases, and that DefaultDataDirectory takes XDG_DATA_HOME from the process
// environment. The resolver gets all its inputs as arguments, so the table and the error case
// leave the environment alone. Only the last test changes it, and puts it back before checking
// anything.
struct DataDirectoryCase {
    const char* name;
    std::optional<std::filesystem::path> option;
    const char* xdgDataHome;
    const char* home;
    std::filesystem::path expected;
};

TEST(DataDirectory, OptionThenXdgDataHomeThenHome) {
    const DataDirectoryCase cases[] = {
        {"option wins over both", std::filesystem::path("saves/here"), "/xdg", "/home/p", "saves/here"},
        {"xdg when no option", std::nullopt, "/xdg", "/home/p", "/xdg/glowtile"},
        {"home when no xdg", std::nullopt, nullptr, "/home/p", "/home/p/.local/share/glowtile"},
        {"empty xdg is ignored", std::nullopt, "", "/home/p", "/home/p/.local/share/glowtile"},
        {"relative xdg is ignored", std::nullopt, "rel/xdg", "/home/p", "/home/p/.local/share/glowtile"},
        {"empty option is no option", std::filesystem::path(), "/xdg", "/home/p", "/xdg/glowtile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveDataDirectory(c.option, c.xdgDataHome, c.home), c.expected);
    }
}

TEST(DataDirectory, NoHomeAndNoXdgIsAClearError) {
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        try {
            (void)ResolveDataDirectory(std::nullopt, nullptr, home);
            // Reached only if nothing was thrown. An exception of another type passes the handler
            // by and fails the test through the framework.
            ADD_FAILURE() << "expected an error";
        } catch (const engine::SettingsStoreError& error) {
            EXPECT_NE(std::string(error.what()).find("--data-dir"), std::string::npos) << error.what();
        }
    }
}

TEST(DataDirectory, DefaultReadsTheEnvironment) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may overwrite or release the storage getenv returned. The optional
    // keeps an unset variable apart from one set to an empty string, so the right one of setenv
    // and unsetenv is used afterwards.
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    ::setenv("XDG_DATA_HOME", "/from/environment", 1);
    const auto picked = engine::DefaultDataDirectory();
    const auto withOption = engine::DefaultDataDirectory(std::filesystem::path("/opt/dir"));
    if (savedXdg) {
        ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(picked, std::filesystem::path("/from/environment/glowtile"));
    EXPECT_EQ(withOption, std::filesystem::path("/opt/dir"));
}

} // namespace

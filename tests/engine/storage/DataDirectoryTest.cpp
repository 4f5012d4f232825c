// The rule that picks the folder the game keeps its files in.
#include "engine/storage/DataDirectory.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using engine::ResolveDataDirectory;

// Any game's folder: the engine must use the name it is given, not one of its own.
constexpr std::string_view Folder = "somegame";

// The two variables are plain pointers because null (not set) and "" (set but empty) are different
// inputs, as std::getenv reports them. The option draws the same line between nullopt and an empty
// path.
struct DataDirectoryCase {
    const char* name;
    std::optional<std::filesystem::path> option;
    const char* xdgDataHome;
    const char* home;
    std::filesystem::path expected;
};

TEST(DataDirectory, OptionThenXdgDataHomeThenHome) {
    // The option is taken as it stands, without the game's folder name. The other two places get
    // it appended: "/xdg" gives "/xdg/somegame", while "/home/p" gets ".local/share" in between.
    const DataDirectoryCase cases[] = {
        {"option wins over both", std::filesystem::path("saves/here"), "/xdg", "/home/p", "saves/here"},
        {"xdg when no option", std::nullopt, "/xdg", "/home/p", "/xdg/somegame"},
        {"home when no xdg", std::nullopt, nullptr, "/home/p", "/home/p/.local/share/somegame"},
        {"empty xdg is ignored", std::nullopt, "", "/home/p", "/home/p/.local/share/somegame"},
        {"relative xdg is ignored", std::nullopt, "rel/xdg", "/home/p", "/home/p/.local/share/somegame"},
        {"empty option is no option", std::filesystem::path(), "/xdg", "/home/p", "/xdg/somegame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveDataDirectory(Folder, c.option, c.xdgDataHome, c.home), c.expected);
    }
}

// With no folder to use, the error says what each of the two places holds, and the way out.
TEST(DataDirectory, NoHomeAndNoXdgIsAClearError) {
    struct NoFolderCase {
        const char* xdgDataHome;
        const char* home;
        const char* said;
    };
    // In the last row the value holds a raw escape byte. The message must show it as the four
    // characters \x1b, so that printing the error cannot send a control sequence to a terminal.
    const NoFolderCase cases[] = {
        {nullptr, nullptr, "XDG_DATA_HOME is not set and HOME is not set"},
        {nullptr, "", "XDG_DATA_HOME is not set and HOME is empty"},
        {"", "", "XDG_DATA_HOME is empty and HOME is empty"},
        {"rel/xdg", nullptr, "XDG_DATA_HOME \"rel/xdg\" is no absolute path and HOME is not set"},
        {"rel\x1b[2J", "", "XDG_DATA_HOME \"rel\\x1b[2J\" is no absolute path and HOME is empty"},
    };
    for (const NoFolderCase& c : cases) {
        SCOPED_TRACE(c.said);
        try {
            (void)ResolveDataDirectory(Folder, std::nullopt, c.xdgDataHome, c.home);
            // Reached only when nothing was thrown. An exception of another type passes the catch
            // below and fails the test as well.
            ADD_FAILURE() << "expected an error";
        } catch (const engine::SettingsStoreError& error) {
            const std::string what = error.what();
            EXPECT_NE(what.find(c.said), std::string::npos) << what;
            EXPECT_NE(what.find("--data-dir"), std::string::npos) << what;
        }
    }
}

TEST(DataDirectory, AFolderNameThatIsNoPlainNameIsRefused) {
    // Joined to "/xdg", the names "" and "." would mean the shared folder itself and ".." its
    // parent, "a/b" would nest, and "/abs" would replace the base altogether, as std::filesystem
    // does with an absolute right side.
    for (const char* bad : {"", ".", "..", "a/b", "/abs"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)ResolveDataDirectory(bad, std::nullopt, "/xdg", "/home/p"), std::invalid_argument);
    }
}

TEST(DataDirectory, DefaultReadsTheEnvironment) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied before setenv runs, since the pointer from getenv may not survive a change to the
    // environment.
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    ::setenv("XDG_DATA_HOME", "/from/environment", 1);
    const auto picked = engine::DefaultDataDirectory(Folder);
    const auto withOption = engine::DefaultDataDirectory(Folder, std::filesystem::path("/opt/dir"));
    // Put back before the checks, for the tests that run later in this process. A variable that
    // was not set is removed again, not left empty.
    if (savedXdg) {
        ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(picked, std::filesystem::path("/from/environment/somegame"));
    EXPECT_EQ(withOption, std::filesystem::path("/opt/dir"));
}

} // namespace

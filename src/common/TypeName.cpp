// Demangled, unqualified class names.
#include "common/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

// Demangles a type's name and keeps what follows the last :: outside template angle brackets.
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw name stands in.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop the namespaces, but not colons inside template arguments.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') {
            ++depth;
        } else if (name[i] == '>') {
            --depth;
        } else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            // In "UI::ScoreManager" the colons sit at 2 and 3, so start becomes 4.
            start = i + 2;
        }
    }
    return name.substr(start);
}

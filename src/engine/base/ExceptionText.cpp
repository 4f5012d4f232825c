// The exception in flight as one line of text.
#include "engine/base/ExceptionText.h"

#include "engine/base/Utf8.h"

#include <algorithm>
#include <exception>

namespace engine {

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& error) {
        std::string text = error.what();
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        return EscapeControlCharacters(text);
    } catch (...) {
        return "unknown error";
    }
}

} // namespace engine

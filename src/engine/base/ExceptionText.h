// What a caught exception says, fit for one line of an error message.
#pragma once

#include <string>

namespace engine {

// The what() of the exception in flight, on one line: its line breaks read as spaces, any other
// control character is escaped (EscapeControlCharacters), never sent to the terminal; "unknown
// error" for an exception that is no std::exception. Only inside a catch block.
[[nodiscard]] std::string CurrentExceptionText();

} // namespace engine

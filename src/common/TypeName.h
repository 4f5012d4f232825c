// Readable class names for objects that managers create for themselves.
#pragma once

#include <string>
#include <typeinfo>

// The unqualified class name: "ScoreManager" for UI::ScoreManager.
[[nodiscard]] std::string ShortTypeName(const std::type_info& type);

// The page the rate buttons open: the game's home page until it has a store page of its own.
#pragma once

#include <string_view>

inline constexpr std::string_view AppRateLink = "https://github.com/glowtile/glowtile";

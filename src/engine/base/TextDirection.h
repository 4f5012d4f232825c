// Which way a line of text reads: each character's direction, the line's own direction, and the
// line cut into runs of one direction in the order they are shown from left to right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// How a character takes part in the line's direction.
enum class CharacterDirection {
    LeftToRight, // Latin, Cyrillic, Greek, CJK and the other left-to-right scripts
    RightToLeft, // Arabic, Hebrew, Syriac, Thaana and their presentation forms
    Number,      // digits, Western and Arabic-Indic: read left to right inside any run
    Neutral,     // spaces, punctuation, symbols and emoji: take the direction around them
    Mark,        // combining marks, joiners and variation selectors: go with the character before
};

[[nodiscard]] CharacterDirection DirectionOf(char32_t character);

// A stretch of the line, text[begin, end) in bytes, that reads one way.
struct DirectionalRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool rightToLeft = false;
    bool operator==(const DirectionalRun&) const = default;
};

// The line reads right to left when its first strong character (a letter of either kind) is a
// right-to-left one; a line of digits, symbols or nothing reads left to right.
[[nodiscard]] bool IsRightToLeftLine(std::string_view line);

// The line cut into runs of one direction, in the order they stand from left to right: a name
// in Arabic with a Latin word keeps the Latin word readable inside it, a Latin name with an
// Arabic word shows that word right to left in its place. Characters keep their logical order
// inside each run; a right-to-left run is reversed when it is shaped. This is the plain form of
// the bidirectional algorithm for one paragraph without explicit embeddings: weak types (digits
// after a letter), neutrals between two runs of one direction, and the line's own direction
// for neutrals between runs of two. Bytes that start no valid character are neutral.
[[nodiscard]] std::vector<DirectionalRun> VisualRuns(std::string_view line);

} // namespace engine

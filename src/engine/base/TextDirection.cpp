// Character directions and the visual order of a line's runs.
#include "engine/base/TextDirection.h"

#include "engine/base/Utf8.h"

#include <algorithm>

namespace engine {

namespace {

// Sorts characters into directions by fixed code point ranges, then turns a line into runs in the
// order they stand on screen. VisualRuns gets the base direction from IsRightToLeftLine, decodes
// the line into one record per character, and passes over the records in a fixed order: marks and
// numbers, neutrals, levels, runs. Each pass relies on the types settled by the one before. No
// state is kept between calls, and the runs hold byte offsets into the caller's line, not text.
struct Range {
    char32_t first;
    char32_t last;
};

// Both ends belong to a range, so a single character is written with equal ends. The ranges are
// tried in turn and need not be sorted.
bool InAny(char32_t character, std::initializer_list<Range> ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [character](const Range& range) {
        return character >= range.first && character <= range.last;
    });
}

// One character of the line with the direction it resolves to.
struct Resolved {
    std::size_t begin = 0;
    std::size_t end = 0;
    CharacterDirection type = CharacterDirection::Neutral;
    // Even levels read left to right, odd ones right to left; only 0, 1 and 2 are given out.
    int level = 0;
};

} // namespace

// The order of the tests matters, because the ranges overlap and the first match wins. U+0660 is a
// digit and U+064B a mark, yet both lie inside the right-to-left range 0x0590 to 0x08FF; tested
// later, they would come out as letters.
CharacterDirection DirectionOf(char32_t character) {
    if ((character >= U'0' && character <= U'9') || InAny(character, {{0x0660, 0x0669}, {0x06F0, 0x06F9}})) {
        return CharacterDirection::Number;
    }
    if (InAny(character,
              {{0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD},  {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
               {0x05C4, 0x05C5},   {0x05C7, 0x05C7},   {0x0610, 0x061A},  {0x064B, 0x065F}, {0x0670, 0x0670},
               {0x06D6, 0x06DC},   {0x06DF, 0x06E4},   {0x06E7, 0x06E8},  {0x06EA, 0x06ED}, {0x0900, 0x0903},
               {0x093A, 0x094F},   {0x0E31, 0x0E31},   {0x0E34, 0x0E3A},  {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF},
               {0x1DC0, 0x1DFF},   {0x200B, 0x200D},   {0x20D0, 0x20FF},  {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
               {0x1F3FB, 0x1F3FF}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF}})) {
        return CharacterDirection::Mark;
    }
    if (InAny(
            character,
            {{0x0590, 0x08FF}, {0xFB1D, 0xFDFF}, {0xFE70, 0xFEFF}, {0x10800, 0x10FFF}, {0x1E800, 0x1EFFF}})) {
        return CharacterDirection::RightToLeft;
    }
    // Spaces, ASCII punctuation and symbols, Latin-1's signs, general punctuation, letter-like
    // and technical symbols, arrows, shapes, dingbats, CJK punctuation, and emoji.
    if (character <= 0x40 || InAny(character, {{0x5B, 0x60},
                                               {0x7B, 0xBF},
                                               {0xD7, 0xD7},
                                               {0xF7, 0xF7},
                                               {0x2000, 0x2BFF},
                                               {0x3000, 0x3003},
                                               {0x3008, 0x3020},
                                               {0xFE30, 0xFE4F},
                                               {0xFF01, 0xFF20},
                                               {0xFFF0, 0xFFFF},
                                               {0x1F000, 0x1FBFF}})) {
        return CharacterDirection::Neutral;
    }
    // Whatever no range above lists ends here, so a script left out of the tables reads left to
    // right.
    return CharacterDirection::LeftToRight;
}

// Numbers, marks and neutrals decide nothing and are stepped over: digits followed by a Hebrew
// letter make a right-to-left line.
bool IsRightToLeftLine(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = Utf8SequenceLength(line, at);
        if (length == 0) {
            ++at;
            continue;
        }
        const CharacterDirection type = DirectionOf(Utf8CodePointAt(line, at));
        if (type == CharacterDirection::LeftToRight) {
            return false;
        }
        if (type == CharacterDirection::RightToLeft) {
            return true;
        }
        at += length;
    }
    return false;
}

std::vector<DirectionalRun> VisualRuns(std::string_view line) {
    std::vector<DirectionalRun> runs;
    if (line.empty()) {
        return runs;
    }
    const bool rightToLeftLine = IsRightToLeftLine(line);
    const int baseLevel = rightToLeftLine ? 1 : 0;
    const CharacterDirection baseType =
        rightToLeftLine ? CharacterDirection::RightToLeft : CharacterDirection::LeftToRight;
    std::vector<Resolved> characters;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t length = Utf8SequenceLength(line, at);
        // A byte that starts no character gets a neutral record of its own, one byte long. The
        // records thus cover the line without gaps, and the loop moves on at every turn.
        const std::size_t size = length == 0 ? 1 : length;
        const CharacterDirection type =
            length == 0 ? CharacterDirection::Neutral : DirectionOf(Utf8CodePointAt(line, at));
        characters.push_back({at, at + size, type, 0});
        at += size;
    }
    // A mark takes the type of the character it belongs to; digits after a left-to-right letter
    // (or at the start of a left-to-right line) are plain left-to-right text.
    CharacterDirection strong = baseType;
    // Starting as neutral makes a mark at the very start of the line neutral, as it has no
    // character to follow.
    CharacterDirection previous = CharacterDirection::Neutral;
    for (Resolved& character : characters) {
        if (character.type == CharacterDirection::Mark) {
            character.type = previous == CharacterDirection::Mark ? CharacterDirection::Neutral : previous;
        }
        if (character.type == CharacterDirection::LeftToRight ||
            character.type == CharacterDirection::RightToLeft) {
            // Neutrals leave this alone, so a number still sees the last letter across spaces: in
            // "a 12" the digits become left to right, while after a Hebrew letter they stay
            // numbers.
            strong = character.type;
        } else if (character.type == CharacterDirection::Number &&
                   strong == CharacterDirection::LeftToRight) {
            character.type = CharacterDirection::LeftToRight;
        }
        // Stored after the mark was resolved, so a second mark on the same letter takes the
        // letter's type too.
        previous = character.type;
    }
    // Neutrals between two sides of one direction take it (a number counts as right to left
    // there); between two directions, the line's own.
    auto side = [](CharacterDirection type) {
        return type == CharacterDirection::Number ? CharacterDirection::RightToLeft : type;
    };
    for (std::size_t i = 0; i < characters.size();) {
        if (characters[i].type != CharacterDirection::Neutral) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < characters.size() && characters[end].type == CharacterDirection::Neutral) {
            ++end;
        }
        // The record before a neutral stretch is already settled, since stretches are taken whole
        // from left to right. The line's edges count as its base direction.
        const CharacterDirection before = i == 0 ? baseType : side(characters[i - 1].type);
        const CharacterDirection after = end == characters.size() ? baseType : side(characters[end].type);
        // In a left-to-right line, a dash between two Hebrew letters turns right to left, while a
        // space between a Latin and a Hebrew letter stays left to right.
        const CharacterDirection taken = before == after ? before : baseType;
        for (std::size_t k = i; k < end; ++k) {
            characters[k].type = taken;
        }
        i = end;
    }
    int highest = 0;
    for (Resolved& character : characters) {
        if (character.type == CharacterDirection::LeftToRight) {
            // In a right-to-left line the base level is 1, so left-to-right text goes to 2, the
            // next even level, and keeps its reading order inside the reversed line.
            character.level = baseLevel == 0 ? 0 : 2;
        } else if (character.type == CharacterDirection::RightToLeft) {
            character.level = 1;
        } else {
            character.level = 2; // a number: left to right inside a right-to-left stretch
        }
        highest = std::max(highest, character.level);
    }
    // Runs of one level, in logical order; then every stretch at or above each odd level, from
    // the highest down, is reversed.
    struct LevelRun {
        DirectionalRun run;
        int level = 0;
    };
    std::vector<LevelRun> levelRuns;
    for (const Resolved& character : characters) {
        // Levels are compared, not types, so a number and a Latin word side by side in a
        // right-to-left line form one run.
        if (!levelRuns.empty() && levelRuns.back().level == character.level) {
            levelRuns.back().run.end = character.end;
        } else {
            levelRuns.push_back(
                {{character.begin, character.end, character.level % 2 == 1}, character.level});
        }
    }
    // Take two Hebrew letters, a space, "12", a space and two Hebrew letters: the runs are [0, 5),
    // [5, 7) and [7, 12) at levels 1, 2 and 1. The pass at 2 turns the middle run onto itself; the
    // pass at 1 reverses all three, giving [7, 12), [5, 7), [0, 5).
    for (int level = highest; level >= 1; --level) {
        for (std::size_t i = 0; i < levelRuns.size();) {
            if (levelRuns[i].level < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < levelRuns.size() && levelRuns[end].level >= level) {
                ++end;
            }
            std::reverse(levelRuns.begin() + static_cast<std::ptrdiff_t>(i),
                         levelRuns.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    runs.reserve(levelRuns.size());
    for (const LevelRun& levelRun : levelRuns) {
        runs.push_back(levelRun.run);
    }
    return runs;
}

} // namespace engine

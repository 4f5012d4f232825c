// The one persisted record: sound switches, best score, name, rank and level, stored on every assignment.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class SavedData {
public:
    // Every member at its zero value (false, false, 0, "", 0, 0) and no save action; the XML
    // reader starts from this, so a member missing from a stored entry reads as zero.
    SavedData() = default;
    // A copy takes the values only: the save actions belong to the record they were attached
    // to, so assigning a member of a copy never rewrites the stored entry.
    SavedData(const SavedData& other);
    SavedData& operator=(const SavedData& other);
    ~SavedData() = default;

    // The defaults of a new installation: music and effects on, best 0, name "You", no rank
    // known yet (-1), level 1. Never changed.
    [[nodiscard]] static const SavedData& Default();

    [[nodiscard]] bool SoundBGMOn() const { return _soundBGMOn; }
    [[nodiscard]] bool SoundSFXOn() const { return _soundSFXOn; }
    [[nodiscard]] int64_t BestScore() const { return _bestScore; }
    [[nodiscard]] const std::string& UserName() const { return _userName; }
    [[nodiscard]] int32_t Rank() const { return _rank; }
    [[nodiscard]] int32_t Level() const { return _level; }

    // Each setter stores the value and then runs the save actions, also when the value is
    // the one held already.
    void SetSoundBGMOn(bool value);
    void SetSoundSFXOn(bool value);
    void SetBestScore(int64_t value);
    void SetUserName(std::string value);
    void SetRank(int32_t value);
    void SetLevel(int32_t value);

    // Adds an action run after every assignment; actions run in the order they were added.
    void SetSaveAction(std::function<void()> saveAction);

    // Equal when the six persisted members are equal.
    friend bool operator==(const SavedData& left, const SavedData& right);

private:
    void CopyValuesFrom(const SavedData& other);
    void InvokeSave() const;

    bool _soundBGMOn = false;
    bool _soundSFXOn = false;
    int64_t _bestScore = 0;
    std::string _userName;
    int32_t _rank = 0;
    int32_t _level = 0;
    std::vector<std::function<void()>> _save;
};

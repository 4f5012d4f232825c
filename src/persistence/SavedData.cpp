// The one persisted record, stored on every assignment.
#include "persistence/SavedData.h"

#include <utility>

namespace {

// Holds six values and runs the attached actions after each assignment through a setter. A setter
// writes its member before it calls InvokeSave, so an action that reads the record sees the new
// value. Copying writes the members directly: it runs no action and leaves the target's own
// actions attached.
SavedData MakeDefault() {
    SavedData record;
    record.SetSoundBGMOn(true);
    record.SetSoundSFXOn(true);
    record.SetBestScore(0);
    record.SetUserName("You");
    record.SetRank(-1);
    record.SetLevel(1);
    return record;
}

} // namespace

SavedData::SavedData(const SavedData& other) { CopyValuesFrom(other); }

SavedData& SavedData::operator=(const SavedData& other) {
    if (this != &other) {
        CopyValuesFrom(other);
    }
    return *this;
}

const SavedData& SavedData::Default() {
    // Built on the first call and shared by all later ones; its setters run nothing, as no action
    // is attached.
    static const SavedData defaults = MakeDefault();
    return defaults;
}

void SavedData::SetSoundBGMOn(bool value) {
    _soundBGMOn = value;
    InvokeSave();
}

void SavedData::SetSoundSFXOn(bool value) {
    _soundSFXOn = value;
    InvokeSave();
}

void SavedData::SetBestScore(int64_t value) {
    _bestScore = value;
    InvokeSave();
}

void SavedData::SetUserName(std::string value) {
    _userName = std::move(value);
    InvokeSave();
}

void SavedData::SetRank(int32_t value) {
    _rank = value;
    InvokeSave();
}

void SavedData::SetLevel(int32_t value) {
    _level = value;
    InvokeSave();
}

void SavedData::SetSaveAction(std::function<void()> saveAction) {
    // An empty function is dropped, because calling one in InvokeSave would throw
    // std::bad_function_call.
    if (saveAction) {
        _save.push_back(std::move(saveAction));
    }
}

bool operator==(const SavedData& left, const SavedData& right) {
    return left._soundBGMOn == right._soundBGMOn && left._soundSFXOn == right._soundSFXOn &&
           left._bestScore == right._bestScore && left._userName == right._userName &&
           left._rank == right._rank && left._level == right._level;
}

// A new persisted member must be added here and in the comparison above, or copies would silently
// lose it.
void SavedData::CopyValuesFrom(const SavedData& other) {
    _soundBGMOn = other._soundBGMOn;
    _soundSFXOn = other._soundSFXOn;
    _bestScore = other._bestScore;
    _userName = other._userName;
    _rank = other._rank;
    _level = other._level;
}

void SavedData::InvokeSave() const {
    // Taken as a copy, so an action that attaches another one does not disturb the loop.
    const auto actions = _save;
    for (const auto& action : actions) {
        action();
    }
}

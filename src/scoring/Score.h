// The score label of the running game: counts up to every new total.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Text.h"

#include <cstdint>

namespace UI {

// Sits on the object of its text label (engine::Text), which it finds itself. Called only by
// ScoreManager.
class Score final : public engine::Behaviour<Score> {
public:
    // Counts from currentScore - addedScore to currentScore. A count-up still running goes on;
    // the later one ends later and leaves the final value.
    void OnGetScoreUpdate(int64_t currentScore, int64_t addedScore);

protected:
    // The label reads "0" when the scene starts.
    void Start() override;

private:
    engine::Text* ScoreText();

    engine::Handle<engine::Text> _scoreText;
};

} // namespace UI

// How to play: three short panels, each with a small animation of real blocks, paged with Back
// and Next and ended with Done.
#pragma once

#include "framework/PopUp.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Text.h"

#include <functional>
#include <vector>

// The scene data sets the pages (each an object with its own looping animation, which starts over
// whenever its page is shown), the three buttons and the page counter, and binds the buttons.
// Done remembers in GameSettings that the player has seen the panels, closes the pop-up and then
// runs onDone once (the home screen's Play starts the game there).
class HowToPlayPopUp final : public engine::Behaviour<HowToPlayPopUp, PopUp> {
public:
    static constexpr const char* BackButtonName = "BackButton";
    static constexpr const char* NextButtonName = "NextButton";
    static constexpr const char* DoneButtonName = "DoneButton";

    std::vector<engine::Handle<engine::SceneObject>> _pages;
    engine::Handle<engine::SceneObject> _backButton;
    engine::Handle<engine::SceneObject> _nextButton;
    engine::Handle<engine::SceneObject> _doneButton;
    engine::Handle<engine::Text> _pageText; // "1 / 3"

    // Set by whoever opens the pop-up, after Init; cleared by every Init.
    std::function<void()> onDone;

    // The base Init; then the first page.
    void Init(BaseScene& scene) override;
    void Next();
    void Back();
    void Done();

    [[nodiscard]] int CurrentPage() const { return _page; }

private:
    void ShowPage(int page);

    int _page = 0;
};

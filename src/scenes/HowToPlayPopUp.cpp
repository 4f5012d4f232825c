// How to play.
#include "scenes/HowToPlayPopUp.h"

#include "persistence/GameSettings.h"

#include <algorithm>
#include <string>
#include <utility>

void HowToPlayPopUp::Init(BaseScene& scene) {
    PopUp::Init(scene);
    onDone = {};
    ShowPage(0);
}

// The page is clamped, so Next on the last page and Back on the first just show the same page
// again. With no pages, last is -1 and _page stays 0: Back and Next are hidden, Done is shown and
// the counter reads "1 / 1".
void HowToPlayPopUp::ShowPage(int page) {
    const int last = static_cast<int>(_pages.size()) - 1;
    _page = std::clamp(page, 0, std::max(last, 0));
    for (size_t i = 0; i < _pages.size(); ++i) {
        if (engine::SceneObject* object = _pages[i].Get()) {
            object->SetActive(static_cast<int>(i) == _page);
        }
    }
    if (engine::SceneObject* back = _backButton.Get()) {
        back->SetActive(_page > 0);
    }
    if (engine::SceneObject* next = _nextButton.Get()) {
        next->SetActive(_page < last);
    }
    if (engine::SceneObject* done = _doneButton.Get()) {
        done->SetActive(_page >= last);
    }
    if (engine::Text* text = _pageText.Get()) {
        text->text = std::to_string(_page + 1) + " / " + std::to_string(std::max(last + 1, 1));
    }
}

void HowToPlayPopUp::Next() { ShowPage(_page + 1); }

void HowToPlayPopUp::Back() { ShowPage(_page - 1); }

void HowToPlayPopUp::Done() {
    if (!IsOpen()) {
        return;
    }
    GameSettings::Current().SetShowHowToPlay(false);
    // onDone is emptied before it runs, so it cannot run twice. The local copy keeps the function
    // alive even if it opens this pop-up again, whose Init clears onDone.
    const std::function<void()> done = std::exchange(onDone, {});
    Close();
    if (done) {
        done();
    }
}

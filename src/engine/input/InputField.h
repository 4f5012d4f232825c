// A one-line text input field with a character limit: focus by click, typing, Backspace, and
// notices when the text changes and when an edit ends.
#pragma once

#include "engine/base/Handle.h"
#include "engine/core/Behaviour.h"
#include "engine/input/PointerClickHandler.h"
#include "engine/render/Text.h"

#include <functional>
#include <string>

namespace engine {

// Put it on an object with a raycast-target graphic (its background image) so that clicks
// find it. It shows its text through textComponent and, while the text is empty,
// shows the placeholder object. While focused it takes the frame's typed text (control
// characters, C1 ones too, and bytes of invalid UTF-8 such as surrogates and overlong forms are
// dropped) up to characterLimit characters (code points; 0 means no limit): typed text that
// would go past the limit is refused whole, never cut, and onCharacterLimitReached says so.
// Backspace and its auto-repeat remove the last character, Enter or Escape end the edit. A
// press anywhere else ends it too. onEndEdit fires whenever a focused edit ends that way; being
// disabled or deactivated drops the focus silently. While focused, the label's caret blinks
// (CaretBlinkSeconds on, as long off, in unscaled time, so a paused game blinks too), shown
// steadily again after every edit.
class InputField : public Behaviour<InputField>, public IPointerClickHandler {
public:
    Handle<Text> textComponent;
    Handle<SceneObject> placeholder;
    bool interactable = true;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;
    std::function<void()> onCharacterLimitReached;

    static constexpr double CaretBlinkSeconds = 0.5;

    [[nodiscard]] const std::string& GetText() const { return _text; }
    // Cut to the limit; onValueChanged fires when the text changes.
    void SetText(std::string text);
    [[nodiscard]] int GetCharacterLimit() const { return _characterLimit; }
    // Cuts the current text when it is longer (without a notice).
    void SetCharacterLimit(int limit);

    [[nodiscard]] bool IsFocused() const;
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData& eventData) override;

    // Called by the presentation when the focus moves away.
    void OnFocusLost();

    [[nodiscard]] static size_t CountCharacters(const std::string& text);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply(std::string text, bool notify);
    void RefreshLabel();
    void ShowCaret(bool shown);

    std::string _text;
    int _characterLimit = 0;
    bool _endingSilently = false;
    double _caretSince = 0.0; // unscaled time of the focus or the last edit
};

} // namespace engine

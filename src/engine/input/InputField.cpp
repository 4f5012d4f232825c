// Text field editing: typed text within the limit, Backspace, focus and the edit notices.
#include "engine/input/InputField.h"

#include "engine/base/Utf8.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include <utility>

namespace engine {

namespace {
// Keeps at most `limit` characters (limit <= 0 keeps all).
void CutToLimit(std::string& text, int limit) {
    if (limit > 0) {
        // The limit counts characters while resize counts bytes, so the cut goes to the byte size
        // of the prefix: "añbc" with a limit of 3 keeps "añb", which is 4 bytes.
        text.resize(Utf8Prefix(text, static_cast<size_t>(limit)).size());
    }
}

void RemoveLastCharacter(std::string& text) {
    const size_t characters = CountUtf8Characters(text);
    // An empty text is left alone, because characters - 1 would wrap around in size_t.
    if (characters > 0) {
        text.resize(Utf8Prefix(text, characters - 1).size());
    }
}
} // namespace

size_t InputField::CountCharacters(const std::string& text) { return CountUtf8Characters(text); }

// SetText and Update both change the text through here. The comparison comes after the cut, so
// with a limit of 3 and "abc" stored, setting "abcd" counts as no change and gives no notice.
void InputField::Apply(std::string text, bool notify) {
    CutToLimit(text, _characterLimit);
    if (text == _text) {
        return;
    }
    // The text and the label are updated before the notice, so a handler already sees the new
    // state. It gets a reference to _text itself: a SetText inside the handler also changes the
    // argument it is reading.
    _text = std::move(text);
    RefreshLabel();
    if (notify && onValueChanged) {
        onValueChanged(_text);
    }
}

void InputField::SetText(std::string text) { Apply(std::move(text), true); }

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit > 0 ? limit : 0;
    std::string cut = _text;
    CutToLimit(cut, _characterLimit);
    if (cut != _text) {
        _text = std::move(cut);
        RefreshLabel();
    }
}

void InputField::RefreshLabel() {
    if (Text* label = textComponent.Get()) {
        label->text = _text;
    }
    if (SceneObject* shown = placeholder.Get()) {
        shown->SetActive(_text.empty());
    }
}

bool InputField::IsFocused() const {
    // The object check comes first, so a field without an object answers false without asking
    // Current(), which needs a running engine.
    return GetSceneObject() != nullptr && InputSystem::Current().GetFocused() == this;
}

void InputField::ShowCaret(bool shown) {
    if (Text* label = textComponent.Get()) {
        label->caret = shown;
    }
}

void InputField::ActivateInputField() {
    if (IsActiveAndEnabled() && interactable) {
        // SetFocused runs the previous field's OnFocusLost before it returns. On a field that
        // already has the focus it does nothing, and the lines below just restart the blink.
        InputSystem::Current().SetFocused(this);
        _caretSince = Time::unscaledTime();
        ShowCaret(true);
    }
}

void InputField::DeactivateInputField() {
    if (IsFocused()) {
        // Hiding the caret and calling onEndEdit are left to OnFocusLost, which SetFocused calls
        // on this field.
        InputSystem::Current().SetFocused(nullptr);
    }
}

void InputField::OnFocusLost() {
    ShowCaret(false);
    if (!_endingSilently && onEndEdit) {
        onEndEdit(_text);
    }
}

void InputField::OnPointerClick(const PointerEventData& /*eventData*/) { ActivateInputField(); }

void InputField::Start() { RefreshLabel(); }

void InputField::Update() {
    if (!IsFocused()) {
        return;
    }
    // A field made non-interactable in mid-edit ends that edit at its next Update, with the
    // onEndEdit notice.
    if (!interactable) {
        DeactivateInputField();
        return;
    }
    // Backspace and typing work on a copy that goes to Apply once, so a frame with both gives at
    // most one notice. Backspace comes first and makes room: "abc" at a limit of 3 with Backspace
    // and "d" becomes "abd".
    std::string edited = _text;
    if (Input::GetKeyDownOrRepeat(Key::Backspace)) {
        RemoveLastCharacter(edited);
    }
    // A typed Enter or Tab, and bytes that make no valid character (a surrogate, an overlong
    // form), are not text. What the limit leaves no room for is refused whole: a pasted name
    // of 40 characters is not quietly kept as its first 12.
    const std::string typed = StripControlCharacters(Input::inputString());
    if (!typed.empty()) {
        // With a limit of 12 and 10 characters present, 2 typed ones fit and 3 are refused. A
        // Backspace from the same frame still counts.
        if (_characterLimit > 0 &&
            CountUtf8Characters(edited) + CountUtf8Characters(typed) > static_cast<size_t>(_characterLimit)) {
            if (onCharacterLimitReached) {
                onCharacterLimitReached();
            }
        } else {
            edited += typed;
        }
    }
    // This has to be compared before Apply, which takes edited by move and updates _text.
    if (edited != _text) {
        _caretSince = Time::unscaledTime();
    }
    Apply(std::move(edited), true);
    // Checked after Apply, so onEndEdit receives what was typed in the same frame as the Enter.
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Escape)) {
        DeactivateInputField();
        return;
    }
    // An onValueChanged handler may have moved the focus during Apply; without this check the
    // caret would come back on a field that lost it.
    if (IsFocused()) {
        // Even half-second phases show the caret: 0.3 s after the last edit is phase 0 (shown),
        // 0.7 s is phase 1 (hidden), 1.2 s is phase 2 (shown).
        const auto phase = static_cast<int64_t>((Time::unscaledTime() - _caretSince) / CaretBlinkSeconds);
        ShowCaret(phase % 2 == 0);
    }
}

void InputField::OnDisable() {
    if (IsFocused()) {
        // SetFocused calls OnFocusLost before it returns, so the flag needs to be set just around
        // this call.
        _endingSilently = true;
        InputSystem::Current().SetFocused(nullptr);
        _endingSilently = false;
    }
}

} // namespace engine

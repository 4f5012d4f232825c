// Text field editing: typed text within the limit, Backspace, focus and the edit notices.
#include "engine/input/InputField.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include <utility>

namespace engine {

namespace {
bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Length of the well-formed UTF-8 sequence starting at text[at], or 0 when it is malformed.
size_t SequenceLength(const std::string& text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    if (lead < 0x80u) {
        length = 1;
    } else if ((lead & 0xE0u) == 0xC0u && lead >= 0xC2u) {
        length = 2;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3;
    } else if ((lead & 0xF8u) == 0xF0u && lead <= 0xF4u) {
        length = 4;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) {
            return 0;
        }
    }
    return length;
}

// Keeps at most `limit` characters (limit <= 0 keeps all).
void CutToLimit(std::string& text, int limit) {
    if (limit <= 0) {
        return;
    }
    size_t characters = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!IsContinuation(static_cast<unsigned char>(text[at])) &&
            characters++ == static_cast<size_t>(limit)) {
            text.resize(at);
            return;
        }
    }
}

void RemoveLastCharacter(std::string& text) {
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if (!IsContinuation(last)) {
            return;
        }
    }
}
} // namespace

size_t InputField::CountCharacters(const std::string& text) {
    size_t characters = 0;
    for (const char c : text) {
        if (!IsContinuation(static_cast<unsigned char>(c))) {
            ++characters;
        }
    }
    return characters;
}

void InputField::Apply(std::string text, bool notify) {
    CutToLimit(text, _characterLimit);
    if (text == _text) {
        return;
    }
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
    return GetSceneObject() != nullptr && InputSystem::Current().GetFocused() == this;
}

void InputField::ActivateInputField() {
    if (IsActiveAndEnabled() && interactable) {
        InputSystem::Current().SetFocused(this);
    }
}

void InputField::DeactivateInputField() {
    if (IsFocused()) {
        InputSystem::Current().SetFocused(nullptr);
    }
}

void InputField::OnFocusLost() {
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
    if (!interactable) {
        DeactivateInputField();
        return;
    }
    std::string edited = _text;
    if (Input::GetKeyDownOrRepeat(Key::Backspace)) {
        RemoveLastCharacter(edited);
    }
    const std::string& typed = Input::inputString();
    size_t characters = CountCharacters(edited);
    for (size_t at = 0; at < typed.size();) {
        const size_t length = SequenceLength(typed, at);
        if (length == 0) {
            ++at; // a stray byte: dropped
            continue;
        }
        const bool control =
            length == 1 && (static_cast<unsigned char>(typed[at]) < 0x20u || typed[at] == 0x7F);
        if (!control && (_characterLimit == 0 || characters < static_cast<size_t>(_characterLimit))) {
            edited.append(typed, at, length);
            ++characters;
        }
        at += length;
    }
    Apply(std::move(edited), true);
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Escape)) {
        DeactivateInputField();
    }
}

void InputField::OnDisable() {
    if (IsFocused()) {
        _endingSilently = true;
        InputSystem::Current().SetFocused(nullptr);
        _endingSilently = false;
    }
}

} // namespace engine

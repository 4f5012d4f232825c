// The text input field: focus by click, typing within the character limit (counted in
// characters, not bytes; more is refused whole, with a notice), the blinking caret, Backspace
// and its repeat, and the end-of-edit notice.
#include "engine/input/InputField.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"
#include "engine/runtime/Presentation.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::HeadlessEngine;
using engine::InputField;
using engine::Key;
using engine::SceneObject;
using engine::Vector2;

namespace {
struct Field {
    InputField* field = nullptr;
    engine::Text* label = nullptr;
    SceneObject* placeholder = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    int refusals = 0;
};

// A 540 x 960 canvas with a name field at the top and an empty background below it.
void Build(Field& built) {
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<engine::Canvas>();
    canvas->referenceResolution = {540.0f, 960.0f};
    SceneObject* background = SceneObject::Create("Background", canvas->GetSceneObject());
    background->AddComponent<engine::RectTransform>()->StretchToParent();
    background->AddComponent<engine::UIImage>();
    SceneObject* object = SceneObject::Create("NameInput", canvas->GetSceneObject());
    auto* layout = object->AddComponent<engine::RectTransform>();
    layout->anchoredPosition = {0.0f, 300.0f}; // centre (270, 780) canvas units: screen (270, 180)
    layout->sizeDelta = {400.0f, 80.0f};
    object->AddComponent<engine::UIImage>();
    SceneObject* text = SceneObject::Create("Text", object);
    built.label = text->AddComponent<engine::Text>();
    built.placeholder = SceneObject::Create("Placeholder", object);
    built.placeholder->AddComponent<engine::Text>("Enter a name");
    built.field = object->AddComponent<InputField>();
    built.field->textComponent = built.label;
    built.field->placeholder = built.placeholder;
    built.field->SetCharacterLimit(12);
    built.field->onValueChanged = [&built](const std::string& text) { built.changes.push_back(text); };
    built.field->onEndEdit = [&built](const std::string& text) { built.ends.push_back(text); };
    built.field->onCharacterLimitReached = [&built] { ++built.refusals; };
}

constexpr Vector2 OnField{270.0f, 180.0f};
constexpr Vector2 Elsewhere{270.0f, 800.0f};
} // namespace

TEST(InputField, TypingNeedsFocusAndStopsAtTheCharacterLimit) {
    HeadlessEngine headless;
    Field built;
    Build(built);
    headless.StepFrame();
    EXPECT_TRUE(built.placeholder->ActiveSelf());

    headless.TypeText("ignored");
    EXPECT_EQ(built.field->GetText(), "");
    EXPECT_FALSE(headless.GetPlatform().TextInputEnabled());

    headless.Tap(OnField);
    EXPECT_TRUE(built.field->IsFocused());
    EXPECT_TRUE(headless.GetPlatform().TextInputEnabled()); // the on-screen keyboard opens
    headless.TypeText("Player");
    headless.TypeText("\tOne\n"); // control characters are not typed
    EXPECT_EQ(built.field->GetText(), "PlayerOne");
    EXPECT_EQ(built.label->text, "PlayerOne");
    EXPECT_FALSE(built.placeholder->ActiveSelf());
    // Typed at once and past the limit: refused whole, not cut to what fits, and said so.
    headless.TypeText("Tw\xC3\xB6\xE2\x82\xAC");
    EXPECT_EQ(built.field->GetText(), "PlayerOne");
    EXPECT_EQ(built.refusals, 1);
    // A 2-byte character is one: the 12th is the o-umlaut.
    headless.TypeText("Tw\xC3\xB6");
    EXPECT_EQ(built.field->GetText(), "PlayerOneTw\xC3\xB6");
    EXPECT_EQ(InputField::CountCharacters(built.field->GetText()), 12u);
    headless.TypeText("Q"); // a 13th character cannot be typed
    EXPECT_EQ(built.field->GetText(), "PlayerOneTw\xC3\xB6");
    EXPECT_EQ(built.refusals, 2);
    EXPECT_EQ(built.changes, (std::vector<std::string>{"Player", "PlayerOne", "PlayerOneTw\xC3\xB6"}));
    EXPECT_TRUE(built.ends.empty());
}

TEST(InputField, TheCaretBlinksWhileFocusedAndShowsSteadilyAfterAnEdit) {
    HeadlessEngine headless;
    Field built;
    Build(built);
    headless.StepFrame();
    EXPECT_FALSE(built.label->caret);
    headless.Tap(OnField);
    EXPECT_TRUE(built.label->caret);
    // On for CaretBlinkSeconds, off as long, on again: sampled in the middle of each half.
    const double half = InputField::CaretBlinkSeconds;
    headless.StepSeconds(half * 0.5);
    EXPECT_TRUE(built.label->caret);
    headless.StepSeconds(half);
    EXPECT_FALSE(built.label->caret);
    headless.TypeText("A"); // typing brings it back at once
    EXPECT_TRUE(built.label->caret);
    headless.StepSeconds(half * 0.5);
    EXPECT_TRUE(built.label->caret);
    headless.StepSeconds(half);
    EXPECT_FALSE(built.label->caret);
    headless.StepSeconds(half);
    EXPECT_TRUE(built.label->caret);
    headless.Tap(Elsewhere); // the edit ends: no caret
    EXPECT_FALSE(built.label->caret);
    headless.StepSeconds(half * 3.0);
    EXPECT_FALSE(built.label->caret);
}

// What is typed or pasted reaches the field only as valid UTF-8 without control characters;
// the letters around what is dropped still come through, and nothing dropped takes room.
TEST(InputField, TypedInvalidUtf8AndControlCharactersAreDropped) {
    HeadlessEngine headless;
    Field built;
    Build(built);
    headless.Tap(OnField);
    // A surrogate, overlong 3- and 4-byte forms of '/', U+110000, the C1 control U+0085, DEL
    // and a 4-byte character cut short.
    headless.TypeText("A\xED\xA0\x80"
                      "B\xE0\x80\xAF"
                      "C\xF0\x80\x80\xAF"
                      "D\xF4\x90\x80\x80"
                      "E\xC2\x85"
                      "F\x7F"
                      "G\xF0\x9F\x8E");
    EXPECT_EQ(built.field->GetText(), "ABCDEFG");
    headless.TypeText("\xF0\x9F\x8E\xB2"
                      "HIJK"); // a 4-byte character is one of the 12
    EXPECT_EQ(built.field->GetText(), "ABCDEFG\xF0\x9F\x8E\xB2"
                                      "HIJK");
    headless.TypeText("\x01\x02"); // dropped, so they take no room and nothing is refused
    EXPECT_EQ(built.refusals, 0);
    EXPECT_EQ(built.label->text, built.field->GetText());
}

TEST(InputField, BackspaceRemovesWholeCharactersAndRepeats) {
    HeadlessEngine headless;
    Field built;
    Build(built);
    built.field->SetText("Ab\xC3\xB6");
    built.changes.clear();
    headless.Tap(OnField);
    headless.TapKey(Key::Backspace);
    EXPECT_EQ(built.field->GetText(), "Ab");
    auto& platform = headless.GetPlatform();
    platform.QueueEvents([](engine::PlatformEvents& frame) { frame.PressKey(Key::Backspace, false); });
    headless.StepFrame();
    platform.QueueEvents([](engine::PlatformEvents& frame) { frame.PressKey(Key::Backspace, true); });
    headless.StepFrame();
    headless.StepFrame(); // held without a repeat: nothing
    platform.QueueEvents([](engine::PlatformEvents& frame) { frame.PressKey(Key::Backspace, true); });
    headless.StepFrame(); // nothing left to remove: no notice
    EXPECT_EQ(built.field->GetText(), "");
    EXPECT_EQ(built.changes, (std::vector<std::string>{"Ab", "A", ""}));
    EXPECT_TRUE(built.placeholder->ActiveSelf());
}

TEST(InputField, EnterOrAPressElsewhereEndsTheEditOnce) {
    HeadlessEngine headless;
    Field built;
    Build(built);
    headless.Tap(OnField);
    headless.TypeText("Kim");
    headless.TapKey(Key::Enter);
    EXPECT_FALSE(built.field->IsFocused());
    EXPECT_FALSE(headless.GetPlatform().TextInputEnabled());
    EXPECT_EQ(built.ends, (std::vector<std::string>{"Kim"}));
    headless.TypeText("more");
    EXPECT_EQ(built.field->GetText(), "Kim");

    headless.Tap(OnField);
    headless.Tap(OnField); // clicking the focused field keeps the edit going
    headless.TypeText("o");
    headless.PressAt(Elsewhere);
    EXPECT_FALSE(built.field->IsFocused());
    headless.ReleaseAt(Elsewhere);
    EXPECT_EQ(built.ends, (std::vector<std::string>{"Kim", "Kimo"}));

    // Deactivating a focused field drops the focus without a notice.
    headless.Tap(OnField);
    built.field->GetSceneObject()->SetActive(false);
    EXPECT_EQ(headless.GetEngine().GetPresentation().GetInput().GetFocused(), nullptr);
    EXPECT_EQ(built.ends.size(), 2u);
}

TEST(InputField, SettingTheTextOrALowerLimitCutsIt) {
    HeadlessEngine headless;
    Field built;
    Build(built);
    built.field->SetText("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(built.field->GetText(), "ABCDEFGHIJKL");
    EXPECT_EQ(built.label->text, "ABCDEFGHIJKL");
    built.field->SetCharacterLimit(3);
    EXPECT_EQ(built.field->GetText(), "ABC");
    built.field->SetCharacterLimit(0); // no limit
    built.field->SetText("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(built.field->GetText(), "ABCDEFGHIJKLMNOP");
}

// A headless screen of 1080 x 1920 pixels with one canvas of the same size (one canvas unit a
// pixel, y flipped), the sound manager with a click sound, and buttons placed by their centre.
#pragma once

#include "audio/SoundManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "persistence/XMLHelper.h"
#include "platform/headless/HeadlessEngine.h"
#include "support/SavedDataTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class InterfaceFixture : public testing::Test {
protected:
    InterfaceFixture() {
        headless.SetScreenSize({1080, 1920});
        click->name = "click";
        click->samples.assign(engine::AudioClip::SampleRate / 20, 0.1f); // 0.05 s
        SoundManager& sound = SoundManager::Instance();
        sound.buttonClickSFXClip = click;
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        headless.StepFrame();
    }

    // An interface element of the given size whose centre is at `centre` (screen pixels).
    engine::SceneObject* Element(const std::string& name, engine::SceneObject* parent, engine::Vector2 centre,
                                 engine::Vector2 size = {300.0f, 120.0f}) {
        engine::SceneObject* object = engine::SceneObject::Create(name, parent);
        auto* layout = object->AddComponent<engine::RectTransform>();
        layout->sizeDelta = size;
        // Centred anchors in a full-screen parent: canvas y is up, screen y is down.
        layout->anchoredPosition = {centre.x - 540.0f, 960.0f - centre.y};
        object->AddComponent<engine::UIImage>();
        return object;
    }

    [[nodiscard]] int ClicksHeard() {
        int heard = 0;
        for (const platform::AudioRecord& record : headless.GetAudio().Records()) {
            heard +=
                record.clipName == "click" && record.kind == platform::AudioRecord::Kind::Started ? 1 : 0;
        }
        return heard;
    }

    const ScopedEnvironment _defaultPassphrase{XMLHelper::PassphraseVariable, nullptr};
    engine::HeadlessEngine headless;
    std::shared_ptr<engine::AudioClip> click = std::make_shared<engine::AudioClip>();
    engine::SceneObject* canvas = nullptr;
};

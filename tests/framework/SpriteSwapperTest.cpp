// The on and off pictures of a switch.
#include "framework/SpriteSwapper.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Puts a UIImage and a SpriteSwapper on one object, drives the swapper and compares the sprite the
// image then holds with the expected one, by SpritePtr and not by pixels.
engine::SpritePtr Picture(uint8_t shade) {
    return engine::Sprite::Create(
        std::make_shared<const engine::Image>(4, 4, engine::Rgba8{shade, shade, shade, 255}));
}

} // namespace

TEST(SpriteSwapper, SetEnabledShowsThePictureOfTheStateAndSwapSpriteTurnsIt) {
    engine::HeadlessEngine headless;
    const engine::SpritePtr on = Picture(255);
    const engine::SpritePtr off = Picture(40);
    // The image starts with a third picture, so the first swap meets neither on nor off.
    const engine::SpritePtr other = Picture(120);
    engine::SceneObject* object = engine::SceneObject::Create("MusicButton");
    auto* image = object->AddComponent<engine::UIImage>(other);
    auto* swapper = object->AddComponent<SpriteSwapper>(on, off);

    struct Step {
        enum { SetOn, SetOff, Swap } action;
        engine::SpritePtr shown;
    };
    // The steps share one image, so each result depends on the step before. SetOff comes twice in
    // a row to show that it sets the state and does not toggle it.
    const Step steps[] = {
        {Step::Swap, on}, // neither picture shows: the enabled one
        {Step::Swap, off},   {Step::Swap, on},  {Step::SetOff, off},
        {Step::SetOff, off}, {Step::SetOn, on}, {Step::Swap, off},
    };
    for (const Step& step : steps) {
        switch (step.action) {
        case Step::SetOn:
            swapper->SetEnabled(true);
            break;
        case Step::SetOff:
            swapper->SetEnabled(false);
            break;
        case Step::Swap:
            swapper->SwapSprite();
            break;
        }
        EXPECT_EQ(image->sprite, step.shown);
    }
}

TEST(SpriteSwapper, FindsAnImageAddedAfterItOnFirstUse) {
    engine::HeadlessEngine headless;
    engine::SceneObject* object = engine::SceneObject::Create("SoundButton");
    // Added before any image exists, so a lookup made only at this point would find nothing.
    auto* swapper = object->AddComponent<SpriteSwapper>(Picture(255), Picture(40));
    swapper->SetEnabled(true); // no image yet: nothing to show it on
    auto* image = object->AddComponent<engine::UIImage>();
    // Asks for the opposite state, so the result comes from this call and not the earlier one.
    swapper->SetEnabled(false);
    EXPECT_EQ(image->sprite, swapper->disabledSprite);
}

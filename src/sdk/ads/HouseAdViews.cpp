// The house advertisements' widgets.
#include "sdk/ads/HouseAdViews.h"

#include "sdk/ads/HouseAdButton.h"
#include "sdk/ads/HouseAdCard.h"
#include "sdk/ads/HouseAdsCanvasFit.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"

#include <memory>
#include <optional>
#include <utility>

namespace sdk::ads {

namespace {

// Builds the object trees of the banner, the interstitial and the rewarded video under one shared
// canvas and returns the root of each. A full-screen card gets its common parts from
// FullScreenCard, and its maker then adds the button and the timing. The caller's callbacks are
// moved into HouseAdButton and HouseAdCard components, which live on the objects built, so no view
// is remembered here. What changes between calls is the canvas handle and the tip counter, which
// the banner and both cards share.
constexpr engine::Color CardColor{0.09f, 0.10f, 0.20f, 1.0f};
constexpr engine::Color StripColor{0.14f, 0.16f, 0.30f, 1.0f};
constexpr engine::Color ButtonColor{0.95f, 0.95f, 0.98f, 1.0f};
constexpr engine::Color ButtonTextColor{0.10f, 0.10f, 0.15f, 1.0f};
constexpr engine::Color BarBackColor{0.25f, 0.27f, 0.40f, 1.0f};
constexpr engine::Color BarColor{1.0f, 0.78f, 0.25f, 1.0f};

// Anchors and pivot are fractions of a rectangle with y 0 at the bottom and 1 at the top. Where
// both anchors are equal, size is the plain size; where they differ, it is added to the stretched
// size, so a negative size insets the object.
engine::RectTransform* Place(engine::SceneObject* object, engine::Vector2 anchorMin,
                             engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 size,
                             engine::Vector2 position) {
    auto* layout = object->AddComponent<engine::RectTransform>();
    layout->anchorMin = anchorMin;
    layout->anchorMax = anchorMax;
    layout->pivot = pivot;
    layout->sizeDelta = size;
    layout->anchoredPosition = position;
    return layout;
}

// Labels never take taps: a tap on a label belongs to what is under it.
engine::Text* Label(engine::SceneObject* parent, const std::string& text, int fontSize,
                    engine::Color color = {1.0f, 1.0f, 1.0f, 1.0f}) {
    auto* label = engine::SceneObject::Create("Label", parent)->AddComponent<engine::Text>(text, fontSize);
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// Sits in the parent's top right corner, 40 units in from both edges, because anchors and pivot
// are all (1, 1). The returned object is active; a caller that wants it delayed must hide it.
engine::SceneObject* Button(engine::SceneObject* parent, const char* name, const std::string& caption,
                            engine::Vector2 size, std::function<void()> onClick) {
    engine::SceneObject* button = engine::SceneObject::Create(name, parent);
    Place(button, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, size, {-40.0f, -40.0f});
    button->AddComponent<engine::UIImage>(nullptr, ButtonColor);
    button->AddComponent<HouseAdButton>()->onClick = std::move(onClick);
    Label(button, caption, 48, ButtonTextColor)->overflow = engine::TextOverflow::Shrink;
    return button;
}

} // namespace

HouseAdViews::HouseAdViews(std::string headline, engine::SpritePtr artwork,
                           std::function<std::vector<std::string>()> tips)
    : _headline(std::move(headline)), _artwork(std::move(artwork)), _tips(std::move(tips)) {}

// The list is asked for again on each call and may change length, so the running counter is
// reduced by the current size: three tips give 0, 1, 2, then 0 again. An empty list leaves the
// counter where it was.
std::optional<std::string> HouseAdViews::NextTip() {
    const std::vector<std::string> tips = _tips ? _tips() : std::vector<std::string>{};
    if (tips.empty()) {
        return std::nullopt;
    }
    return tips[_nextTip++ % tips.size()];
}

engine::SceneObject* HouseAdViews::Canvas() {
    // A canvas already asked to be destroyed can still be reached through the handle, and a view
    // put under it would go down with it, so it counts as gone.
    if (engine::SceneObject* canvas = _canvas.Get(); canvas != nullptr && !canvas->IsDestroyRequested()) {
        return canvas;
    }
    engine::SceneObject* canvas = engine::SceneObject::Create(CanvasName);
    canvas->AddComponent<engine::Canvas>()->sortingOrder = CanvasSortingOrder;
    // Needs the Canvas added above: Fit looks it up on this same object and returns early without
    // it.
    canvas->AddComponent<HouseAdsCanvasFit>();
    canvas->DontDestroyOnLoad();
    _canvas = canvas;
    return canvas;
}

engine::SceneObject* HouseAdViews::MakeBanner(AdSize size, AdPosition position, std::function<void()> onTap) {
    engine::SceneObject* banner = engine::SceneObject::Create(BannerName, Canvas());
    banner->SetActive(false);
    // The same edge value serves anchors and pivot, so the strip lies flush with the screen's edge
    // without an offset. A position other than Bottom goes to the top.
    const float edge = position == AdPosition::Bottom ? 0.0f : 1.0f;
    // Points become canvas units here: a 320 by 50 size gives a strip of 960 by 150.
    Place(banner, {0.5f, edge}, {0.5f, edge}, {0.5f, edge},
          {static_cast<float>(size.width) * UnitsPerPoint, static_cast<float>(size.height) * UnitsPerPoint},
          {});
    banner->AddComponent<engine::UIImage>(nullptr, StripColor);
    banner->AddComponent<HouseAdButton>()->onClick = std::move(onTap);
    if (_artwork) {
        engine::SceneObject* art = engine::SceneObject::Create("Artwork", banner);
        // The artwork spans 15 to 135 units from the left, which leaves 15 before the tip's text
        // at 150.
        Place(art, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}, {120.0f, 120.0f}, {15.0f, 0.0f});
        art->AddComponent<engine::UIImage>(_artwork)->raycastTarget = false;
    }
    const std::optional<std::string> tip = NextTip();
    if (!tip) {
        Label(banner, _headline, 44);
        return banner;
    }
    // A tip right of the artwork, made smaller rather than cut.
    engine::Text* label = Label(banner, *tip, 40);
    label->overflow = engine::TextOverflow::Shrink;
    constexpr float TextLeft = 150.0f;
    constexpr float TextRightMargin = 20.0f;
    // Stretched over the strip, then inset: 170 units narrower and moved 65 right, which leaves 85
    // + 65 = 150 free on the left and 85 - 65 = 20 on the right, with 10 above and below.
    Place(label->GetSceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
          {-(TextLeft + TextRightMargin), -20.0f}, {(TextLeft - TextRightMargin) / 2.0f, 0.0f});
    return banner;
}

// Makes the parts both cards share. The caption and headline take no taps, so a tap on them lands
// on the card and its onTap.
engine::SceneObject* HouseAdViews::FullScreenCard(const char* name, const std::string& caption,
                                                  const std::optional<std::string>& tip,
                                                  std::function<void()> onTap, bool swayingArtwork) {
    engine::SceneObject* card = engine::SceneObject::Create(name, Canvas());
    card->AddComponent<engine::RectTransform>()->StretchToParent();
    // The card is a raycast target over the whole screen: no tap reaches the game below it.
    card->AddComponent<engine::UIImage>(nullptr, CardColor);
    card->AddComponent<HouseAdButton>()->onClick = std::move(onTap);
    engine::SceneObject* title = engine::SceneObject::Create("Caption", card);
    // Starts 220 units down, clear of the corner buttons, which end at 180 (close) and 160 (skip).
    Place(title, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {800.0f, 100.0f}, {0.0f, -220.0f});
    Label(title, caption, 40);
    if (_artwork) {
        engine::SceneObject* art = engine::SceneObject::Create("Artwork", card);
        Place(art, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600.0f, 600.0f}, {0.0f, 200.0f});
        art->AddComponent<engine::UIImage>(_artwork)->raycastTarget = false;
        if (swayingArtwork) {
            // The video's little animation: the block slides side to side along a row, as the
            // player slides one.
            auto sway = std::make_shared<engine::AnimationClip>("Sway", true);
            // With a 2.5 s sway the keys fall at 0, 0.625, 1.875 and 2.5 s. The first and last are
            // both 0, the artwork's own x, so the movement starts and ends without a jump.
            sway->Add(engine::AnimatedProperty::PositionX, {{0.0f, 0.0f},
                                                            {VideoTipSwaySeconds * 0.25f, -180.0f},
                                                            {VideoTipSwaySeconds * 0.75f, 180.0f},
                                                            {VideoTipSwaySeconds, 0.0f}});
            auto controller = std::make_shared<engine::AnimatorController>();
            controller->AddState("Sway", std::move(sway));
            // The same clock HouseAdCard uses, so the sway goes on with the progress bar while the
            // game's time is stopped.
            art->AddComponent<engine::Animator>(controller)->updateMode =
                engine::AnimatorUpdateMode::UnscaledTime;
        }
    }
    engine::SceneObject* headline = engine::SceneObject::Create("Headline", card);
    if (!tip) {
        Place(headline, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000.0f, 140.0f}, {0.0f, -260.0f});
        Label(headline, _headline, 72);
        return card;
    }
    // A tip of one or two lines, made smaller rather than cut.
    Place(headline, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000.0f, 260.0f}, {0.0f, -300.0f});
    Label(headline, *tip, 64)->overflow = engine::TextOverflow::Shrink;
    return card;
}

engine::SceneObject* HouseAdViews::MakeInterstitial(std::function<void()> onTap,
                                                    std::function<void()> onClose) {
    // Taken before the card is built because the caption depends on it too.
    const std::optional<std::string> tip = NextTip();
    engine::SceneObject* card =
        FullScreenCard(InterstitialName, tip ? "Tip" : "Advertisement", tip, std::move(onTap));
    engine::SceneObject* close = Button(card, CloseButtonName, "X", {140.0f, 140.0f}, std::move(onClose));
    // Escape (a gamepad's B or Start) closes it too, once it may be closed.
    close->GetComponent<HouseAdButton>()->keys = {engine::Key::Escape};
    // Hidden until HouseAdCard activates it through delayedButton.
    close->SetActive(false);
    // HouseAdCard reads these fields once its routine starts, so they must be set before its Start
    // runs. With progressBar left empty, it waits for the button only.
    auto* timing = card->AddComponent<HouseAdCard>();
    timing->delayedButton = close;
    timing->delayedButtonSeconds = InterstitialCloseDelaySeconds;
    return card;
}

engine::SceneObject* HouseAdViews::MakeRewardedVideo(std::function<void()> onSkip,
                                                     std::function<void()> onFinished) {
    // The null onTap gives the card no tap action, so the video is left early through the skip
    // button.
    engine::SceneObject* card = FullScreenCard(RewardedVideoName, "Rewarded video", NextTip(), nullptr, true);
    // Skipping the video gives up the continue it would have earned: the button says so.
    Button(card, SkipButtonName, SkipCaption, {560.0f, 120.0f}, std::move(onSkip));
    engine::SceneObject* back = engine::SceneObject::Create("ProgressBack", card);
    Place(back, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {900.0f, 40.0f}, {0.0f, 220.0f});
    back->AddComponent<engine::UIImage>(nullptr, BarBackColor)->raycastTarget = false;
    engine::SceneObject* fill = engine::SceneObject::Create(ProgressBarName, back);
    auto* bar = fill->AddComponent<engine::UIImage>(nullptr, BarColor);
    bar->raycastTarget = false;
    bar->type = engine::ImageType::Filled;
    // HouseAdCard first writes the fill a frame after it starts, so the bar must begin empty.
    bar->SetFillAmount(0.0f);
    // No delayedButton is set, so only the video is timed: after 2.5 of 5 s the bar is at 0.5, and
    // onFinished is called once when it reaches 1.
    auto* timing = card->AddComponent<HouseAdCard>();
    timing->progressBar = bar;
    timing->videoSeconds = RewardedVideoSeconds;
    timing->onFinished = std::move(onFinished);
    return card;
}

} // namespace sdk::ads

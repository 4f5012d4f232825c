// What house advertisements look like: a canvas above the game with the banner strip and the
// full-screen interstitial and rewarded-video cards, drawn with plain engine widgets.
#pragma once

#include "sdk/ads/AdsTypes.h"

#include "engine/base/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk::ads {

// Main thread only. The canvas survives scene loads, as an ads service's overlay outlives
// the game's scenes; it is made on first use and made again if it has gone.
class HouseAdViews {
public:
    static constexpr const char* CanvasName = "HouseAds";
    static constexpr const char* BannerName = "Banner";
    static constexpr const char* InterstitialName = "Interstitial";
    static constexpr const char* RewardedVideoName = "RewardedVideo";
    static constexpr const char* CloseButtonName = "CloseButton";
    static constexpr const char* SkipButtonName = "SkipButton";
    static constexpr const char* ProgressBarName = "ProgressBar";
    static constexpr const char* SkipCaption = "Skip (no continue)";
    // Above every canvas of the game.
    static constexpr int CanvasSortingOrder = 1000;
    // Canvas units per density-independent point of an ad size.
    static constexpr float UnitsPerPoint = 3.0f;
    // InterstitialCloseDelaySeconds: 2 s before the interstitial can be closed.
    static constexpr float InterstitialCloseDelaySeconds = 2.0f;
    // RewardedVideoSeconds: 5 s of video before the reward.
    static constexpr float RewardedVideoSeconds = 5.0f;

    // Seconds of one sway of the rewarded video's artwork, side to side and back.
    static constexpr float VideoTipSwaySeconds = 2.5f;

    // artwork may be null: the cards then show their headline only. tips may be empty: the cards
    // show the headline.
    HouseAdViews(std::string headline, engine::SpritePtr artwork,
                 std::function<std::vector<std::string>()> tips = {});

    // Inactive; the banner's owner shows it once it has loaded. onTap: the player tapped it.
    engine::SceneObject* MakeBanner(AdSize size, AdPosition position, std::function<void()> onTap);
    // Shown at once; the close button appears after InterstitialCloseDelaySeconds.
    engine::SceneObject* MakeInterstitial(std::function<void()> onTap, std::function<void()> onClose);
    // Shown at once; onFinished after RewardedVideoSeconds, onSkip when the player skips first.
    engine::SceneObject* MakeRewardedVideo(std::function<void()> onSkip, std::function<void()> onFinished);

private:
    engine::SceneObject* Canvas();
    // The headline's place shows the tip, or the headline when there is none.
    engine::SceneObject* FullScreenCard(const char* name, const std::string& caption,
                                        const std::optional<std::string>& tip, std::function<void()> onTap,
                                        bool swayingArtwork = false);
    // The next tip in turn; none when the game gives none.
    [[nodiscard]] std::optional<std::string> NextTip();

    std::string _headline;
    engine::SpritePtr _artwork;
    std::function<std::vector<std::string>()> _tips;
    size_t _nextTip = 0;
    engine::Handle<engine::SceneObject> _canvas;
};

} // namespace sdk::ads

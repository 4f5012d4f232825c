// What the house ads share with their advertisements: the worker thread, the queue, the look.
#pragma once

#include "sdk/ads/AdsTypes.h"
#include "sdk/ads/AdsWorker.h"
#include "sdk/ads/HouseAdViews.h"
#include "sdk/ads/HouseAdsSettings.h"
#include "sdk/ads/Notice.h"

#include "engine/base/Handle.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/SceneObject.h"

#include <atomic>
#include <functional>
#include <memory>

namespace sdk::ads {

// Owned by HouseAds on the main thread; advertisements hold it weakly, so an advertisement that
// outlives its service only does nothing.
struct HouseAdsContext {
    HouseAdsContext(std::shared_ptr<engine::MainThreadQueue> queue, HouseAdsSettings adsSettings)
        : mainThread(std::move(queue)), settings(std::move(adsSettings)),
          views(settings.headline, settings.artwork, settings.tips) {}

    std::shared_ptr<engine::MainThreadQueue> mainThread;
    HouseAdsSettings settings;
    HouseAdViews views; // main thread only
    AdsWorker worker;   // last: joined first, before what its tasks might read
};

// The part every house advertisement has: its service, its loaded flag, and the way its
// loads finish and its notices go out, both on the worker thread.
class HouseAdState {
public:
    HouseAdState(std::weak_ptr<HouseAdsContext> context, std::shared_ptr<engine::MainThreadQueue> mainThread)
        : _context(std::move(context)), _mainThread(std::move(mainThread)) {}

    [[nodiscard]] std::shared_ptr<HouseAdsContext> Context() const { return _context.lock(); }
    [[nodiscard]] const std::shared_ptr<engine::MainThreadQueue>& MainThread() const { return _mainThread; }

    // After the load delay, on the worker: onLoaded when the load is filled, else onFailed.
    // With ads off nothing loads: onFailed(AdsDisabled) at once.
    void Load(std::function<void()> onLoaded, const std::function<void(AdError)>& onFailed) const {
        const std::shared_ptr<HouseAdsContext> context = Context();
        if (!context) {
            return;
        }
        if (context->settings.mode == AdsMode::Off) {
            context->worker.Post({}, [onFailed] { onFailed({AdErrorCode::AdsDisabled, "ads are off"}); });
            return;
        }
        if (!context->settings.fill) {
            context->worker.Post(context->settings.loadDelay, [onFailed] {
                onFailed({AdErrorCode::NoFill, "no advertisement to show"});
            });
            return;
        }
        context->worker.Post(context->settings.loadDelay, std::move(onLoaded));
    }
    // Runs notice on the worker at once (after the notices sent before it).
    void Notify(std::function<void()> notice) const {
        if (const std::shared_ptr<HouseAdsContext> context = Context()) {
            context->worker.Post({}, std::move(notice));
        }
    }
    // Opens the service's link, if it has one; true when it did.
    [[nodiscard]] bool OpenLink() const;

    std::atomic<bool> loaded{false};

private:
    std::weak_ptr<HouseAdsContext> _context;
    std::shared_ptr<engine::MainThreadQueue> _mainThread;
};

// A worker task that fires one notice of an advertisement, if the advertisement still exists.
template <class Ad, class Base, class... Args>
[[nodiscard]] std::function<void()> FireNotice(std::weak_ptr<Ad> ad, Notice<Args...> Base::*notice,
                                               Args... args) {
    return [ad = std::move(ad), notice, args...] {
        if (const std::shared_ptr<Ad> live = ad.lock()) {
            ((*live).*notice).Fire(args...);
        }
    };
}

// Destroys an advertisement's view on the main thread, wherever its owner let go of it.
inline void DestroyOnMainThread(const std::shared_ptr<engine::MainThreadQueue>& mainThread,
                                const engine::Handle<engine::SceneObject>& view) {
    if (view) {
        mainThread->Post([view] {
            if (engine::SceneObject* object = view.Get()) {
                object->Destroy();
            }
        });
    }
}

} // namespace sdk::ads

// Scripted input for headless runs: queued scripts apply to the next pumped frame.
#include "platform/headless/HeadlessPlatform.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform(engine::PixelSize outputSize, std::function<double()> clock,
                                   engine::AudioMixer* mixer)
    : _renderer(outputSize), _ownMixer(mixer != nullptr ? nullptr : std::make_unique<engine::AudioMixer>()),
      _mixer(mixer != nullptr ? mixer : _ownMixer.get()), _audio(*_mixer, std::move(clock)) {}

void HeadlessPlatform::QueueEventsAfter(int32_t framesLater, EventScript script) {
    if (framesLater <= 0) {
        QueueEvents(std::move(script));
        return;
    }
    _delayed.emplace_back(framesLater, std::move(script));
}

void HeadlessPlatform::PumpEvents(engine::PlatformEvents& frame) {
    frame.BeginFrame();
    while (!_scripts.empty()) {
        EventScript script = std::move(_scripts.front());
        _scripts.pop_front();
        script(frame);
    }
    // Delayed scripts count down; those due move to the next frame's queue in their order.
    for (auto it = _delayed.begin(); it != _delayed.end();) {
        if (--it->first <= 0) {
            _scripts.push_back(std::move(it->second));
            it = _delayed.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform

// The scene controller every scene derives from: opens pop-ups on top of the scene behind a
// darkening panel, keeps the open pop-ups and their panels on two stacks, and closes the topmost.
#pragma once

#include "common/Singleton.h"
#include "engine/base/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/UIImage.h"
#include "framework/PopUp.h"
#include "framework/SceneEvent.h"

#include <cstdio>
#include <functional>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

// One per scene, reachable as BaseScene::Instance() while its scene lives.
//
// Pop-ups come from the scene data: it gives the scene controller, per pop-up class, either a
// template (made once under the given parent, the scene's canvas, on first use) or a pop-up
// object already in the scene. The pop-up object stays in the scene when closed and the same one
// opens again next time.
//
//   // scene data (content): a template per pop-up class, the canvas as parent
//   auto* scene = sceneObject->AddComponent<GameScene>();   // GameScene derives from BaseScene
//   scene->SetPopupTemplate<PausePopUp>(*pauseTemplate, *canvas);
//
//   // a scene controller or a button's listener
//   BaseScene::Instance().OpenPopup<PausePopUp>(true, [](PausePopUp& pause) { pause.Refresh(); });
//
//   // a pop-up's own close button (Awake of PausePopUp)
//   closeButton->onClick().AddListener(*this, [this] { Close(); });
//
// A derived controller derives with the engine's clone base, and an Awake of its own calls
// BaseScene::Awake() first (which registers the instance):
//   class GameScene : public engine::Behaviour<GameScene, BaseScene> { ... };
// The opening and the fades are routines of this component, so its object must be active.
class BaseScene : public Singleton<BaseScene> {
public:
    // Seconds of scaled time over which a panel darkens and clears.
    static constexpr float PanelFadeTime = 0.2f;
    // How dark a panel gets: black at this alpha, never more.
    static constexpr float PanelAlpha = 0.8203125f;

    // Invoked by the game scene when it starts.
    SceneEvent _onOpen;
    // Topmost last. Entries may read as null when an object was destroyed from outside.
    std::vector<engine::Handle<engine::SceneObject>> currentPopups;
    std::vector<engine::Handle<engine::SceneObject>> currentPanels;

    // [pop-ups of the scene data]
    // T's pop-up is made from popUpTemplate, as the last child of parent, the first time it is
    // needed; it starts closed (inactive).
    template <class T>
    void SetPopupTemplate(const engine::SceneObject& popUpTemplate, engine::SceneObject& parent) {
        _popups[typeid(T)] = PopupEntry{&popUpTemplate, &parent, {}};
    }
    // T's pop-up is this object, already in the scene (under the scene's canvas).
    template <class T>
    void SetPopup(engine::SceneObject& popUp) {
        _popups[typeid(T)] = PopupEntry{{}, {}, &popUp};
    }
    // T's pop-up component, made from its template if need be; nullptr when the scene data gave
    // none for T (or what it gave has no T component).
    template <class T>
    [[nodiscard]] T* GetPopup() {
        engine::SceneObject* object = PopupObject(typeid(T));
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

    // [opening and closing]
    // Opens T's pop-up from the scene data; onOpened receives its T component once it is open.
    // Returns false, and says so on stderr, when the scene data gave no pop-up for T.
    template <class T>
    bool OpenPopup(bool fadeBackground, std::function<void(T&)> onOpened = {}) {
        engine::SceneObject* popUp = PopupObject(typeid(T));
        if (popUp == nullptr || popUp->GetComponent<T>() == nullptr) {
            std::fprintf(stderr, "BaseScene: the scene has no pop-up of type %s\n", typeid(T).name());
            return false;
        }
        return OpenPopup<T>(fadeBackground, popUp, std::move(onOpened));
    }
    // Opens this pop-up object: with fadeBackground a "FaderPanel" darkens the interface behind
    // it over 0.2 s; the pop-up is initialised and opened, onOpened gets its T component, and it
    // goes on top of currentPopups; all in the frame of the call. Returns false (and opens
    // nothing) for a missing object, one without a PopUp component, or one already open, so a
    // second tap on an opening button never stacks the same pop-up twice.
    template <class T>
    bool OpenPopup(bool fadeBackground, engine::SceneObject* popUp, std::function<void(T&)> onOpened = {}) {
        if (!CanOpen(popUp)) {
            return false;
        }
        StartRoutine(OpenPopupAsync<T>(fadeBackground, popUp, std::move(onOpened)));
        return true;
    }
    // Pops the topmost pop-up (called by PopUp::Close, which hides it) and the topmost panel,
    // which fades out over 0.2 s and is destroyed.
    void ClosePopup();
    // Closes the topmost pop-up through its own Close; with no pop-up open, nothing happens.
    void CloseTopmostPopup();

    // [panel fades] routines of this component; a scene may override them.
    // From the image's alpha to PanelAlpha over `time` seconds, ending at exactly PanelAlpha.
    virtual engine::Routine FadeIn(engine::Handle<engine::UIImage> image, float time);
    // From the image's alpha to nothing over `time` seconds; then onComplete (if any).
    virtual engine::Routine FadeOut(engine::Handle<engine::UIImage> image, float time,
                                    std::function<void()> onComplete);

protected:
    template <class T>
    engine::Routine OpenPopupAsync(bool fadeBackground, engine::Handle<engine::SceneObject> popUp,
                                   std::function<void(T&)> onOpened) {
        ShowPopup(fadeBackground, *popUp);
        if (onOpened) {
            if (T* opened = popUp->GetComponent<T>()) {
                onOpened(*opened);
            }
        }
        currentPopups.push_back(popUp);
        co_await engine::NextFrame{};
    }

private:
    struct PopupEntry {
        engine::Handle<const engine::SceneObject> popUpTemplate;
        engine::Handle<engine::SceneObject> parent;
        engine::Handle<engine::SceneObject> popUp;
    };

    [[nodiscard]] engine::SceneObject* PopupObject(std::type_index type);
    [[nodiscard]] bool CanOpen(const engine::SceneObject* popUp) const;
    // The panel (with fadeBackground), then Init and Open.
    void ShowPopup(bool fadeBackground, engine::SceneObject& popUp);

    std::unordered_map<std::type_index, PopupEntry> _popups;
};

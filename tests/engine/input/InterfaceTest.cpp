// The interface canvas: layout rectangles, canvas scaling, and which element a click reaches
// (draw order, press and release on the same element, groups that block or pass touches).
#include "engine/input/PointerClickHandler.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"
#include "engine/runtime/Presentation.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Canvas;
using engine::CanvasGroup;
using engine::HeadlessEngine;
using engine::PointerButton;
using engine::RectTransform;
using engine::SceneObject;
using engine::UIRect;
using engine::Vector2;

namespace {
using ClickLog = std::vector<std::string>;

// Stands in for a real button script: each click it receives adds its object's name to a shared
// list, so a test can compare in one step who was clicked, how often and in what order.
class ClickRecorder : public engine::Behaviour<ClickRecorder>, public engine::IPointerClickHandler {
public:
    // Borrowed from the test and never freed here. Button sets it, and OnPointerClick uses it
    // without a null check, so a recorder added by hand needs it set before the first click.
    ClickLog* log = nullptr;
    void OnPointerClick(const engine::PointerEventData& data) override {
        // Just the right button is marked; any other button logs the bare name.
        log->push_back(GetSceneObject()->GetName() + (data.button == PointerButton::Right ? ":right" : ""));
    }
};

// A canvas of 540 x 960 units on the 540 x 960 test screen (scale 1).
Canvas* MakeCanvas(const std::string& name = "Canvas") {
    auto* canvas = SceneObject::Create(name)->AddComponent<Canvas>();
    canvas->referenceResolution = {540.0f, 960.0f};
    return canvas;
}

// An image element of `size` centred at `centre` (canvas units, y up) under parent.
SceneObject* Element(const std::string& name, SceneObject* parent, Vector2 centre, Vector2 size) {
    SceneObject* object = SceneObject::Create(name, parent);
    auto* layout = object->AddComponent<RectTransform>();
    // Both anchors sit on the parent's lower left corner, so the position is counted from there
    // and sizeDelta is the whole size. The pivot keeps its default, the middle, which is what
    // makes `centre` the centre.
    layout->anchorMin = {0.0f, 0.0f};
    layout->anchorMax = {0.0f, 0.0f};
    layout->anchoredPosition = centre;
    layout->sizeDelta = size;
    object->AddComponent<engine::UIImage>();
    return object;
}

// An Element that also handles clicks. Elements made without this, such as the blocker below, can
// still catch a touch but leave no trace in the log.
ClickRecorder* Button(const std::string& name, SceneObject* parent, Vector2 centre, Vector2 size,
                      ClickLog& log) {
    auto* recorder = Element(name, parent, centre, size)->AddComponent<ClickRecorder>();
    recorder->log = &log;
    return recorder;
}

// Screen point (y down) of a canvas point (y up) on the 960-high test screen.
Vector2 Screen(Vector2 canvasPoint) { return {canvasPoint.x, 960.0f - canvasPoint.y}; }
} // namespace

TEST(Interface, RectanglesFollowAnchorsPivotSizeAndPosition) {
    HeadlessEngine headless;
    Canvas* canvas = MakeCanvas();
    SceneObject* panel = SceneObject::Create("Panel", canvas->GetSceneObject());
    auto* panelLayout = panel->AddComponent<RectTransform>();
    panelLayout->anchoredPosition = {10.0f, -20.0f};
    panelLayout->sizeDelta = {300.0f,
                              200.0f}; // centred (120, 380) .. (420, 580), moved to (130, 360) .. (430, 560)

    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
        UIRect expected; // canvas units
    };
    // A side is the anchor span times the parent's side plus sizeDelta, and the pivot lands on the
    // anchor point plus anchoredPosition. With margins: 300 - 20 = 280 wide about the centre x
    // 280, so it starts at 140. Top right: the corner (430, 560) moved by (-5, -5) is (425, 555),
    // and a pivot of (1, 1) puts the lower left at (375, 525).
    const Case cases[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {130, 360, 300, 200}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {140, 380, 280, 160}},
        {"top right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {50, 30}, {-5, -5}, {375, 525, 50, 30}},
        {"bottom left, pivot centre", {0, 0}, {0, 0}, {0.5f, 0.5f}, {40, 40}, {20, 20}, {130, 360, 40, 40}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {130, 360, 150, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* child = SceneObject::Create(c.name, panel);
        auto* layout = child->AddComponent<RectTransform>();
        layout->anchorMin = c.anchorMin;
        layout->anchorMax = c.anchorMax;
        layout->pivot = c.pivot;
        layout->sizeDelta = c.sizeDelta;
        layout->anchoredPosition = c.anchoredPosition;
        EXPECT_EQ(layout->GetCanvasRect(), c.expected);
    }

    // Scale applies about the pivot, to the element and everything under it.
    panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    // The pivot is the panel's centre, (280, 460). Half of 300 x 200 is 150 x 100, which starts at
    // (280 - 75, 460 - 50).
    EXPECT_EQ(panelLayout->GetCanvasRect(), (UIRect{205, 410, 150, 100}));
    // Child 0 is the "stretch" case, which fills the panel. Its own scale is untouched, so
    // matching the panel again shows that the parent's scale is passed down.
    auto* stretched = panel->GetChild(0)->GetComponent<RectTransform>();
    EXPECT_EQ(stretched->GetCanvasRect(), (UIRect{205, 410, 150, 100}));
}

TEST(Interface, CanvasScaleBlendsWidthAndHeightOfTheReference) {
    HeadlessEngine headless;
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->referenceResolution = {1080.0f, 1920.0f};
    struct Case {
        engine::PixelSize screen;
        float match;
        float scale;
    };
    // A match of 0 takes the width ratio and 1 the height ratio; between them the blend is
    // geometric. For 1536 x 2048 the ratios are about 1.422 and 1.067, which give about 1.232 at
    // 0.5, where a plain average would give 1.244. On 540 x 960 both ratios are 0.5, so match
    // changes nothing.
    const Case cases[] = {
        {{540, 960}, 0.0f, 0.5f},
        {{540, 960}, 1.0f, 0.5f},
        {{1080, 2340}, 0.0f, 1.0f},
        {{1080, 2340}, 1.0f, 2340.0f / 1920.0f},
        {{1536, 2048}, 1.0f, 2048.0f / 1920.0f},
        {{1536, 2048}, 0.5f, std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.screen.width << "x" << c.screen.height << " match " << c.match);
        // The same canvas serves all cases and no frame is stepped before the reads, so the scale
        // has to follow the current screen size and match at once.
        headless.SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->GetScaleFactor(), c.scale, 1e-4f);
        // The size is in canvas units, so it shrinks as the scale grows: 1080 pixels at a scale of
        // 1.21875 are about 886 units.
        const Vector2 size = canvas->GetSize();
        EXPECT_NEAR(size.x * c.scale, static_cast<float>(c.screen.width), 1e-2f);
        // The top left of the screen is the top left of the canvas.
        const Vector2 topLeft = canvas->CanvasToScreen({0.0f, size.y});
        EXPECT_NEAR(topLeft.x, 0.0f, 1e-3f);
        EXPECT_NEAR(topLeft.y, 0.0f, 1e-2f);
    }
}

TEST(Interface, AClickGoesToTheTopmostElementPressedAndReleasedOn) {
    HeadlessEngine headless;
    ClickLog log;
    Canvas* canvas = MakeCanvas();
    // Back spans x 170 to 370 and y 380 to 580, Front x 250 to 350 and y 430 to 530. So (300, 480)
    // lies in both and (180, 480) in Back alone.
    Button("Back", canvas->GetSceneObject(), {270, 480}, {200, 200}, log);
    Button("Front", canvas->GetSceneObject(), {300, 480}, {100, 100}, log); // later sibling: on top
    // A label on Back, with no handler of its own: its clicks go to Back.
    SceneObject* label = SceneObject::Create("LabelOnBack", canvas->GetSceneObject()->GetChild(0));
    auto* labelLayout = label->AddComponent<RectTransform>();
    labelLayout->sizeDelta = {40, 40};
    // Counted from Back's centre, since the anchors keep their default: 270 - 60 = 210.
    labelLayout->anchoredPosition = {-60, 0}; // 190 .. 230 across
    label->AddComponent<engine::Text>("Play");

    struct Case {
        Vector2 press;
        Vector2 release;
        PointerButton button;
        const char* expected;
    };
    // Press and release are compared by the element that handles the click, not by the graphic
    // under the pointer. That is why label to Back counts, while Back to Front gives a click to
    // neither.
    const Case cases[] = {
        {{300, 480}, {300, 480}, PointerButton::Left, "Front"},
        {{180, 480}, {180, 480}, PointerButton::Left, "Back"},
        {{210, 480}, {180, 470}, PointerButton::Left, "Back"}, // pressed on the label, released on Back
        {{180, 480}, {300, 480}, PointerButton::Left, ""},     // released on another element
        {{300, 480}, {200, 900}, PointerButton::Left, ""},     // released outside
        {{10, 10}, {10, 10}, PointerButton::Left, ""},         // nothing there
        {{300, 480}, {320, 490}, PointerButton::Right, "Front:right"}, // moved within; right button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.press.x << "," << c.press.y << " -> " << c.release.x);
        log.clear();
        headless.PressAt(Screen(c.press), c.button);
        // The release names no button, so the ":right" case relies on the button given with the
        // press.
        headless.ReleaseAt(Screen(c.release));
        // A case without a click needs an empty log; a log built from its text would hold one
        // blank entry and never match.
        EXPECT_EQ(log, c.expected[0] == '\0' ? ClickLog{} : ClickLog{c.expected});
    }
}

TEST(Interface, GroupsStopOrPassTouchesAndInactiveElementsAreNotPicked) {
    HeadlessEngine headless;
    ClickLog log;
    Canvas* canvas = MakeCanvas();
    // Fills the whole canvas, so a tap that everything above lets through ends up here and shows
    // as "Board".
    ClickRecorder* board = Button("Board", canvas->GetSceneObject(), {270, 480}, {540, 960}, log);
    // A full-screen blocker above the board, and a pop-up with its own button above that.
    SceneObject* blocker = Element("Blocker", canvas->GetSceneObject(), {270, 480}, {540, 960});
    auto* blockerGroup = blocker->AddComponent<CanvasGroup>();
    // The pop-up has no graphic of its own, so it catches nothing outside its button. Its group is
    // there to govern Ok.
    SceneObject* popup = SceneObject::Create("PopUp", canvas->GetSceneObject());
    auto* popupGroup = popup->AddComponent<CanvasGroup>();
    ClickRecorder* ok = Button("Ok", popup, {270, 300}, {100, 60}, log);
    headless.StepFrame();

    // Ok spans x 220 to 320 and y 270 to 330, so this point misses it and tests the blocker alone.
    const Vector2 onBoard = Screen({100, 800});
    const Vector2 onOk = Screen({270, 300});
    struct Case {
        const char* name;
        bool blockerBlocks;
        bool popupInteractable;
        bool popupBlocks;
        bool okActive;
        const char* boardTap;
        const char* okTap;
    };
    // The two flags differ in what happens to the tap: a group that is not interactable still
    // swallows it, while one that does not block raycasts hands it to whatever lies behind. Ok
    // works even under an active blocker because the pop-up is a later sibling.
    const Case cases[] = {
        {"blocker catches the board's touches", true, true, true, true, "", "Ok"},
        {"blocker lets touches through", false, true, true, true, "Board", "Ok"},
        {"pop-up not interactable: its button is dead, nothing behind gets the tap", false, false, true, true,
         "Board", ""},
        {"pop-up lets touches through to the board", false, true, false, true, "Board", "Board"},
        {"inactive button is not picked", false, true, true, false, "Board", "Board"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four switches are set in each case, because the objects are reused and a skipped one
        // would keep the previous case's value.
        blockerGroup->blocksRaycasts = c.blockerBlocks;
        popupGroup->interactable = c.popupInteractable;
        popupGroup->blocksRaycasts = c.popupBlocks;
        ok->GetSceneObject()->SetActive(c.okActive);
        log.clear();
        headless.Tap(onBoard);
        EXPECT_EQ(log, c.boardTap[0] == '\0' ? ClickLog{} : ClickLog{c.boardTap});
        log.clear();
        headless.Tap(onOk);
        EXPECT_EQ(log, c.okTap[0] == '\0' ? ClickLog{} : ClickLog{c.okTap});
    }

    // A disabled group has no say; a disabled handler takes no clicks.
    popupGroup->interactable = false;
    // While enabled, this group would leave Ok dead, as in the third case; disabled, its
    // interactable flag no longer counts.
    popupGroup->SetEnabled(false);
    // The last case left the button inactive.
    ok->GetSceneObject()->SetActive(true);
    log.clear();
    headless.Tap(onOk);
    EXPECT_EQ(log, ClickLog{"Ok"});
    // Only the handler is switched off; the board's image stays. The blocker still passes touches
    // from the last case, so the empty log is due to the board.
    board->SetEnabled(false);
    log.clear();
    headless.Tap(onBoard);
    EXPECT_EQ(log, ClickLog{});
}

TEST(Interface, HigherCanvasSortingOrderIsOnTopWhateverTheCreationOrder) {
    HeadlessEngine headless;
    ClickLog log;
    Canvas* overlay = MakeCanvas("Overlay");
    // Overlay is created first, so by creation order alone Scene's button, at the same spot, would
    // be on top.
    overlay->sortingOrder = 10;
    Button("OverlayButton", overlay->GetSceneObject(), {270, 480}, {100, 100}, log);
    Canvas* scene = MakeCanvas("Scene");
    Button("SceneButton", scene->GetSceneObject(), {270, 480}, {100, 100}, log);
    headless.Tap(Screen({270, 480}));
    EXPECT_EQ(log, ClickLog{"OverlayButton"});
    EXPECT_TRUE(headless.GetEngine().GetPresentation().GetInput().IsPointerOverInterface());
}

TEST(Interface, APressAndReleaseInOneFrameIsAClick) {
    HeadlessEngine headless;
    ClickLog log;
    Canvas* canvas = MakeCanvas();
    Button("Button", canvas->GetSceneObject(), {270, 480}, {100, 100}, log);
    // Both events reach the input in a single frame, so the pointer is already up when the frame
    // ends and the click must come from the events, not from the final button state. The points
    // are screen pixels; at mid-height y is 480 either way up.
    headless.GetPlatform().QueueEvents([](engine::PlatformEvents& frame) {
        frame.PressPointer({270, 480}, PointerButton::Left, true);
        frame.ReleasePointer({270, 480});
    });
    headless.StepFrame();
    EXPECT_EQ(log, ClickLog{"Button"});
}

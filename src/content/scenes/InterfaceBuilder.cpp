// The interface pieces of the scene data.
#include "content/scenes/InterfaceBuilder.h"

#include "content/art/InterfaceArt.h"

#include "framework/AnimatedButton.h"
#include "framework/SpriteSwapper.h"
#include "scenes/StatsPopUp.h"
#include "services/RankPopUp.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/input/InputField.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/RectTransform.h"

#include <array>
#include <memory>
#include <utility>

namespace content {

namespace {

using engine::SceneObject;
using engine::Vector2;

// Rest at full size; a tap dips to PressedScale and back, then rests again.
engine::AnimatorControllerPtr ButtonController() {
    // Built on the first call and then shared by the buttons made here, so a change to these clips
    // or transitions shows on all of them.
    static const engine::AnimatorControllerPtr made = [] {
        auto idle = std::make_shared<engine::AnimationClip>("Idle");
        idle->Add(engine::AnimatedProperty::Scale, {{0.0f, 1.0f}});
        auto pressed = std::make_shared<engine::AnimationClip>("Pressed");
        // A dip with its lowest point halfway: full size at 0, PressedScale at half of
        // PressSeconds, full size again at the end. Starting and ending at 1 keeps the change from
        // and to Idle free of a jump.
        pressed->Add(engine::AnimatedProperty::Scale,
                     {{0.0f, 1.0f},
                      {InterfaceBuilder::PressSeconds / 2.0f, InterfaceBuilder::PressedScale},
                      {InterfaceBuilder::PressSeconds, 1.0f}});
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddState("Idle", idle).AddState("Pressed", pressed);
        // The trigger's name comes from AnimatedButton itself, so the button and this controller
        // can't drift apart.
        controller->AddAnyStateTransition("Pressed", AnimatedButton::pressedTriggerParameter);
        controller->AddExitTransition("Pressed", "Idle");
        return controller;
    }();
    return made;
}

// Grows in from 0.85 and fades in when opened; shrinks and fades out on "Close".
engine::AnimatorControllerPtr PopUpController() {
    static const engine::AnimatorControllerPtr made = [] {
        auto open = std::make_shared<engine::AnimationClip>("Open");
        // The plate overshoots a little: 0.85 at the start, 1.04 at 70% of the time, 1 at the end.
        // The last argument names the child that is scaled, so it must match the name PopUpPlate
        // gives its object.
        open->Add(engine::AnimatedProperty::Scale,
                  {{0.0f, 0.85f},
                   {InterfaceBuilder::PopUpOpenSeconds * 0.7f, 1.04f},
                   {InterfaceBuilder::PopUpOpenSeconds, 1.0f}},
                  "Plate");
        // No child is named here, so the fade works on the root, which carries the CanvasGroup. It
        // is complete at 60% of the time, before the plate reaches its largest size at 70%.
        open->Add(engine::AnimatedProperty::Alpha,
                  {{0.0f, 0.0f}, {InterfaceBuilder::PopUpOpenSeconds * 0.6f, 1.0f}});
        auto close = std::make_shared<engine::AnimationClip>("Close");
        // Starts from the values Open ends with, scale 1 and alpha 1, so a fully opened pop-up
        // closes without a jump.
        close->Add(engine::AnimatedProperty::Scale,
                   {{0.0f, 1.0f}, {InterfaceBuilder::PopUpCloseSeconds, 0.85f}}, "Plate");
        close->Add(engine::AnimatedProperty::Alpha,
                   {{0.0f, 1.0f}, {InterfaceBuilder::PopUpCloseSeconds, 0.0f}});
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddState("Open", open).AddState("Close", close);
        controller->AddAnyStateTransition("Close", PopUp::CloseTriggerParameter);
        return controller;
    }();
    return made;
}

} // namespace

// Both anchors are the same point, so the object keeps its size whatever the parent's size is. The
// offset runs from that point to the object's centre, with y upwards: anchor {0, 1} and offset
// {105, -105} put the centre 105 right of and 105 below the parent's top left corner.
SceneObject* InterfaceBuilder::Place(const std::string& name, SceneObject* parent, Vector2 anchor,
                                     Vector2 size, Vector2 offset) {
    SceneObject* object = SceneObject::Create(name, parent);
    auto* layout = object->AddComponent<engine::RectTransform>();
    layout->anchorMin = anchor;
    layout->anchorMax = anchor;
    layout->pivot = {0.5f, 0.5f};
    layout->sizeDelta = size;
    layout->anchoredPosition = offset;
    return object;
}

SceneObject* InterfaceBuilder::Stretch(const std::string& name, SceneObject* parent) {
    SceneObject* object = SceneObject::Create(name, parent);
    auto* layout = object->AddComponent<engine::RectTransform>();
    layout->StretchToParent();
    return object;
}

engine::UIImage* InterfaceBuilder::AddImage(SceneObject* object, const engine::SpritePtr& sprite,
                                            engine::Color tint) {
    // The raycast setting is left as the component has it. Callers that lay a picture over
    // something that takes taps turn it off themselves.
    return object->AddComponent<engine::UIImage>(sprite, tint);
}

engine::Text* InterfaceBuilder::AddLabel(SceneObject* object, const std::string& text, int fontSize,
                                         engine::Color color, engine::TextAnchor alignment) {
    auto* label = object->AddComponent<engine::Text>(text, fontSize);
    label->color = color;
    label->alignment = alignment;
    // A text too long for its box is drawn smaller instead of running out of it, so the font size
    // given is an upper limit.
    label->overflow = engine::TextOverflow::Shrink;
    // Captions lie on top of their buttons; a label that took the tap would keep it from the
    // button below.
    label->raycastTarget = false;
    return label;
}

engine::Text* InterfaceBuilder::Label(const std::string& name, SceneObject* parent, Vector2 size,
                                      Vector2 offset, const std::string& text, int fontSize,
                                      engine::Color color) {
    return AddLabel(Place(name, parent, {0.5f, 0.5f}, size, offset), text, fontSize, color);
}

// Expects the object's background picture to be there already; the callers here add it first. The
// press animation scales the whole object, icon and caption included.
AnimatedButton* InterfaceBuilder::MakeButton(SceneObject* object) {
    object->AddComponent<engine::Animator>(ButtonController());
    return object->AddComponent<AnimatedButton>();
}

AnimatedButton* InterfaceBuilder::TextButton(const SceneContent& content, const std::string& name,
                                             SceneObject* parent, Vector2 size, Vector2 offset,
                                             const std::string& style, const std::string& caption,
                                             const std::string& icon) {
    SceneObject* object = Place(name, parent, {0.5f, 0.5f}, size, offset);
    AddImage(object, content.sprites->Get("Button/" + style));
    // The layout follows from the height. At 640 by 200 with an icon, the icon is 120 wide and
    // centred at 120, the caption starts at 60 + 120 + 20 = 200 and keeps 70 free on the right,
    // which leaves it 370.
    const float iconSize = size.y * 0.6f;
    float textLeft = size.y * 0.35f;
    // An empty name means no icon. The caption then has the same margin of 0.35 heights on both
    // sides and is centred on the button.
    if (!icon.empty()) {
        SceneObject* iconObject = Place("Icon", object, {0.0f, 0.5f}, {iconSize, iconSize},
                                        {size.y * 0.3f + iconSize / 2.0f, 0.0f});
        AddImage(iconObject, content.sprites->Get("Icon/" + icon))->raycastTarget = false;
        textLeft = size.y * 0.3f + iconSize + size.y * 0.1f;
    }
    // Must come out above zero: with an icon the button has to be wider than 1.35 times its
    // height, without one wider than 0.7 times.
    const float textWidth = size.x - textLeft - size.y * 0.35f;
    SceneObject* text = Place("Caption", object, {0.0f, 0.5f}, {textWidth, size.y * 0.7f},
                              {textLeft + textWidth / 2.0f, 0.0f});
    AddLabel(text, caption, static_cast<int>(size.y * 0.42f));
    return MakeButton(object);
}

AnimatedButton* InterfaceBuilder::IconButton(const SceneContent& content, const std::string& name,
                                             SceneObject* parent, float size, Vector2 offset,
                                             const std::string& icon) {
    return IconButton(content, name, parent, size, offset, content.sprites->Get("Icon/" + icon));
}

AnimatedButton* InterfaceBuilder::IconButton(const SceneContent& content, const std::string& name,
                                             SceneObject* parent, float size, Vector2 offset,
                                             const engine::SpritePtr& icon) {
    SceneObject* object = Place(name, parent, {0.5f, 0.5f}, {size, size}, offset);
    AddImage(object, content.sprites->Get("Button/Round"));
    // The icon takes 56% of the button's width, so at size 160 it is 89.6 wide and leaves a rim of
    // 35.2 on each side.
    SceneObject* iconObject = Place("Icon", object, {0.5f, 0.5f}, {size * 0.56f, size * 0.56f}, {});
    AddImage(iconObject, icon)->raycastTarget = false;
    return MakeButton(object);
}

// Gives the bare round face, for callers that put their own shapes on it as children. Those shapes
// should not take taps, or the button under them misses them.
AnimatedButton* InterfaceBuilder::RoundButton(const SceneContent& content, const std::string& name,
                                              SceneObject* parent, float size, Vector2 offset) {
    SceneObject* object = Place(name, parent, {0.5f, 0.5f}, {size, size}, offset);
    AddImage(object, content.sprites->Get("Button/Round"));
    return MakeButton(object);
}

engine::SpritePtr InterfaceBuilder::LooseIcon(const std::string& icon) {
    // The library's icons are 64 pixels square.
    constexpr int32_t IconPixels = 64;
    // "Settings" gives the gear and any other name the help picture, though the sprite is still
    // called by the name passed in. A further icon needs its own case here.
    const Icon drawn = icon == "Settings" ? Icon::Settings : Icon::Help;
    // The picture is drawn anew on each call and is not looked up in the sprite library, so this
    // is meant for building a scene, not for use in every frame.
    return engine::Sprite::Create(
        std::make_shared<const engine::Image>(InterfaceArt::MakeIcon(drawn, IconPixels)), 100.0f,
        "Icon/" + icon);
}

AnimatedButton* InterfaceBuilder::SwitchButton(const SceneContent& content, const std::string& name,
                                               SceneObject* parent, float size, Vector2 offset,
                                               const std::string& kind) {
    SceneObject* object = Place(name, parent, {0.5f, 0.5f}, {size, size}, offset);
    const engine::SpritePtr& on = content.sprites->Get("Switch/" + kind + "On");
    // The button is built showing its "on" picture, whatever the stored setting is. The swapper
    // gets both pictures and changes them on each tap, so the start picture has to agree with the
    // setting for the later ones to agree too.
    AddImage(object, on);
    auto* swapper = object->AddComponent<SpriteSwapper>(on, content.sprites->Get("Switch/" + kind + "Off"));
    AnimatedButton* button = MakeButton(object);
    // The picture follows the tap; the scene's code sets it only when its screen opens.
    button->onClick().AddListener(*swapper, [swapper] { swapper->SwapSprite(); });
    return button;
}

// The root fills the canvas and holds what the pop-up's animation needs: the group that is faded
// and the animator. It is switched off last, once its components are on, so a pop-up starts out
// hidden.
SceneObject* InterfaceBuilder::PopUpRoot(const std::string& name, SceneObject* canvas) {
    SceneObject* root = Stretch(name, canvas);
    root->AddComponent<engine::CanvasGroup>();
    root->AddComponent<engine::Animator>(PopUpController());
    root->SetActive(false);
    return root;
}

SceneObject* InterfaceBuilder::PopUpPlate(const SceneContent& content, SceneObject* root, Vector2 size) {
    // The open and close clips find this object by the name "Plate"; under another name the panel
    // would fade but not grow or shrink.
    SceneObject* plate = Place("Plate", root, {0.5f, 0.5f}, size, {});
    // The panel's art is see-through inside its border: an opaque backing under it keeps what is
    // behind the pop-up (another pop-up's numbers) from showing through.
    // Two crossed rectangles, so the rounded corners stay clear.
    const float side = 1.0f - 2.0f * PanelBackingInset;
    // Both are fractions of the panel's own width and height. If PanelCorner were 0.1, bend would
    // be 0.8: the first rectangle then covers the middle 80% of the height, the second the middle
    // 80% of the width, and the four corner squares stay uncovered.
    const float bend = 1.0f - 2.0f * PanelCorner;
    AddImage(Place("Backing", plate, {0.5f, 0.5f}, {size.x * side, size.y * bend}, {}),
             content.sprites->Get("White"), PanelBacking);
    AddImage(Place("BackingAcross", plate, {0.5f, 0.5f}, {size.x * bend, size.y * side}, {}),
             content.sprites->Get("White"), PanelBacking);
    // Added after the two backings, so that the panel's art lies over them.
    AddImage(Stretch("Frame", plate), content.sprites->Get("Panel"));
    return plate;
}

engine::Text* InterfaceBuilder::Title(SceneObject* panel, const std::string& text) {
    // Reads the size from sizeDelta, which holds the real size of an object made by Place. A
    // stretched panel has no such size there, so it can't be passed in.
    const Vector2 size = panel->GetComponent<engine::RectTransform>()->sizeDelta;
    // Kept between the bends of the upper corners. TitleDepth counts downwards from the panel's
    // top edge, hence the minus sign.
    SceneObject* title =
        Place("Title", panel, {0.5f, 1.0f}, {size.x * (1.0f - 2.0f * PanelCorner), TitleHeight},
              {0.0f, -TitleDepth(size.y)});
    return AddLabel(title, text, 76, AccentTextColor);
}

// Apart from the medal pictures nothing is handed to the pop-up here, and no listeners are added
// to its buttons. The pieces carry the names that RankPopUp declares, and those names are the link
// between the two, so keep them and the nesting when changing the layout.
RankPopUp* InterfaceBuilder::RankPopUpPanel(const SceneContent& content, SceneObject* canvas) {
    RankPopUp* rank = nullptr;
    constexpr Vector2 PanelSize{940.0f, 1600.0f};
    // PopUpPanel sets rank through its last argument; before this call the pointer is null.
    SceneObject* panel = PopUpPanel(content, "RankPopUp", canvas, PanelSize, rank);
    Title(panel, "Leaderboard");
    // The board's windows, on the panel's top edge where the border glows; hidden unless the
    // service keeps more than the all-time board.
    {
        // As wide as three can be beside the close button, with room for "This week".
        constexpr Vector2 TabSize{206.0f, 72.0f};
        constexpr float TabGap = 8.0f;
        // Three tabs and two gaps make 3 * 206 + 2 * 8 = 634, so the group ends 317 right of the
        // centre. The close button, centred at 375 and 110 wide, starts at 320: wider tabs would
        // run into it.
        SceneObject* tabs = Place(RankPopUp::WindowTabsName, panel, {0.5f, 0.5f},
                                  {3.0f * TabSize.x + 2.0f * TabGap, TabSize.y},
                                  {0.0f, PanelSize.y / 2.0f - PanelBorder * PanelSize.y + 55.0f});
        const std::array<std::pair<const char*, const char*>, 3> windows{
            {{RankPopUp::AllTimeTabName, "All time"},
             {RankPopUp::WeeklyTabName, "This week"},
             {RankPopUp::DailyTabName, "Today"}}};
        for (std::size_t i = 0; i < windows.size(); ++i) {
            // Counted from the middle tab: the centres lie at -214, 0 and 214.
            TextButton(content, windows[i].first, tabs, TabSize,
                       {(static_cast<float>(i) - 1.0f) * (TabSize.x + TabGap), 0.0f}, "Secondary",
                       windows[i].second);
        }
        tabs->SetActive(false);
    }
    rank->SetTopSprites(
        {content.sprites->Get("Medal/1"), content.sprites->Get("Medal/2"), content.sprites->Get("Medal/3")});

    // Rows as wide as the panel's border leaves room for, each side, and short enough that ten
    // of them, the name field above and the own row below sit between the title and the
    // bottom corners' bend.
    constexpr float RowWidth = PanelSize.x * (1.0f - 2.0f * PanelBorder) - 2.0f * PanelMargin;
    constexpr float RowHeight = 72.0f;
    constexpr float RowGap = 8.0f;
    constexpr float RowPadding = 22.0f;
    // Medal, rank, name and score, in the order the pop-up reads them.
    auto row = [&](const std::string& name, SceneObject* parent, float y, engine::Color tint) {
        // The y is that of the row's centre, measured from the parent's top edge, so it is
        // negative for a row inside the parent. The same function thus serves the ten rows and the
        // player's own row, which have different parents.
        SceneObject* object = Place(name, parent, {0.5f, 1.0f}, {RowWidth, RowHeight}, {0.0f, y});
        AddImage(object, content.sprites->Get("White"), tint)->raycastTarget = false;
        // Medal, rank and name are placed from the left edge and cover 22 to 82, 90 to 160 and 170
        // to 450. The score is placed from the right and covers the last 192 to 22 units, so
        // RowWidth must stay above 450 + 192 = 642 for it to clear the name.
        SceneObject* medal = Place("Medal", object, {0.0f, 0.5f}, {60.0f, 60.0f}, {RowPadding + 30.0f, 0.0f});
        AddImage(medal, content.sprites->Get("Medal/1"))->raycastTarget = false;
        AddLabel(Place("Rank", object, {0.0f, 0.5f}, {70.0f, 60.0f}, {125.0f, 0.0f}), "", 40, DimTextColor);
        AddLabel(Place("Name", object, {0.0f, 0.5f}, {280.0f, 60.0f}, {310.0f, 0.0f}), "", 40, TextColor,
                 engine::TextAnchor::MiddleLeft);
        AddLabel(Place("Score", object, {1.0f, 0.5f}, {170.0f, 60.0f}, {-RowPadding - 85.0f, 0.0f}), "", 40,
                 AccentTextColor, engine::TextAnchor::MiddleRight);
        return object;
    };

    // From the top: the title, the name, the field with Rename, ten rows, the own row.
    const float titleBottom = TitleDepth(PanelSize.y) + TitleHeight / 2.0f;
    // These depths are positive and count down from the panel's top; the minus sign comes in where
    // a piece is placed. Each builds on the one before, so moving one piece shifts those below it
    // as well.
    const float nameDepth = titleBottom + 30.0f;
    const float fieldDepth = nameDepth + 85.0f;
    constexpr float FieldHeight = 84.0f;
    const float rowsTop = fieldDepth + FieldHeight / 2.0f + 24.0f;
    // Ten rows and the nine gaps between them: 720 + 72 = 792. The loop below must make the same
    // number of rows.
    constexpr Vector2 RowsSize{RowWidth, 10.0f * RowHeight + 9.0f * RowGap};
    const float rowsMiddle = -rowsTop - RowsSize.y / 2.0f;
    SceneObject* rows =
        Place(RankPopUp::InternetScorePanelsName, panel, {0.5f, 1.0f}, RowsSize, {0.0f, rowsMiddle});
    for (int i = 0; i < 10; ++i) {
        const float shade = i % 2 == 0 ? 0.10f : 0.05f;
        // The first row is centred at -36, the second at -116 and the tenth at -756, whose lower
        // edge at -792 is the end of the area. Names count from 1, the index from 0.
        row("Row" + std::to_string(i + 1), rows,
            -RowHeight / 2.0f - static_cast<float>(i) * (RowHeight + RowGap), {1.0f, 1.0f, 1.0f, shade});
    }
    const float captionDepth = rowsTop + RowsSize.y + 28.0f;
    AddLabel(Place(RankPopUp::OwnCaptionName, panel, {0.5f, 1.0f}, {RowWidth, 44.0f}, {0.0f, -captionDepth}),
             RankPopUp::OwnCaptionText(sdk::games::LeaderboardTimeSpan::AllTime), 34, DimTextColor);
    // The caption reaches 22 below captionDepth and the row starts at 26, a gap of 4. The row
    // hangs on the panel and not on the list, so hiding the list would not hide it.
    SceneObject* own = row(RankPopUp::LocalScorePanelName, panel, -(captionDepth + 26.0f + RowHeight / 2.0f),
                           {1.0f, 0.84f, 0.36f, 0.18f});
    own->SetActive(false);
    // Under the own row, while the rows are the last page fetched before the board went out of
    // reach.
    SceneObject* offline = Place(RankPopUp::OfflineTextName, panel, {0.5f, 1.0f}, {RowWidth, 40.0f},
                                 {0.0f, -(captionDepth + 26.0f + RowHeight + 34.0f)});
    AddLabel(offline, "", 30, {1.0f, 0.62f, 0.45f, 1.0f});
    offline->SetActive(false);

    // The player's name, and in its place while it shows, why a name was not taken.
    SceneObject* nameLine = Place("NameLine", panel, {0.5f, 1.0f}, {RowWidth, 50.0f}, {0.0f, -nameDepth});
    AddLabel(Stretch(RankPopUp::UserNameTextName, nameLine), "", 38, DimTextColor);
    SceneObject* message = Stretch(RankPopUp::NameMessageName, nameLine);
    AddLabel(message, "", 36, {1.0f, 0.62f, 0.45f, 1.0f});
    message->SetActive(false);
    constexpr Vector2 RenameSize{230.0f, FieldHeight};
    constexpr float FieldWidth = RowWidth - RenameSize.x - 20.0f;
    // Moves the field left by half of what the button and its gap take, (230 + 20) / 2 = 125, so
    // its left edge is in line with the rows' left edge.
    SceneObject* field = Place(RankPopUp::NameInputFieldName, panel, {0.5f, 1.0f}, {FieldWidth, FieldHeight},
                               {(FieldWidth - RowWidth) / 2.0f, -fieldDepth});
    AddImage(field, content.sprites->Get("White"), {1.0f, 1.0f, 1.0f, 0.14f});
    auto* input = field->AddComponent<engine::InputField>();
    // The typed name on the left, what is left of the limit at the right end.
    constexpr float CounterWidth = 110.0f;
    // What remains after a margin of 15 at both ends and the counter. The text box ends exactly
    // where the counter's box begins, so a long name can't run under the count.
    constexpr float TextWidth = FieldWidth - 30.0f - CounterWidth;
    input->textComponent =
        AddLabel(Place("Text", field, {0.0f, 0.5f}, {TextWidth, 64.0f}, {15.0f + TextWidth / 2.0f, 0.0f}), "",
                 40, TextColor, engine::TextAnchor::MiddleLeft);
    AddLabel(Place(RankPopUp::NameCounterName, field, {1.0f, 0.5f}, {CounterWidth, 64.0f},
                   {-15.0f - CounterWidth / 2.0f, 0.0f}),
             "", 30, DimTextColor, engine::TextAnchor::MiddleRight);
    // Has the same box as the typed text, so the hint stands where the first letter will appear.
    SceneObject* placeholder =
        Place("Placeholder", field, {0.0f, 0.5f}, {TextWidth, 64.0f}, {15.0f + TextWidth / 2.0f, 0.0f});
    AddLabel(placeholder, "New name", 36, {1.0f, 1.0f, 1.0f, 0.4f}, engine::TextAnchor::MiddleLeft);
    input->placeholder = placeholder;
    // TextButton places from the panel's centre, while the field hangs from the top. Taking the
    // depth from half the height converts one to the other: a depth of 300 becomes 800 - 300 = 500
    // above the centre. The button ends in line with the rows' right edge.
    TextButton(content, RankPopUp::RenameButtonName, panel, RenameSize,
               {(RowWidth - RenameSize.x) / 2.0f, PanelSize.y / 2.0f - fieldDepth}, "Secondary", "Rename");

    // Covers exactly the area of the ten rows and is added after them, so it dims the list while
    // the name field and the own row stay in view.
    SceneObject* loading =
        Place(RankPopUp::LoadingPanelName, panel, {0.5f, 1.0f}, RowsSize, {0.0f, rowsMiddle});
    AddImage(loading, content.sprites->Get("White"), {0.02f, 0.03f, 0.08f, 0.85f});
    Label("LoadingText", loading, {RowWidth, 80.0f}, {}, "Loading...", 48, DimTextColor);
    loading->SetActive(false);

    IconButton(content, RankPopUp::CloseButtonName, panel, 110.0f,
               {PanelSize.x / 2.0f - 95.0f, PanelSize.y / 2.0f - 95.0f}, "Close");
    return rank;
}

// Here the pop-up's fields are filled directly, unlike in RankPopUpPanel, so a new piece that the
// pop-up must reach needs a field of its own in StatsPopUp.
StatsPopUp* InterfaceBuilder::StatsPopUpPanel(const SceneContent& content, SceneObject* canvas) {
    StatsPopUp* stats = nullptr;
    constexpr Vector2 PanelSize{900.0f, 1400.0f};
    SceneObject* panel = PopUpPanel(content, "StatsPopUp", canvas, PanelSize, stats);
    Title(panel, "Statistics");
    AnimatedButton* close = IconButton(content, "CloseButton", panel, 110.0f,
                                       {PanelSize.x / 2.0f - 95.0f, PanelSize.y / 2.0f - 95.0f}, "Close");
    // The listener captures stats by value, after PopUpPanel has set it; captured before, it would
    // hold null.
    close->onClick().AddListener(*stats, [stats] { stats->Close(); });

    // The figures: a caption on the left, its value on the right, row under row.
    SceneObject* figures = Stretch("Figures", panel);
    constexpr float FirstRow = 360.0f;
    constexpr float RowStep = 64.0f;
    // Each caption is paired with the address of the pop-up's handle, and the loop stores the new
    // label through it. A further figure needs a handle in StatsPopUp and an entry here.
    const std::pair<const char*, engine::Handle<engine::Text>*> rows[] = {
        {"Games played", &stats->_gamesText}, {"Best score", &stats->_bestText},
        {"Mean score", &stats->_meanText},    {"Longest chain", &stats->_chainText},
        {"Rows cleared", &stats->_rowsText},  {"Rainbow clears", &stats->_rainbowsText},
        {"Time played", &stats->_timeText},
    };
    // Seven rows in steps of 64 run from 360 down to -24. One more would fit at -88, but a ninth
    // at -152 would run into the plot's caption, whose box starts at -155.
    float y = FirstRow;
    for (const auto& [caption, value] : rows) {
        AddLabel(
            Place(std::string(caption) + " caption", figures, {0.5f, 0.5f}, {420.0f, 56.0f}, {-140.0f, y}),
            caption, 40, DimTextColor, engine::TextAnchor::MiddleLeft);
        *value = AddLabel(Place(std::string(caption), figures, {0.5f, 0.5f}, {300.0f, 56.0f}, {200.0f, y}),
                          "0", 44, TextColor, engine::TextAnchor::MiddleRight);
        y -= RowStep;
    }

    // The plot: one bar per score of the last games, their feet on a base line.
    constexpr Vector2 PlotSize{700.0f, 250.0f};
    constexpr float PlotFoot = -470.0f;
    SceneObject* plot = Place("Plot", panel, {0.5f, 0.5f}, PlotSize, {0.0f, PlotFoot + PlotSize.y / 2.0f});
    // The number in this text is written out, while the bars are counted by
    // GameHistory::RecentCount; change the two together.
    AddLabel(Place("Caption", plot, {0.5f, 1.0f}, {PlotSize.x, 50.0f}, {0.0f, 40.0f}), "Last 50 scores", 36,
             DimTextColor);
    AddImage(Place("BaseLine", plot, {0.5f, 0.0f}, {PlotSize.x + 20.0f, 4.0f}, {0.0f, -2.0f}),
             content.sprites->Get("White"), DimTextColor)
        ->raycastTarget = false;
    // The width for one score, of which the bar fills 70%. With 50 scores a slot is 14 wide and a
    // bar 9.8, and the first bars are centred at 7 and 21.
    constexpr float Slot = PlotSize.x / static_cast<float>(GameHistory::RecentCount);
    for (size_t i = 0; i < GameHistory::RecentCount; ++i) {
        SceneObject* bar = Place("Bar", plot, {0.0f, 0.0f}, {Slot * 0.7f, 0.0f},
                                 {Slot * (static_cast<float>(i) + 0.5f), 0.0f});
        // With the pivot at its foot, a bar that is given a height grows upwards from the base
        // line. Left at the centre, half of it would hang below.
        bar->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.0f};
        AddImage(bar, content.sprites->Get("White"), AccentTextColor)->raycastTarget = false;
        // The bars start hidden and with no height. They share one name, so their order under the
        // plot is what tells them apart.
        bar->SetActive(false);
    }
    // The height in units that a bar may fill, 250, kept with the pop-up so that it scales its
    // bars to the plot built here.
    stats->_plotHeight = PlotSize.y;

    // Lies over the area of the figures, so it is meant to show in their place. The hint is its
    // child and appears and goes with it.
    SceneObject* empty = Place("EmptyNotice", panel, {0.5f, 0.5f}, {700.0f, 200.0f}, {0.0f, 60.0f});
    AddLabel(empty, "No games yet", 64, TextColor);
    AddLabel(Place("Hint", empty, {0.5f, 0.0f}, {700.0f, 60.0f}, {0.0f, -40.0f}),
             "Play a game and its figures show here", 36, DimTextColor);
    empty->SetActive(false);

    stats->_figures = figures;
    stats->_plot = plot;
    stats->_emptyNotice = empty;
    return stats;
}

} // namespace content

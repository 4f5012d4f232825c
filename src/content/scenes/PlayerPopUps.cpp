// The settings and how-to-play pop-ups.
//
// [SECTION] the settings pop-up
// [SECTION] the how-to-play panels and their animations
#include "content/scenes/PlayerPopUps.h"

#include "content/scenes/InterfaceBuilder.h"

#include "board/types/BlockType.h"
#include "framework/AnimatedButton.h"
#include "scenes/HowToPlayPopUp.h"
#include "scenes/SettingsPopUp.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/input/Slider.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace content {

namespace {

using engine::AnimatedProperty;
using engine::SceneObject;
using engine::Vector2;
using IB = InterfaceBuilder;

// The caption label of a text button, which the pop-up rewrites ("On", "Off").
engine::Text* CaptionOf(AnimatedButton* button) {
    // Looks through the button's direct children only and returns the text of the first one named
    // "Caption", or null when there is none. The name has to match the one the button's label is
    // created with; the settings panel stores the result without checking it.
    for (SceneObject* child : button->GetSceneObject()->GetChildren()) {
        if (child->GetName() == "Caption") {
            return child->GetComponent<engine::Text>();
        }
    }
    return nullptr;
}

// [SECTION] the settings pop-up
constexpr Vector2 SettingsSize{900.0f, 1480.0f};
// The usable width between the two side borders, less a margin on each side: 900 * (1 - 0.184) =
// 734.4, minus 120 gives 614.4. Labels, sliders and switches are all placed from this width around
// the panel's centre, so a row runs from -307.2 to 307.2.
constexpr float RowWidth = SettingsSize.x * (1.0f - 2.0f * IB::PanelBorder) - 2.0f * IB::PanelMargin;

// A label on the left of a row and, when given, a value on its right.
engine::Text* RowLabel(SceneObject* panel, const std::string& name, float y, const std::string& text) {
    // The label takes the left 60 % of the row. Its centre is moved left by 20 % of the width so
    // that its left edge meets the row's: -122.88 - 368.64 / 2 = -307.2. It ends at 61.44, which
    // leaves the right side for a value or a switch.
    SceneObject* object =
        IB::Place(name, panel, {0.5f, 0.5f}, {RowWidth * 0.6f, 70.0f}, {-RowWidth * 0.2f, y});
    return IB::AddLabel(object, text, 44, IB::TextColor, engine::TextAnchor::MiddleLeft);
}

// A track as wide as the row, a finger high where it takes a press, with its bar, fill and knob.
engine::Slider* VolumeSlider(const SceneContent& content, SceneObject* panel, const std::string& name,
                             float y) {
    SceneObject* track = IB::Place(name, panel, {0.5f, 0.5f}, {RowWidth, 96.0f}, {0.0f, y});
    // Fully transparent, so it shows nothing, but its raycastTarget is left as it is while the
    // bar, the fill and the knob turn theirs off. Presses therefore belong to the whole 96-unit
    // track and not just to the 22-unit bar seen inside it.
    IB::AddImage(track, content.sprites->Get("White"), {1.0f, 1.0f, 1.0f, 0.0f});
    SceneObject* bar = IB::Place("Bar", track, {0.5f, 0.5f}, {RowWidth, 22.0f}, {});
    IB::AddImage(bar, content.sprites->Get("White"), {1.0f, 1.0f, 1.0f, 0.16f})->raycastTarget = false;
    // The fill covers the whole bar and has the Filled type, so a share of the volume is shown by
    // how much of the image is drawn, not by resizing the object.
    SceneObject* fillObject = IB::Stretch("Fill", bar);
    engine::UIImage* fill = IB::AddImage(fillObject, content.sprites->Get("White"), IB::AccentTextColor);
    fill->raycastTarget = false;
    fill->type = engine::ImageType::Filled;
    // The knob is a child of the track, not of the bar, and is anchored to the track's left end,
    // the zero of the slider. The slider gets its RectTransform below so that it can move it.
    SceneObject* knob = IB::Place("Knob", track, {0.0f, 0.5f}, {76.0f, 76.0f}, {});
    IB::AddImage(knob, content.sprites->Get("Button/Round"))->raycastTarget = false;
    auto* slider = track->AddComponent<engine::Slider>();
    slider->fill = fill;
    slider->knob = knob->GetComponent<engine::RectTransform>();
    return slider;
}

// A volume's row: its caption, its value ("100 %") at the row's right end, its slider under them.
struct VolumeRowParts {
    engine::Text* value;
    engine::Slider* slider;
};
VolumeRowParts VolumeRow(const SceneContent& content, SceneObject* panel, const std::string& name,
                         const std::string& caption, const std::string& sliderName, float y) {
    RowLabel(panel, name + "Label", y, caption);
    // The 180-unit label is centred 90 units in from the row's right end, so it spans 127.2 to
    // 307.2 and stays clear of the caption, which ends at 61.44. "100 %" is only the starting
    // text; the caller hands the label to the pop-up for updating.
    engine::Text* value = IB::Label(name + "Value", panel, {180.0f, 70.0f}, {RowWidth / 2.0f - 90.0f, y},
                                    "100 %", 44, IB::AccentTextColor);
    // At 90 units lower, the 96-unit track just clears the 70-unit caption: for y = 400 the
    // caption's bottom is at 365 and the track's top at 358. A taller track or a smaller step
    // would make them overlap.
    return {value, VolumeSlider(content, panel, sliderName, y - 90.0f)};
}

// Builds the label and its button, and leaves the click listener and the lookup of the caption to
// the caller. The button's right edge meets the row's: its centre is at (614.4 - 210) / 2 = 202.2,
// and 202.2 + 105 = 307.2.
AnimatedButton* SwitchRow(const SceneContent& content, SceneObject* panel, const std::string& name,
                          const std::string& label, float y) {
    RowLabel(panel, name + "Label", y, label);
    constexpr Vector2 Size{210.0f, 100.0f};
    return IB::TextButton(content, name, panel, Size, {(RowWidth - Size.x) / 2.0f, y}, "Secondary", "On");
}

// [SECTION] the how-to-play panels and their animations
constexpr Vector2 HowToPlaySize{900.0f, 1480.0f};
// The little board of each panel: six squares by four, Cell canvas units each.
constexpr float Cell = 96.0f;
// The full rows on the pages are laid out by hand for six columns, for example 2 + 1 + 1 + 2
// squares. Another count here would leave those rows short or spilling over, so the pages' blocks
// must change with it.
constexpr int DemoColumns = 6;
constexpr int DemoRows = 4;
constexpr Vector2 DemoSize{Cell * DemoColumns, Cell* DemoRows};
// Seconds of one round of a panel's animation, which then starts again.
constexpr float SlideLoopSeconds = 3.6f;
// A round has to outlast the last key of its clip. The chain's last key is at 3.9 s, so the
// restored board rests for 0.3 s before the next round.
constexpr float ChainLoopSeconds = 4.2f;
constexpr float RainbowLoopSeconds = 4.0f;

// A group of blocks that moves and fades as one: as large as the little board, over it.
SceneObject* Group(SceneObject* demo, const std::string& name) {
    // Having the board's own size and centre, the group lets its blocks use the same columns and
    // rows as blocks placed directly on the board. Its resting position is 0, so curves that move
    // a group use distances such as -Cell, while curves that move a single block use At().
    SceneObject* group = IB::Place(name, demo, {0.5f, 0.5f}, DemoSize, {});
    group->AddComponent<engine::CanvasGroup>();
    return group;
}

// A block of the game's own art, its lowest left square at (column, row) of the little board.
SceneObject* DemoBlock(const SceneContent& content, SceneObject* parent, const std::string& name,
                       int32_t color, BlockType shape, int column, int row) {
    // Width and height are in squares: one by one for One_Square, two by two for Four_Square, and
    // two by one for the horizontal pair.
    const float width = shape == BlockType::One_Square ? 1.0f : 2.0f;
    const float height = shape == BlockType::Four_Square ? 2.0f : 1.0f;
    // For a one-square block this offset equals At(column), At(row), which is what the position
    // curves rely on: the block at (0, 2) gets 48, 240, the same as At(0), At(2). It then does not
    // jump when its curve takes over.
    SceneObject* block = IB::Place(name, parent, {0.0f, 0.0f}, {width * Cell, height * Cell},
                                   {(static_cast<float>(column) + width / 2.0f) * Cell,
                                    (static_cast<float>(row) + height / 2.0f) * Cell});
    block->AddComponent<engine::CanvasGroup>();
    IB::AddImage(block, content.sprites->Block(color, shape))->raycastTarget = false;
    return block;
}

// Where a one-square block's middle is for a column or row of the little board.
constexpr float At(int square) { return (static_cast<float>(square) + 0.5f) * Cell; }

// The little board with its faint squares, the looping animation, and the caption below.
SceneObject* Page(const SceneContent& content, SceneObject* panel, const std::string& name,
                  const std::string& caption, std::shared_ptr<engine::AnimationClip> clip) {
    SceneObject* page = IB::Stretch(name, panel);
    // The board must stay the page's first child: each page builder fetches it with
    // GetChildren().front() to add its blocks. Creating the caption before it would put the blocks
    // under the caption.
    SceneObject* demo = IB::Place("Demo", page, {0.5f, 0.5f}, DemoSize, {0.0f, 190.0f});
    for (int row = 0; row < DemoRows; ++row) {
        for (int column = 0; column < DemoColumns; ++column) {
            SceneObject* square =
                IB::Place("Square", demo, {0.0f, 0.0f}, {Cell - 6.0f, Cell - 6.0f}, {At(column), At(row)});
            // Alternates two faint shades like a chessboard, so that neighbouring squares can be
            // told apart.
            const float shade = (row + column) % 2 == 0 ? 0.07f : 0.04f;
            IB::AddImage(square, content.sprites->Get("White"), {1.0f, 1.0f, 1.0f, shade})->raycastTarget =
                false;
        }
    }
    // A controller with a single state, so there are no transitions to manage. The blocks are
    // added only after this function returns; the clip refers to them by name, so the names given
    // to DemoBlock, Group and Place must match those in the curves exactly.
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Play", std::move(clip));
    demo->AddComponent<engine::Animator>(controller);
    SceneObject* text = IB::Place("Caption", page, {0.5f, 0.5f}, {RowWidth, 300.0f}, {0.0f, -200.0f});
    IB::AddLabel(text, caption, 46);
    return page;
}

// Slide a block: a square slides along its row over the gap, and falls into it.
SceneObject* SlidePage(const SceneContent& content, SceneObject* panel) {
    auto clip = std::make_shared<engine::AnimationClip>("Slide", true);
    // The block is enlarged to 1.12 before it starts to move at 0.6 s and keeps that size until
    // the slide ends at 1.4 s, as if held. It shrinks back by 1.5 s, exactly when the fall begins,
    // so sliding and falling never overlap.
    clip->Add(AnimatedProperty::PositionX, {{0.6f, At(0)}, {1.4f, At(3)}}, "Mover")
        .Add(AnimatedProperty::PositionY, {{1.5f, At(2)}, {1.75f, At(0)}}, "Mover")
        .Add(AnimatedProperty::Alpha, {{2.8f, 1.0f}, {3.1f, 0.0f}, {3.15f, 0.0f}, {3.5f, 1.0f}}, "Mover")
        .Add(AnimatedProperty::Scale, {{0.3f, 1.0f}, {0.45f, 1.12f}, {1.4f, 1.12f}, {1.5f, 1.0f}}, "Mover")
        .SetLength(SlideLoopSeconds);
    SceneObject* page = Page(content, panel, "SlidePage",
                             "Drag a block sideways along its row.\nLet go, and everything falls.", clip);
    SceneObject* demo = page->GetChildren().front();
    // The bottom row covers columns 0 and 1, 2, and 4 and 5, which leaves column 3 open. That is
    // the column the mover slides to, At(3) = 336, before it drops from row 2 to row 0.
    DemoBlock(content, demo, "A", 0, BlockType::Two_Square_Horizontal, 0, 0);
    DemoBlock(content, demo, "B", 1, BlockType::One_Square, 2, 0);
    DemoBlock(content, demo, "C", 2, BlockType::Two_Square_Horizontal, 4, 0);
    DemoBlock(content, demo, "Mover", 3, BlockType::One_Square, 0, 2);
    return page;
}

// Full rows clear and chain: the full row goes, the rest falls, the new full row goes too.
SceneObject* ChainPage(const SceneContent& content, SceneObject* panel) {
    auto clip = std::make_shared<engine::AnimationClip>("Chain", true);
    // The order tells the story: Row0 is gone at 0.9 s, Row1 and the faller start down at 1.0 s,
    // and both have landed by 1.35 s, before they fade together from 1.7 s. Their positions jump
    // back between 3.4 and 3.45 s, while their alpha is still 0, so the reset is not seen. Moving
    // either set of keys alone would show it.
    clip->Add(AnimatedProperty::Alpha, {{0.5f, 1.0f}, {0.9f, 0.0f}, {3.5f, 0.0f}, {3.9f, 1.0f}}, "Row0")
        .Add(AnimatedProperty::PositionY, {{1.0f, 0.0f}, {1.25f, -Cell}, {3.4f, -Cell}, {3.45f, 0.0f}},
             "Row1")
        .Add(AnimatedProperty::Alpha, {{1.7f, 1.0f}, {2.1f, 0.0f}, {3.45f, 0.0f}, {3.9f, 1.0f}}, "Row1")
        .Add(AnimatedProperty::PositionY, {{1.0f, At(3)}, {1.35f, At(0)}, {3.4f, At(0)}, {3.45f, At(3)}},
             "Faller")
        .Add(AnimatedProperty::Alpha, {{1.7f, 1.0f}, {2.1f, 0.0f}, {3.45f, 0.0f}, {3.9f, 1.0f}}, "Faller")
        .Add(AnimatedProperty::Alpha, {{1.6f, 0.0f}, {1.8f, 1.0f}, {2.9f, 1.0f}, {3.2f, 0.0f}}, "Chain")
        .Add(AnimatedProperty::Scale, {{1.6f, 0.6f}, {1.8f, 1.1f}, {1.95f, 1.0f}}, "Chain")
        .SetLength(ChainLoopSeconds);
    SceneObject* page =
        Page(content, panel, "ChainPage",
             "A full row clears. When what falls\nfills another, it clears too: a chain.", clip);
    SceneObject* demo = page->GetChildren().front();
    SceneObject* row0 = Group(demo, "Row0");
    DemoBlock(content, row0, "A", 0, BlockType::Two_Square_Horizontal, 0, 0);
    DemoBlock(content, row0, "B", 1, BlockType::One_Square, 2, 0);
    DemoBlock(content, row0, "C", 2, BlockType::One_Square, 3, 0);
    DemoBlock(content, row0, "D", 3, BlockType::Two_Square_Horizontal, 4, 0);
    // This row has a gap at column 3, so it is not full until the faller arrives. The group drops
    // one square, from 0 to -96.
    SceneObject* row1 = Group(demo, "Row1");
    DemoBlock(content, row1, "E", 4, BlockType::Two_Square_Horizontal, 0, 1);
    DemoBlock(content, row1, "F", 0, BlockType::One_Square, 2, 1);
    DemoBlock(content, row1, "G", 1, BlockType::Two_Square_Horizontal, 4, 1);
    // Kept out of the Row1 group because it falls three squares, from At(3) = 336 to At(0) = 48,
    // while the group falls one.
    SceneObject* faller = DemoBlock(content, demo, "Faller", 2, BlockType::One_Square, 3, 3);
    (void)faller;
    SceneObject* chain = IB::Place("Chain", demo, {0.5f, 0.5f}, {300.0f, 110.0f}, {0.0f, Cell * 1.2f});
    // Starts hidden, in line with the curve's first key, which holds alpha 0 until 1.6 s. The
    // label is also invisible again from 3.2 s, so its scale can return to 0.6 at the loop
    // unnoticed.
    chain->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    IB::AddLabel(chain, "Chain x2", 72, IB::AccentTextColor);
    return page;
}

// Rainbows take neighbours: the rainbow's full row clears, and the block touching it goes too.
SceneObject* RainbowPage(const SceneContent& content, SceneObject* panel) {
    auto clip = std::make_shared<engine::AnimationClip>("Rainbow", true);
    // The rainbow and its neighbour pulse at the same moments, with peaks at 0.55 and 1.05 s, to
    // link them before both fade with the row from 1.4 s. The other block falls only from 1.9 s,
    // once the row is gone, and goes back up between 3.2 and 3.25 s while it is invisible.
    clip->Add(AnimatedProperty::Scale,
              {{0.3f, 1.0f}, {0.55f, 1.15f}, {0.8f, 1.0f}, {1.05f, 1.15f}, {1.3f, 1.0f}}, "Rainbow")
        .Add(AnimatedProperty::Scale,
             {{0.3f, 1.0f}, {0.55f, 1.1f}, {0.8f, 1.0f}, {1.05f, 1.1f}, {1.3f, 1.0f}}, "Neighbour")
        .Add(AnimatedProperty::Alpha, {{1.4f, 1.0f}, {1.8f, 0.0f}, {3.3f, 0.0f}, {3.7f, 1.0f}}, "Row0")
        .Add(AnimatedProperty::Alpha, {{1.4f, 1.0f}, {1.8f, 0.0f}, {3.3f, 0.0f}, {3.7f, 1.0f}}, "Neighbour")
        .Add(AnimatedProperty::PositionY, {{1.9f, At(1)}, {2.15f, At(0)}, {3.2f, At(0)}, {3.25f, At(1)}},
             "Other")
        .Add(AnimatedProperty::Alpha, {{2.9f, 1.0f}, {3.2f, 0.0f}, {3.3f, 0.0f}, {3.7f, 1.0f}}, "Other")
        .SetLength(RainbowLoopSeconds);
    SceneObject* page = Page(content, panel, "RainbowPage",
                             "A rainbow block in a full row also\ntakes every block touching it.", clip);
    SceneObject* demo = page->GetChildren().front();
    SceneObject* row0 = Group(demo, "Row0");
    DemoBlock(content, row0, "A", 0, BlockType::Two_Square_Horizontal, 0, 0);
    DemoBlock(content, row0, "Rainbow", 5, BlockType::One_Square, 2, 0);
    DemoBlock(content, row0, "B", 1, BlockType::One_Square, 3, 0);
    DemoBlock(content, row0, "C", 2, BlockType::Two_Square_Horizontal, 4, 0);
    // The neighbour sits right above the rainbow, in column 2, so it is taken with the row. The
    // other block, over columns 4 and 5, does not touch the rainbow; it stays and drops into row
    // 0.
    DemoBlock(content, demo, "Neighbour", 3, BlockType::One_Square, 2, 1);
    DemoBlock(content, demo, "Other", 4, BlockType::Two_Square_Horizontal, 4, 1);
    return page;
}

} // namespace

// PopUpPanel creates the component and sets the pointer through its reference parameter, so it has
// to run before anything is bound. The rows are then placed from top to bottom by their distance
// from the panel's centre, the switches 130 units apart for a height of 100.
SettingsPopUp* PlayerPopUps::SettingsPanel(const SceneContent& content, SceneObject* canvas) {
    SettingsPopUp* settings = nullptr;
    SceneObject* panel = IB::PopUpPanel(content, "SettingsPopUp", canvas, SettingsSize, settings);
    IB::Title(panel, "Settings");

    const VolumeRowParts musicRow =
        VolumeRow(content, panel, "Music", "Music volume", SettingsPopUp::MusicSliderName, 400.0f);
    settings->_musicValueText = musicRow.value;
    engine::Slider* music = musicRow.slider;
    // The two callbacks split a drag: each change of value goes to ChangeMusicVolume, and the
    // value on letting go goes to StoreMusicVolume. They capture the bare pointer, and the slider
    // lives in the pop-up's own tree.
    music->onValueChanged = [settings](float share) { settings->ChangeMusicVolume(share); };
    music->onReleased = [settings](float share) { settings->StoreMusicVolume(share); };
    settings->_musicSlider = music;

    const VolumeRowParts effectsRow =
        VolumeRow(content, panel, "Effects", "Effects volume", SettingsPopUp::EffectsSliderName, 190.0f);
    settings->_effectsValueText = effectsRow.value;
    engine::Slider* effects = effectsRow.slider;
    effects->onValueChanged = [settings](float share) { settings->ChangeEffectsVolume(share); };
    effects->onReleased = [settings](float share) { settings->StoreEffectsVolume(share); };
    settings->_effectsSlider = effects;

    AnimatedButton* motion =
        SwitchRow(content, panel, SettingsPopUp::ReducedMotionButtonName, "Reduced motion", -40.0f);
    motion->onClick().AddListener(*settings, [settings] { settings->ToggleReducedMotion(); });
    // "On" is just the text the button is built with. The pop-up keeps the label itself, so it can
    // write the setting's actual state there.
    settings->_reducedMotionText = CaptionOf(motion);
    AnimatedButton* ads = SwitchRow(content, panel, SettingsPopUp::HouseAdsButtonName, "House ads", -170.0f);
    ads->onClick().AddListener(*settings, [settings] { settings->ToggleHouseAds(); });
    settings->_houseAdsText = CaptionOf(ads);
    AnimatedButton* help =
        SwitchRow(content, panel, SettingsPopUp::HowToPlayButtonName, "Show how to play", -300.0f);
    help->onClick().AddListener(*settings, [settings] { settings->ToggleHowToPlay(); });
    settings->_howToPlayText = CaptionOf(help);

    AnimatedButton* done = IB::TextButton(content, SettingsPopUp::DoneButtonName, panel, {420.0f, 130.0f},
                                          {0.0f, -460.0f}, "Primary", "Done");
    done->onClick().AddListener(*settings, [settings] { settings->Close(); });
    return settings;
}

// All three pages are stretched over the same panel, so they are built inactive and handed to the
// pop-up, which chooses the one to show.
HowToPlayPopUp* PlayerPopUps::HowToPlayPanel(const SceneContent& content, SceneObject* canvas) {
    HowToPlayPopUp* help = nullptr;
    SceneObject* panel = IB::PopUpPanel(content, "HowToPlayPopUp", canvas, HowToPlaySize, help);
    IB::Title(panel, "How to play");
    // A braced list is evaluated from left to right, so the pages are both created and stored in
    // the order slide, chain, rainbow. That order is the reading order, and "1 / 3" below assumes
    // three of them.
    for (SceneObject* page :
         {SlidePage(content, panel), ChainPage(content, panel), RainbowPage(content, panel)}) {
        page->SetActive(false);
        help->_pages.emplace_back(page);
    }
    help->_pageText =
        IB::Label("PageCount", panel, {300.0f, 60.0f}, {0.0f, -340.0f}, "1 / 3", 40, IB::DimTextColor);
    constexpr Vector2 ButtonSize{300.0f, 130.0f};
    constexpr float ButtonY = -460.0f;
    AnimatedButton* back = IB::TextButton(content, HowToPlayPopUp::BackButtonName, panel, ButtonSize,
                                          {-170.0f, ButtonY}, "Secondary", "Back");
    back->onClick().AddListener(*help, [help] { help->Back(); });
    AnimatedButton* next = IB::TextButton(content, HowToPlayPopUp::NextButtonName, panel, ButtonSize,
                                          {170.0f, ButtonY}, "Primary", "Next");
    next->onClick().AddListener(*help, [help] { help->Next(); });
    // Done takes exactly the place of Next, so the two should not be active together. The pop-up
    // receives the buttons' scene objects below, not the button components, so that it can switch
    // whole buttons on and off.
    AnimatedButton* done = IB::TextButton(content, HowToPlayPopUp::DoneButtonName, panel, ButtonSize,
                                          {170.0f, ButtonY}, "Primary", "Done");
    done->onClick().AddListener(*help, [help] { help->Done(); });
    help->_backButton = back->GetSceneObject();
    help->_nextButton = next->GetSceneObject();
    help->_doneButton = done->GetSceneObject();
    return help;
}

} // namespace content

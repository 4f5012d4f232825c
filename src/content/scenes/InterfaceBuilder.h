// The interface pieces the scene data is made of: laid-out images, labels, buttons with their
// press animation, switches, pop-up panels with their opening and closing animation, and the
// leaderboard pop-up shared by both scenes.
#pragma once

#include "content/scenes/SceneContent.h"

#include "engine/base/Vector.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/render/UIImage.h"

#include <string>

class AnimatedButton;
class RankPopUp;
class SpriteSwapper;
class StatsPopUp;

namespace content {

// Canvas units are those of the 1080 x 1920 reference screen; the canvas keeps them in
// proportion with the world (see ScreenFit), so a 9:16 screen is exactly 1080 x 1920 of them.
class InterfaceBuilder {
public:
    InterfaceBuilder() = delete;

    // Colours of the interface text.
    static constexpr engine::Color TextColor{0.95f, 0.97f, 1.0f, 1.0f};
    static constexpr engine::Color DimTextColor{0.70f, 0.76f, 0.90f, 1.0f};
    static constexpr engine::Color AccentTextColor{1.0f, 0.84f, 0.36f, 1.0f};
    // Seconds of a button's press: down to PressedScale and back.
    static constexpr float PressSeconds = 0.2f;
    static constexpr float PressedScale = 0.88f;
    // Seconds of a pop-up growing in; of its shrinking and fading out (within the pop-up's
    // hide delay of 0.5 s).
    static constexpr float PopUpOpenSeconds = 0.25f;
    static constexpr float PopUpCloseSeconds = 0.25f;
    // The panel's art is stretched over the whole panel, so its parts scale with the panel's
    // size, each way: the glowing border ends PanelBorder of the size in from each edge, and
    // the rounded corners bend from PanelCorner of it in.
    static constexpr float PanelBorder = 0.092f;
    static constexpr float PanelCorner = 0.19f;
    // The room left between the border and what the panel holds, in canvas units: as much above
    // the title as beside the buttons and under the last of them.
    static constexpr float PanelMargin = 60.0f;
    // The title's line, in canvas units: its height, and how far the tops of its capitals are
    // above its middle.
    static constexpr float TitleHeight = 110.0f;
    static constexpr float TitleCapital = 30.0f;
    // The middle of the title of a panel of this height, down from the panel's top edge.
    static constexpr float TitleDepth(float panelHeight) {
        return PanelBorder * panelHeight + PanelMargin + TitleCapital;
    }
    // The opaque backing of a pop-up's panel: two crossed rectangles within the panel's body
    // (inset by PanelBackingInset of the size on the long sides, to the corners' bend on the
    // others), so the rounded corners stay clear; and its colour.
    static constexpr float PanelBackingInset = 0.06f;
    static constexpr engine::Color PanelBacking{0.075f, 0.09f, 0.2f, 1.0f};

    // A rectangle under parent: anchored (and pivoted) at anchor, size in canvas units, placed
    // at offset from the anchor.
    static engine::SceneObject* Place(const std::string& name, engine::SceneObject* parent,
                                      engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset);
    // A rectangle covering its parent.
    static engine::SceneObject* Stretch(const std::string& name, engine::SceneObject* parent);

    static engine::UIImage* AddImage(engine::SceneObject* object, const engine::SpritePtr& sprite,
                                     engine::Color tint = {1.0f, 1.0f, 1.0f, 1.0f});
    // A label that never takes a tap and shrinks to its rectangle rather than spill out of it.
    static engine::Text* AddLabel(engine::SceneObject* object, const std::string& text, int fontSize,
                                  engine::Color color = TextColor,
                                  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    static engine::Text* Label(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                               engine::Vector2 offset, const std::string& text, int fontSize,
                               engine::Color color = TextColor);

    // A pill button with a caption and, when given, an icon to its left.
    static AnimatedButton* TextButton(const SceneContent& content, const std::string& name,
                                      engine::SceneObject* parent, engine::Vector2 size,
                                      engine::Vector2 offset, const std::string& style,
                                      const std::string& caption, const std::string& icon = {});
    // A round button with an icon.
    static AnimatedButton* IconButton(const SceneContent& content, const std::string& name,
                                      engine::SceneObject* parent, float size, engine::Vector2 offset,
                                      const std::string& icon);
    // A round button with nothing on it yet: the caller draws its picture as children.
    static AnimatedButton* RoundButton(const SceneContent& content, const std::string& name,
                                       engine::SceneObject* parent, float size, engine::Vector2 offset);
    // A round button with an icon drawn apart from the sprite library (see LooseIcon).
    static AnimatedButton* IconButton(const SceneContent& content, const std::string& name,
                                      engine::SceneObject* parent, float size, engine::Vector2 offset,
                                      const engine::SpritePtr& icon);
    // The settings' gear ("Settings") or the help's question mark ("Help"): drawn as the library's
    // icons are, but each a texture of its own, so the library's atlas (and every picture drawn
    // from it) stays as it is.
    [[nodiscard]] static engine::SpritePtr LooseIcon(const std::string& icon);
    // A music ("Music") or sound ("Sound") switch: its SpriteSwapper swaps on every accepted tap.
    static AnimatedButton* SwitchButton(const SceneContent& content, const std::string& name,
                                        engine::SceneObject* parent, float size, engine::Vector2 offset,
                                        const std::string& kind);

    // A closed pop-up on the canvas: a full-screen root with the PopUp component T, its
    // animation and interface group, and a panel of the given size in the middle, returned.
    template <class T>
    static engine::SceneObject* PopUpPanel(const SceneContent& content, const std::string& name,
                                           engine::SceneObject* canvas, engine::Vector2 size, T*& popUp) {
        engine::SceneObject* root = PopUpRoot(name, canvas);
        popUp = root->AddComponent<T>();
        return PopUpPlate(content, root, size);
    }
    // The pop-up's title on its panel.
    static engine::Text* Title(engine::SceneObject* panel, const std::string& text);

    // The leaderboard pop-up (closed): the own row, ten rows with medals, the name field with
    // Rename, the loading panel and the close button.
    static RankPopUp* RankPopUpPanel(const SceneContent& content, engine::SceneObject* canvas);
    // The statistics pop-up (closed): the figures, the plot of the last scores, the empty notice
    // and the close button.
    static StatsPopUp* StatsPopUpPanel(const SceneContent& content, engine::SceneObject* canvas);

private:
    static engine::SceneObject* PopUpRoot(const std::string& name, engine::SceneObject* canvas);
    static engine::SceneObject* PopUpPlate(const SceneContent& content, engine::SceneObject* root,
                                           engine::Vector2 size);
    static AnimatedButton* MakeButton(engine::SceneObject* object);
};

} // namespace content

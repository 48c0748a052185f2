// FixtureScreen.h — hand-built screens for the drawing tests and benchmarks (no layout file needed).
#pragma once

#include "game/core/Ui.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace fixture {

// A child placed by its top-left corner and size, in its parent's reference pixels.
inline ui::Node& Add(ui::Node& parent, std::string name, ui::Rect r)
{
    auto node = std::make_unique<ui::Node>(std::move(name));
    // Both anchors sit on the parent's origin, so the offsets are plain distances from its
    // top-left corner and the child keeps its size whatever the parent's.
    node->rect.anchorMin = node->rect.anchorMax = { 0, 0 };
    node->rect.offsetMin = { r.x, r.y };
    // The far corner, not the size: { 0, 30, 720, 90 } gives offsetMin { 0, 30 } and offsetMax {
    // 720, 120 }.
    node->rect.offsetMax = { r.x + r.w, r.y + r.h };
    // The parent takes ownership; the reference handed back is good only while that tree lives.
    return *parent.AddChild(std::move(node));
}

// A child that fills its parent.
inline ui::Node& Fill(ui::Node& parent, std::string name)
{
    auto node = std::make_unique<ui::Node>(std::move(name));
    node->rect.anchorMin = { 0, 0 };
    node->rect.anchorMax = { 1, 1 };
    // With the anchors on opposite corners, zero offsets mean no margin, so the child follows the
    // parent's size.
    node->rect.offsetMin = node->rect.offsetMax = { 0, 0 };
    return *parent.AddChild(std::move(node));
}

// Replaces any image the node already had, so set picture or ellipse on the returned reference
// after this call; a second Paint would lose them.
inline ui::Image& Paint(ui::Node& n, ui::Color c, float radius = 0)
{
    n.image.emplace();
    n.image->color = c;
    n.image->cornerRadius = radius;
    return *n.image;
}

// Gives the node a new label, dropping an earlier one. Style and wrap are not parameters: callers
// set them on the returned reference.
inline ui::Label& Write(ui::Node& n, std::string text, float size, ui::Color c = { 0.1f, 0.1f, 0.15f, 1 },
    ui::Align align = ui::Align::Centre)
{
    n.label.emplace();
    n.label->text = std::move(text);
    n.label->size = size;
    n.label->color = c;
    n.label->align = align;
    return *n.label;
}

// Where the fixture puts the parts the tests look at, in reference pixels.
namespace at {
    inline constexpr ui::Rect Panel { 60, 420, 280, 110 }; // Rounded, radius 28, blue.
    inline constexpr ui::Rect Disabled { 380, 420, 280, 110 }; // A rounded button that is not interactable.
    inline constexpr ui::Rect ToggleOn { 60, 580, 90, 90 }; // Shows its check mark.
    inline constexpr ui::Rect ToggleOff { 180, 580, 90, 90 }; // Hides it.
    inline constexpr ui::Rect Scroll { 60, 900, 600, 300 }; // Rows scrolled by 130.
}

inline const ui::Color Background = ui::Color::FromBytes(244, 240, 230);
inline const ui::Color Blue = ui::Color::FromBytes(40, 90, 200);
inline const ui::Color Green = ui::Color::FromBytes(40, 170, 90);
inline const ui::Color Row = ui::Color::FromBytes(255, 255, 255);

// Labels (regular, bold markup, wrapped, aligned), SVG and PNG pictures, rounded rectangles and circles,
// buttons, toggles, a slider and a scrolled list. Pictures are the fixture icons (fixture_*).
inline std::unique_ptr<ui::Node> BuildFixtureScreen()
{
    // The caller owns the tree and must run ui::LayoutTree on it before reading world rectangles.
    // The positions below assume a parent 720 wide, as the full-width title shows. Tests look
    // nodes up by name, so renaming one breaks them.
    auto root = std::make_unique<ui::Node>("Fixture");
    root->rect.anchorMin = { 0, 0 }; // Fills its parent when placed under one (an overlay root).
    root->rect.anchorMax = { 1, 1 };
    root->rect.offsetMin = root->rect.offsetMax = { 0, 0 };
    auto& bg = Fill(*root, "background");
    Paint(bg, Background);

    auto& title = Add(*root, "title", { 0, 30, 720, 90 });
    Write(title, "Letterloom", 72, Blue).style = ui::FontStyle::Bold;
    auto& hint = Add(*root, "hint", { 0, 120, 720, 60 });
    // The symbols are UTF-8 bytes in hex escapes. Such an escape swallows any hex digits that
    // follow it, so keep a space or the closing quote after each symbol.
    Write(hint, "Find <b>3</b> words in <b>TEA</b> \xE2\x97\x80 \xE2\x96\xB6 \xE2\x80\xA2", 36);
    auto& wrapped = Add(*root, "meaning", { 60, 190, 600, 150 });
    Paint(wrapped, ui::Color::FromBytes(255, 255, 255), 16);
    // The bold run starts in one literal and ends in the next; the compiler joins them, so the
    // markup is still one pair of tags.
    Write(wrapped,
        "A hot drink made by pouring boiling water on the dried leaves of the tea plant, <b>often with "
        "milk</b>.",
        30, { 0.2f, 0.2f, 0.25f, 1 }, ui::Align::TopLeft);
    auto& corner = Add(*root, "bottomRight", { 60, 345, 600, 60 });
    Write(corner, "Level 12", 28, { 0.4f, 0.4f, 0.45f, 1 }, ui::Align::BottomRight).wrap = false;

    auto& play = Add(*root, "playButton", at::Panel);
    Paint(play, Blue, 28);
    // Left at its defaults, which must mean interactable: the digest test sets this to false and
    // expects a visible change.
    play.button.emplace();
    // The text goes on a child that fills the button, so the button node itself holds only the
    // image and the button.
    Write(Fill(play, "label"), "Play \xE2\x96\xB6", 44, { 1, 1, 1, 1 });
    auto& off = Add(*root, "hintButton", at::Disabled);
    Paint(off, Green, 28);
    off.button.emplace();
    off.button->interactable = false;
    Write(Fill(off, "label"), "Hint", 44, { 1, 1, 1, 1 });

    auto& ok = Add(*root, "right", { 380, 580, 90, 90 });
    // The box is square, 90 by 90, so the ellipse is a circle.
    Paint(ok, Green).ellipse = true;
    Write(Fill(ok, "mark"), "\xE2\x9C\x93", 56, { 1, 1, 1, 1 });
    auto& bad = Add(*root, "wrong", { 490, 580, 90, 90 });
    Paint(bad, ui::Color::FromBytes(210, 60, 50)).ellipse = true;
    Write(Fill(bad, "mark"), "\xE2\x9C\x97", 56, { 1, 1, 1, 1 });

    struct ToggleSpot {
        const char* name;
        ui::Rect r;
        bool on;
    };
    for (auto [name, r, on] :
        { ToggleSpot { "toggleOn", at::ToggleOn, true }, ToggleSpot { "toggleOff", at::ToggleOff, false } }) {
        auto& t = Add(*root, name, r);
        Paint(t, Blue, 18);
        t.toggle.emplace();
        t.toggle->isOn = on;
        // Refers to the child by name, before that child exists; it must stay equal to the name
        // given to Add below.
        t.toggle->graphic = "Checkmark";
        // Centred by hand: 15 + 60 + 15 makes the toggle's 90.
        auto& mark = Add(t, "Checkmark", { 15, 15, 60, 60 });
        Paint(mark, { 1, 1, 1, 1 }).picture = "fixture_check";
    }
    // These two name no graphic and have no child, so only the toggle itself can show its state.
    for (auto [name, r, on] : { ToggleSpot { "plainOn", { 600, 600, 50, 50 }, true },
             ToggleSpot { "plainOff", { 660, 600, 50, 50 }, false } }) {
        auto& t = Add(*root, name, r);
        Paint(t, Blue).ellipse = true;
        t.toggle.emplace();
        t.toggle->isOn = on;
    }

    auto& star = Add(*root, "star", { 60, 700, 120, 120 });
    Paint(star, ui::Color::FromBytes(240, 180, 20)).picture = "fixture_star";
    auto& swatch = Add(*root, "swatch", { 200, 700, 120, 120 });
    Paint(swatch, { 1, 1, 1, 1 }).picture = "fixture_swatch";
    auto& wide = Add(*root, "wide", { 340, 700, 120, 120 });
    Paint(wide, { 1, 1, 1, 1 }).picture = "fixture_wide";
    auto& missing = Add(*root, "missing", { 480, 700, 60, 60 });
    Paint(missing, { 1, 0, 0, 1 }).picture = "fixture_nowhere";
    auto& slider = Add(*root, "volume", { 60, 840, 600, 44 });
    slider.slider.emplace();
    // Any new default here must stay different from the 0.2 that the digest test moves it to.
    slider.slider->value = 0.6f;

    auto& list = Add(*root, "list", at::Scroll);
    Paint(list, ui::Color::FromBytes(220, 215, 205), 12);
    list.scrollView.emplace();
    // Chosen so that rows are cut at both edges. Row tops lie at 10, 100, 190 and so on, 90 apart;
    // less 130, row 2 spans -30 to 50 and row 5 spans 240 to 320 in a list 300 high.
    list.scrollView->offset = { 0, 130 };
    // The height of 300 is only a start, the same as the list's. Ten rows of 80, nine gaps of 10
    // and the top padding need 900, which is what fitContent is for.
    auto& content = Add(list, "content", { 0, 0, 600, 300 });
    content.layoutGroup.emplace();
    content.layoutGroup->direction = ui::LayoutGroup::Direction::Vertical;
    content.layoutGroup->spacing = 10;
    content.layoutGroup->padTop = 10;
    content.layoutGroup->fitContent = true;
    for (int i = 1; i <= 10; ++i) {
        // All rows share position 0, 0, because the layout group stacks them; the size is what
        // counts here.
        auto& row = Add(content, "row" + std::to_string(i), { 0, 0, 560, 80 });
        Paint(row, Row, 14);
        Write(row, "Row " + std::to_string(i), 34, { 0.2f, 0.2f, 0.25f, 1 }, ui::Align::Left);
    }
    return root;
}

} // namespace fixture

// SdlRenderer.cpp — the node walk: letterbox, clipping, images, shapes, pictures, labels and controls.
#include "backends/desktop/SdlRenderer.h"

#include "game/core/Ui.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
    constexpr ui::Color BarColour { 0.125f, 0.125f, 0.14f, 1 };
    constexpr ui::Color StageColour { 0, 0, 0, 1 };
    constexpr ui::Color Opaque { 1, 1, 1, 1 };
    constexpr ui::Color MarkColour { 0.25f, 0.25f, 0.3f, 1 };
    constexpr ui::Color TrackColour { 0.8f, 0.82f, 0.86f, 1 };
    constexpr ui::Color FillColour { 0.22f, 0.52f, 0.9f, 1 };
    constexpr ui::Color KnobEdgeColour { 0.55f, 0.57f, 0.62f, 1 };
    constexpr ui::Color KnobColour { 1, 1, 1, 1 };
    constexpr ui::Color SliderDisabledTint { 0.6f, 0.6f, 0.6f, 0.6f };

    Uint8 Byte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

    ui::Color Times(ui::Color a, ui::Color b) { return { a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a }; }

    LineAlign Horizontal(ui::Align a)
    {
        switch (a) {
        case ui::Align::TopLeft:
        case ui::Align::Left:
        case ui::Align::BottomLeft:
            return LineAlign::Left;
        case ui::Align::TopRight:
        case ui::Align::Right:
        case ui::Align::BottomRight:
            return LineAlign::Right;
        default:
            return LineAlign::Centre;
        }
    }

    int VerticalPart(ui::Align a) // 0 top, 1 middle, 2 bottom
    {
        switch (a) {
        case ui::Align::TopLeft:
        case ui::Align::Top:
        case ui::Align::TopRight:
            return 0;
        case ui::Align::BottomLeft:
        case ui::Align::Bottom:
        case ui::Align::BottomRight:
            return 2;
        default:
            return 1;
        }
    }
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, AssetLocator a)
    : renderer(r)
    , assets(std::move(a))
    , shapes(r)
    , pictures(r, assets)
    , texts(r, assets)
{
}

LabelText LabelTextFor(const ui::Node& node, float outputScale, int drawnWidth)
{
    const ui::Label& label = *node.label;
    LabelText t;
    t.pixelSize = int(std::lround(label.size * node.worldScale * outputScale));
    if (!label.wrap || drawnWidth <= 0)
        return t;
    // Lines break at the label's own size and width, as laid out: the same in every window and at every
    // point of a scale animation. The drawn width only matters for a label squeezed to nothing.
    float scale = node.worldScale > 0 ? node.worldScale : 1;
    t.fit = { int(std::lround(label.size)), std::max(1, int(std::lround(node.worldRect.w / scale))) };
    return t;
}

Letterbox SdlRenderer::OutputLetterbox() const
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return Letterbox::Fit(float(w), float(h));
}

SdlRenderer::PixelRect SdlRenderer::ToPixels(const ui::Rect& r) const
{
    ui::Vec2 a = box.ToOutput({ r.x, r.y });
    ui::Vec2 b = box.ToOutput({ r.x + r.w, r.y + r.h });
    // Rounding the edges (not the size) keeps neighbours seamless.
    return { int(std::lround(a.x)), int(std::lround(a.y)), int(std::lround(b.x)), int(std::lround(b.y)) };
}

int SdlRenderer::ToPixelsLength(float reference, const ui::Node& node) const
{
    return int(std::lround(reference * node.worldScale * box.scale));
}

void SdlRenderer::Draw(ui::Node* screen, ui::Node* overlay)
{
    box = OutputLetterbox();
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
    SDL_RenderSetClipRect(renderer, nullptr);
    clip = ToPixels({ 0, 0, 720, 1280 });
    // Full-screen passes cost real time in software: the bars only where there are some, the stage only
    // where the screen does not paint over all of it.
    if (clip.x0 > 0 || clip.y0 > 0 || clip.x1 < outputW || clip.y1 < outputH) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, Byte(BarColour.r), Byte(BarColour.g), Byte(BarColour.b), 255);
        SDL_RenderClear(renderer);
    }
    if (!screen || !PaintsWholeStage(*screen))
        FillRect(clip.x0, clip.y0, clip.W(), clip.H(), StageColour);
    SDL_Rect stage { clip.x0, clip.y0, clip.W(), clip.H() };
    SDL_RenderSetClipRect(renderer, &stage);
    hiddenGraphics.clear();
    if (screen) {
        DrawNode(*screen);
        DrawOnTop();
    }
    if (overlay) {
        DrawNode(*overlay);
        DrawOnTop();
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    // On an output taller than the screen (a phone's page, a tall window) the bar above carries on the
    // colours at the screen's top edge, dimmed with it under a panel, so the game seems to fill the
    // whole height. Bars at the sides stay neutral.
    // (The screen sits at the bottom of such an output, so there is no bar below it.)
    if (clip.y0 > 0)
        FillRect(0, 0, outputW, clip.y0, TopEdgeColour(screen, overlay));
}

ui::Color SdlRenderer::TopEdgeColour(const ui::Node* screen, const ui::Node* overlay) const
{
    // The plain colour fills that cross the whole width of the top edge, blended in drawing order;
    // where none does (a picture there), the neutral bar colour.
    ui::Color colour = StageColour;
    bool found = false;
    auto walk = [&](const ui::Node& n, auto&& self) -> void {
        if (!n.ActiveSelf())
            return;
        if (n.image && n.image->picture.empty() && !n.image->ellipse && n.image->cornerRadius <= 0) {
            PixelRect at = ToPixels(n.worldRect);
            bool crosses = at.x0 <= clip.x0 && at.x1 >= clip.x1 && at.y0 <= clip.y0 && at.y1 > clip.y0;
            float a = std::clamp(n.image->color.a * n.motionAlpha, 0.0f, 1.0f);
            if (crosses && a > 0) {
                found = true;
                colour.r += (n.image->color.r - colour.r) * a;
                colour.g += (n.image->color.g - colour.g) * a;
                colour.b += (n.image->color.b - colour.b) * a;
            }
        }
        if (!n.clipsChildren())
            for (const auto& child : n.Children())
                self(*child, self);
    };
    if (screen)
        walk(*screen, walk);
    if (overlay)
        walk(*overlay, walk);
    colour.a = 1;
    return found ? colour : BarColour;
}

bool SdlRenderer::PaintsWholeStage(const ui::Node& root) const
{
    auto opaqueBackdrop = [this](const ui::Node& n) {
        if (!n.ActiveSelf() || !n.image || n.button || n.toggle || !n.image->picture.empty()
            || n.image->ellipse || n.image->cornerRadius > 0 || Rgba::From(n.image->color).a < 255)
            return false;
        PixelRect at = ToPixels(n.worldRect);
        return at.x0 <= clip.x0 && at.y0 <= clip.y0 && at.x1 >= clip.x1 && at.y1 >= clip.y1;
    };
    if (!root.ActiveSelf())
        return false;
    if (opaqueBackdrop(root))
        return true;
    for (const auto& child : root.Children())
        if (child->ActiveSelf())
            return opaqueBackdrop(*child); // Only the first thing drawn counts.
    return false;
}

void SdlRenderer::DrawNode(ui::Node& node)
{
    if (!node.ActiveSelf())
        return;
    if (!hiddenGraphics.empty()
        && std::find(hiddenGraphics.begin(), hiddenGraphics.end(), &node) != hiddenGraphics.end())
        return;
    if (node.motionOnTop && !drawingOnTop)
        onTop.push_back(&node);
    else
        DrawShown(node);
}

void SdlRenderer::DrawOnTop()
{
    // Whatever clips the tree is left behind: a tile in flight is drawn over the whole stage.
    drawingOnTop = true;
    for (std::size_t i = 0; i < onTop.size(); ++i)
        DrawShown(*onTop[i]);
    onTop.clear();
    drawingOnTop = false;
}

void SdlRenderer::DrawShown(ui::Node& node)
{
    PixelRect at = ToPixels(node.worldRect);
    bool visible = !at.Empty() && at.x1 > clip.x0 && at.x0 < clip.x1 && at.y1 > clip.y0 && at.y0 < clip.y1;
    if (visible) {
        ui::Color tint = Opaque;
        if (node.button && (!node.button->interactable || !ui::GroupsInteractable(node)))
            tint = node.button->disabledTint;
        // The node's own look fades; its children keep theirs, so a card over a fading backdrop
        // never shows the board through it.
        tint.a *= std::clamp(node.motionAlpha, 0.0f, 1.0f);
        if (node.image)
            DrawImage(node, at, tint);
        else if (node.toggle && node.toggle->graphic.empty())
            DrawToggleMark(node, at);
        if (node.slider)
            DrawSlider(node, at);
        if (node.label)
            DrawLabel(node, at, tint);
    }
    if (node.ChildCount() == 0)
        return;

    std::size_t hiddenBefore = hiddenGraphics.size();
    if (node.toggle && !node.toggle->isOn && !node.toggle->graphic.empty())
        if (ui::Node* mark = node.Find(node.toggle->graphic))
            hiddenGraphics.push_back(mark);
    PixelRect outerClip = clip;
    bool clips = node.clipsChildren();
    if (clips) {
        clip = { std::max(clip.x0, at.x0), std::max(clip.y0, at.y0), std::min(clip.x1, at.x1),
            std::min(clip.y1, at.y1) };
        SDL_Rect r { clip.x0, clip.y0, std::max(0, clip.W()), std::max(0, clip.H()) };
        if (!clip.Empty())
            SDL_RenderSetClipRect(renderer, &r);
    }
    if (!clips || !clip.Empty())
        for (auto& child : node.Children())
            DrawNode(*child);
    if (clips) {
        clip = outerClip;
        SDL_Rect r { clip.x0, clip.y0, clip.W(), clip.H() };
        SDL_RenderSetClipRect(renderer, &r);
    }
    hiddenGraphics.resize(hiddenBefore);
}

void SdlRenderer::DrawImage(ui::Node& node, const PixelRect& at, ui::Color tint)
{
    const ui::Image& image = *node.image;
    ui::Color color = Times(image.color, tint);
    // A toggle without a mark child shows its state by its own look: filled when on, hollow when off.
    bool hollow = node.toggle && node.toggle->graphic.empty() && !node.toggle->isOn;
    if (!image.picture.empty()) {
        if (hollow)
            color.a *= 0.35f;
        if (color.a <= 0)
            return;
        const auto* picture
            = pictures.Get(image.picture, at.W(), at.H(), image.preserveAspect, Rgba::From(color));
        if (!picture)
            return;
        Copy(picture->texture.get(), at.x0 + (at.W() - picture->w) / 2, at.y0 + (at.H() - picture->h) / 2,
            picture->w, picture->h);
        return;
    }
    if (color.a <= 0)
        return;
    int stroke = hollow ? std::max(1, ToPixelsLength(4, node)) : 0;
    FillShape(at, image.cornerRadius > 0 ? std::max(1, ToPixelsLength(image.cornerRadius, node)) : 0,
        image.ellipse, stroke, color);
}

void SdlRenderer::DrawToggleMark(ui::Node& node, const PixelRect& at)
{
    int d = std::min(at.W(), at.H()) / 2;
    if (d <= 0)
        return;
    PixelRect mark { at.x0 + (at.W() - d) / 2, at.y0 + (at.H() - d) / 2, 0, 0 };
    mark.x1 = mark.x0 + d;
    mark.y1 = mark.y0 + d;
    FillShape(mark, 0, true, node.toggle->isOn ? 0 : std::max(1, d / 8), MarkColour);
}

void SdlRenderer::DrawSlider(ui::Node& node, const PixelRect& at)
{
    const ui::Slider& slider = *node.slider;
    ui::Color tint = slider.interactable ? Opaque : SliderDisabledTint;
    float range = slider.maxValue - slider.minValue;
    float fraction = range > 0 ? std::clamp((slider.value - slider.minValue) / range, 0.0f, 1.0f) : 0;
    int knob = std::min(at.W(), at.H());
    int trackHeight = std::max(2, int(std::lround(at.H() * 0.3)));
    int trackY = at.y0 + (at.H() - trackHeight) / 2;
    int left = at.x0 + knob / 2, right = at.x1 - knob / 2;
    int knobCentre = left + int(std::lround(fraction * float(right - left)));
    FillShape(
        { left, trackY, right, trackY + trackHeight }, trackHeight / 2, false, 0, Times(TrackColour, tint));
    if (knobCentre > left)
        FillShape({ left, trackY, knobCentre, trackY + trackHeight }, trackHeight / 2, false, 0,
            Times(FillColour, tint));
    if (knob <= 0)
        return;
    PixelRect k { knobCentre - knob / 2, at.y0 + (at.H() - knob) / 2, 0, 0 };
    k.x1 = k.x0 + knob;
    k.y1 = k.y0 + knob;
    FillShape(k, 0, true, 0, Times(KnobEdgeColour, tint));
    int edge = std::max(1, knob / 16);
    FillShape({ k.x0 + edge, k.y0 + edge, k.x1 - edge, k.y1 - edge }, 0, true, 0, Times(KnobColour, tint));
}

void SdlRenderer::DrawLabel(ui::Node& node, const PixelRect& at, ui::Color tint)
{
    const ui::Label& label = *node.label;
    ui::Color color = Times(label.color, tint);
    if (label.text.empty() || color.a <= 0)
        return;
    LabelText request = LabelTextFor(node, box.scale, at.W());
    if (request.pixelSize <= 0 || (label.wrap && at.W() <= 0))
        return;
    const auto* text = texts.Get(label.text, request.pixelSize, label.style == ui::FontStyle::Bold,
        request.fit, Horizontal(label.align), Rgba::From(color));
    if (!text)
        return;
    int x = at.x0, y = at.y0;
    switch (Horizontal(label.align)) {
    case LineAlign::Left:
        break;
    case LineAlign::Centre:
        x += (at.W() - text->w) / 2;
        break;
    case LineAlign::Right:
        x = at.x1 - text->w;
        break;
    }
    int vertical = VerticalPart(label.align);
    if (vertical == 1)
        y += (at.H() - text->h) / 2;
    else if (vertical == 2)
        y = at.y1 - text->h;
    Copy(text->texture.get(), x, y, text->w, text->h);
}

void SdlRenderer::FillShape(const PixelRect& at, int radius, bool ellipse, int stroke, ui::Color color)
{
    int w = at.W(), h = at.H();
    Rgba rgba = Rgba::From(color);
    if (w <= 0 || h <= 0 || rgba.a == 0)
        return;
    if (ellipse) {
        if (SDL_Texture* t = shapes.Ellipse(w, h, stroke, rgba))
            Copy(t, at.x0, at.y0, w, h);
        return;
    }
    int r = std::min({ radius, w / 2, h / 2 });
    if (r <= 0) {
        if (stroke <= 0) {
            FillRect(at.x0, at.y0, w, h, color);
            return;
        }
        int s = std::min({ stroke, w / 2, h / 2 });
        FillRect(at.x0, at.y0, w, s, color);
        FillRect(at.x0, at.y1 - s, w, s, color);
        FillRect(at.x0, at.y0 + s, s, h - 2 * s, color);
        FillRect(at.x1 - s, at.y0 + s, s, h - 2 * s, color);
        return;
    }
    // Four corner pieces from one cached quarter disc, and the straight parts as rectangles; nothing
    // overlaps, so translucent colours stay even.
    int s = stroke > 0 ? std::min(stroke, r) : 0;
    if (w * h <= ShapeCache::MaxWholeShapeArea) {
        if (SDL_Texture* whole = shapes.RoundedRect(w, h, r, s, rgba)) {
            Copy(whole, at.x0, at.y0, w, h);
            return;
        }
    }
    if (SDL_Texture* corner = shapes.Corner(r, s, rgba)) {
        Copy(corner, at.x0, at.y0, r, r);
        Copy(corner, at.x1 - r, at.y0, r, r, SDL_FLIP_HORIZONTAL);
        Copy(corner, at.x0, at.y1 - r, r, r, SDL_FLIP_VERTICAL);
        Copy(corner, at.x1 - r, at.y1 - r, r, r, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
    }
    if (s == 0) {
        FillRect(at.x0 + r, at.y0, w - 2 * r, r, color);
        FillRect(at.x0, at.y0 + r, w, h - 2 * r, color);
        FillRect(at.x0 + r, at.y1 - r, w - 2 * r, r, color);
        return;
    }
    FillRect(at.x0 + r, at.y0, w - 2 * r, s, color);
    FillRect(at.x0 + r, at.y1 - s, w - 2 * r, s, color);
    FillRect(at.x0, at.y0 + r, s, h - 2 * r, color);
    FillRect(at.x1 - s, at.y0 + r, s, h - 2 * r, color);
}

void SdlRenderer::FillRect(int x, int y, int w, int h, ui::Color color)
{
    Rgba rgba = Rgba::From(color);
    if (w <= 0 || h <= 0 || rgba.a == 0)
        return;
    if (rgba.Opaque()) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, rgba.r, rgba.g, rgba.b, 255);
        SDL_Rect r { x, y, w, h };
        SDL_RenderFillRect(renderer, &r);
        return;
    }
    int x0 = std::max(x, clip.x0), y0 = std::max(y, clip.y0);
    int x1 = std::min(x + w, clip.x1), y1 = std::min(y + h, clip.y1);
    if (x1 <= x0 || y1 <= y0 || BlendIntoTarget(x0, y0, x1, y1, rgba))
        return;
    // Otherwise tiles of a plain texture, cut at the clip: blending a texture is much cheaper in
    // software than a blended fill, and as cheap on a graphics card.
    SDL_Texture* tile = shapes.Tile(rgba);
    if (!tile)
        return;
    constexpr int side = ShapeCache::TileSize;
    for (int ty = y0; ty < y1; ty += side)
        for (int tx = x0; tx < x1; tx += side) {
            SDL_Rect src { 0, 0, std::min(side, x1 - tx), std::min(side, y1 - ty) };
            SDL_Rect dst { tx, ty, src.w, src.h };
            SDL_RenderCopy(renderer, tile, &src, &dst);
        }
}

bool SdlRenderer::BlendIntoTarget(int x0, int y0, int x1, int y1, Rgba c)
{
    SDL_Surface* t = softwareTarget;
    if (!t || t->format->format != SDL_PIXELFORMAT_RGB888)
        return false;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, t->w);
    y1 = std::min(y1, t->h);
    if (x1 <= x0 || y1 <= y0)
        return true;
    SDL_RenderFlush(renderer); // What was queued before lands first.
    if (SDL_MUSTLOCK(t) && SDL_LockSurface(t) != 0)
        return false;
    // Red and blue blend together in one word (each lane stays below 16 bits), green on its own; the
    // division by 255 is exact to rounding.
    const Uint32 a = c.a, keep = 255 - a;
    const Uint32 rb = ((Uint32(c.r) << 16) | c.b) * a + 0x800080u;
    const Uint32 g = Uint32(c.g) * a + 0x80u;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(t->pixels) + std::ptrdiff_t(y) * t->pitch);
        for (int x = x0; x < x1; ++x) {
            Uint32 d = row[x];
            Uint32 outRb = (d & 0xFF00FFu) * keep + rb;
            Uint32 outG = ((d >> 8) & 0xFFu) * keep + g;
            outRb = ((outRb + ((outRb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
            outG = (outG + (outG >> 8)) >> 8;
            row[x] = 0xFF000000u | outRb | (outG << 8);
        }
    }
    if (SDL_MUSTLOCK(t))
        SDL_UnlockSurface(t);
    return true;
}

void SdlRenderer::Copy(SDL_Texture* texture, int x, int y, int w, int h, int flip)
{
    if (!texture || w <= 0 || h <= 0)
        return;
    SDL_Rect dst { x, y, w, h };
    if (flip == 0)
        SDL_RenderCopy(renderer, texture, nullptr, &dst);
    else
        SDL_RenderCopyEx(renderer, texture, nullptr, &dst, 0, nullptr, SDL_RendererFlip(flip));
}

} // namespace desktop

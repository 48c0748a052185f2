// SdlRenderer.h — draws laid-out node trees (a screen and the overlays above it) with SDL.
#pragma once

#include "backends/desktop/AssetLocator.h"
#include "backends/desktop/Letterbox.h"
#include "backends/desktop/PictureCache.h"
#include "backends/desktop/ShapeCache.h"
#include "backends/desktop/TextCache.h"

#include <vector>

namespace ui {
class Node;
}

namespace desktop {

// What a label asks of the text cache when it is drawn at `outputScale` (the letterbox's scale) into
// `drawnWidth` output pixels: the glyphs' pixel size, and its lines broken at the label's own size and
// width in layout units, so that a text that fits its box at the reference size fits at every scale.
struct LabelText {
    int pixelSize = 0;
    LineFit fit;
};
LabelText LabelTextFor(const ui::Node& node, float outputScale, int drawnWidth);

// One per SDL_Renderer: the caches hold that renderer's textures, so the renderer must outlive this.
// The reference screen is scaled uniformly to the whole output and centred, with dark bars around it.
// Nodes are drawn in tree order, depth first; scroll and paged views clip their children.
class SdlRenderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer, AssetLocator assets = AssetLocator());
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the output and draws both trees (the screen may be null). The trees must be laid out
    // (ui::LayoutTree) for the reference size. Presenting is the caller's.
    void Draw(ui::Node* screen, ui::Node* overlay);

    // Where the reference screen sits on the current output.
    Letterbox OutputLetterbox() const;

    // For a software renderer: the surface it draws into (an XRGB8888 one), so translucent fills are
    // blended straight into it, several times faster than the renderer's own blended fill. Null (the
    // default) keeps every draw inside the renderer. The surface must be the renderer's target.
    void SetSoftwareTarget(SDL_Surface* target) { softwareTarget = target; }

    struct CacheSizes {
        std::size_t texts, pictures, shapes;
    };
    CacheSizes Cached() const
    {
        return { texts.CachedCount(), pictures.CachedCount(), shapes.CachedCount() };
    }

private:
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int W() const { return x1 - x0; }
        int H() const { return y1 - y0; }
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };

    PixelRect ToPixels(const ui::Rect& r) const;
    bool PaintsWholeStage(const ui::Node& root) const;
    ui::Color TopEdgeColour(const ui::Node* screen, const ui::Node* overlay) const;
    void DrawNode(ui::Node& node);
    void DrawShown(ui::Node& node); // DrawNode once the node is known to be drawn here.
    void DrawImage(ui::Node& node, const PixelRect& at, ui::Color tint);
    void DrawToggleMark(ui::Node& node, const PixelRect& at);
    void DrawSlider(ui::Node& node, const PixelRect& at);
    void DrawLabel(ui::Node& node, const PixelRect& at, ui::Color tint);
    void FillShape(const PixelRect& at, int radius, bool ellipse, int stroke, ui::Color color);
    void FillRect(int x, int y, int w, int h, ui::Color color);
    bool BlendIntoTarget(int x0, int y0, int x1, int y1, Rgba colour);
    void Copy(SDL_Texture* texture, int x, int y, int w, int h, int flip = 0);
    int ToPixelsLength(float reference, const ui::Node& node) const;

    SDL_Renderer* renderer;
    AssetLocator assets;
    ShapeCache shapes;
    PictureCache pictures;
    TextCache texts;
    Letterbox box;
    PixelRect clip; // What may be drawn on now: the stage, narrowed by clipping views.
    SDL_Surface* softwareTarget = nullptr;
    std::vector<const ui::Node*> hiddenGraphics; // Marks of toggles that are off, while inside them.
    // Nodes marked to be drawn on top, drawn once their tree is done.
    std::vector<ui::Node*> onTop;
    bool drawingOnTop = false;
    void DrawOnTop();
};

} // namespace desktop

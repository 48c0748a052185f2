// PageFit.h — the canvas on a web page: its CSS size, its backing pixels, and design points on the page.
#pragma once

#include "backends/desktop/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace web {

// The canvas fills the page's viewport (CSS pixels); its backing store has the device's pixels, so
// a high-density screen draws crisp. The reference screen is letterboxed inside it, as on desktop.
struct PageFit {
    int cssWidth = 1, cssHeight = 1; // The canvas in CSS pixels (SDL's window size).
    int pixelWidth = 1, pixelHeight = 1; // Its backing store.
    double pixelRatio = 1;

    // Browsers report fractional viewports (zoom) and odd ratios (1.75, 2.625): CSS sizes round down,
    // so the canvas never overflows the page and shows no scroll bars; the backing store rounds to the
    // nearest device pixel. A ratio that is not a positive number is taken as 1.
    static PageFit For(double viewportWidth, double viewportHeight, double devicePixelRatio)
    {
        PageFit fit;
        fit.pixelRatio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1;
        fit.cssWidth = std::max(1, int(std::isfinite(viewportWidth) ? std::floor(viewportWidth) : 1));
        fit.cssHeight = std::max(1, int(std::isfinite(viewportHeight) ? std::floor(viewportHeight) : 1));
        fit.pixelWidth = std::max(1, int(std::lround(fit.cssWidth * fit.pixelRatio)));
        fit.pixelHeight = std::max(1, int(std::lround(fit.cssHeight * fit.pixelRatio)));
        return fit;
    }

    // Where the reference screen sits, in CSS pixels of the canvas.
    desktop::Letterbox Box() const { return desktop::Letterbox::Fit(float(cssWidth), float(cssHeight)); }

    // A design point (the dump's coordinates) in CSS pixels of the page, the canvas's top-left corner
    // being at (left, top) on the page.
    ui::Vec2 ToPage(ui::Vec2 design, double left = 0, double top = 0) const
    {
        ui::Vec2 p = Box().ToOutput(design);
        return { float(p.x + left), float(p.y + top) };
    }
};

} // namespace web

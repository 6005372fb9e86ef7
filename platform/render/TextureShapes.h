#pragma once
// Textures drawn in code, so the game needs no image files for its overlays and icons:
// flat colours, the crosshair, the scope mask, gradients and simple icon shapes. Edges
// are smoothed by 4x supersampling. Sizes outside 1..Texture2D::kMaxSide give an empty
// texture (logged).
#include <memory>

#include "platform/core/Color.h"
#include "platform/render/Texture2D.h"

namespace quarry {

enum class IconShape { Circle, Ring, Square, TriangleUp, Play, Pause, Plus, Cross, ArrowLeft, ArrowRight };

struct TextureShapes {
    /// Every pixel `color`.
    static std::shared_ptr<Texture2D> Solid(int width, int height, Color color);
    /// A square of `size` pixels with a vertical and a horizontal bar of `thickness` pixels
    /// through the centre, leaving a clear gap of `gap` pixels around it; the rest is clear.
    static std::shared_ptr<Texture2D> Crosshair(int size, int thickness = 2, int gap = 6,
                                                Color color = Color::white());
    /// The scope overlay: opaque `color` outside a circle of `clearRadius` (fraction of
    /// half the size, 0..1), clear inside, with a dark ring of `ringWidth` pixels at the edge.
    static std::shared_ptr<Texture2D> ScopeMask(int size, float clearRadius = 0.95f, int ringWidth = 6,
                                                Color color = Color::black());
    /// `centre` at the middle blending to `edge` at half the size and beyond; the blend
    /// starts `solidCentre` (fraction of half the size) out from the middle.
    static std::shared_ptr<Texture2D> RadialGradient(int size, Color centre, Color edge, float solidCentre = 0.0f);
    /// A `shape` in `color` on a clear square of `size` pixels.
    static std::shared_ptr<Texture2D> Icon(IconShape shape, int size, Color color = Color::white());
};

}  // namespace quarry

/*
 * Stores a terrain's heights, splat maps, trees and detail grids, and hands out or overwrites
 * rectangular blocks of them. Height samples are kept as 0 to 1 and multiplied by size.y only when
 * read as world heights, so a new size rescales the ground without touching a sample. A change to
 * the samples, their resolution or the size ends in NotifyHeights, which tells the listeners which
 * block moved. Splat maps and detail grids are made lazily: a change of their resolution just
 * drops them, and the next access makes them at the new size.
 */
#include "platform/terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace quarry {
namespace {

float ClampSample(float v) { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }  // NaN fails both: 0

// Fits a block of `extent` samples at `base` into a side of `side`. Rounding a position
// at the far edge gives the index one past the last sample; a block that overhangs by
// exactly that one sample moves back onto the last one. Anything else must fit.
bool FitBlock(int& base, int extent, int side) {
    if (base < 0 || extent < 0 || extent > side) return false;
    // With a side of 33, a one-sample block at 33 gives 34 == 33 + 1 and moves to 32, while one at
    // 34 fails the test below. The extent is already known to be at most `side`, so the base here
    // is at least 1 and cannot drop below 0. The move is written to the caller's variable, so
    // later copies and notifications use the moved base.
    if (extent > 0 && base + extent == side + 1) --base;
    return base + extent <= side;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

// The map holds samples from the start, and both methods that change its resolution insist on a
// side of at least 1. SampleClamped relies on this: with no samples its clamp range of 0 to `last`
// would be invalid.
TerrainData::TerrainData() { heights_.Resize(33, 33, 0.0f); }

bool TerrainData::SetSize(Vector3 size) {
    // The finite test is needed besides the comparisons, because NaN < 0 is false. Zero passes, so
    // code that divides by a size has to check for it, as GetSteepness does.
    if (!size.isFinite() || size.x < 0 || size.y < 0 || size.z < 0) {
        Debug::LogError(Concat("terrain data '", name, "': size (", size.x, ", ", size.y, ", ", size.z,
                               ") refused: each part must be finite and not negative"));
        return false;
    }
    size_ = size;
    // The collision shape is scaled by the size: to it, every sample moved.
    NotifyHeights(0, 0, heightmapResolution(), heightmapResolution());
    return true;
}

bool TerrainData::SetHeightmapResolution(int resolution) {
    if (!InRange(resolution, 1, kMaxHeightmapResolution)) {
        Debug::LogError(Concat("terrain data '", name, "': height-map resolution ", resolution, " refused (1 to ",
                               kMaxHeightmapResolution, ")"));
        return false;
    }
    heights_.Resize(resolution, resolution, 0.0f);
    // The block covers the whole new map, so a listener with its own grid must take the side from
    // the data and not assume the old one.
    NotifyHeights(0, 0, resolution, resolution);
    return true;
}

float TerrainData::SampleClamped(int x, int y) const {
    int last = heightmapResolution() - 1;
    // The grid is indexed row first, so y goes before x.
    return heights_(std::clamp(y, 0, last), std::clamp(x, 0, last));
}

float TerrainData::GetHeight(int x, int y) const { return SampleClamped(x, y) * size_.y; }

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    int last = heightmapResolution() - 1;
    // A single sample has no neighbour to blend with, and the cap of last - 1 below would be -1.
    if (last <= 0) return SampleClamped(0, 0) * size_.y;
    // Infinity and NaN become 0 before the conversion to int, which is undefined for NaN.
    float fx = Mathf::Clamp01(std::isfinite(u) ? u : 0.0f) * static_cast<float>(last);
    float fy = Mathf::Clamp01(std::isfinite(v) ? v : 0.0f) * static_cast<float>(last);
    // The cap at last - 1 keeps x0 + 1 inside the map. With 33 samples and u = 1, fx is 32, x0 is
    // 31 and tx is 1, so the blend lands on sample 32.
    int x0 = std::min(static_cast<int>(fx), last - 1), y0 = std::min(static_cast<int>(fy), last - 1);
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    float h0 = Mathf::LerpUnclamped(heights_(y0, x0), heights_(y0, x0 + 1), tx);
    float h1 = Mathf::LerpUnclamped(heights_(y0 + 1, x0), heights_(y0 + 1, x0 + 1), tx);
    return Mathf::LerpUnclamped(h0, h1, ty) * size_.y;
}

float TerrainData::GetSteepness(float u, float v) const {
    int last = heightmapResolution() - 1;
    // The slope divides by size.x, size.z and the sample spacing, so a flat answer is given where
    // one of them is missing.
    if (last <= 0 || size_.x <= 0 || size_.z <= 0) return 0.0f;
    // Central differences one sample apart, in world units.
    float du = 1.0f / static_cast<float>(last), dv = du;
    float dx = (GetInterpolatedHeight(u + du, v) - GetInterpolatedHeight(u - du, v)) / (2.0f * du * size_.x);
    float dz = (GetInterpolatedHeight(u, v + dv) - GetInterpolatedHeight(u, v - dv)) / (2.0f * dv * size_.z);
    // dx and dz are rises per world unit, so their length is the slope in the steepest direction.
    // With 33 samples over 1000 units, the two x readings of an inner point lie 62.5 units apart;
    // a rise of 62.5 between them with dz at 0 gives atan(1), or 45 degrees.
    return std::atan(std::sqrt(dx * dx + dz * dz)) * Mathf::Rad2Deg;
}

Array2D<float> TerrainData::GetHeights(int xBase, int yBase, int width, int height) const {
    int r = heightmapResolution();
    if (!FitBlock(xBase, width, r) || !FitBlock(yBase, height, r)) {
        Debug::LogError(Concat("terrain data '", name, "': height block ", width, "x", height, " at (", xBase, ", ",
                               yBase, ") is outside the ", r, "x", r, " map"));
        return {};
    }
    Array2D<float> out;
    // The cells need no initial value, since the row copies below write all of them.
    out.ResizeForOverwrite(height, width);
    for (int row = 0; row < height; ++row) {
        std::span<const float> from = heights_.row(yBase + row).subspan(static_cast<std::size_t>(xBase), width);
        std::copy(from.begin(), from.end(), out.row(row).begin());
    }
    return out;
}

bool TerrainData::SetHeights(int xBase, int yBase, const Array2D<float>& block) {
    int r = heightmapResolution();
    // Columns are length1 and rows are length0. Both directions are checked before the first
    // sample is written, so a refused block leaves the map as it was.
    if (!FitBlock(xBase, block.length1(), r) || !FitBlock(yBase, block.length0(), r)) {
        Debug::LogError(Concat("terrain data '", name, "': height block ", block.length1(), "x", block.length0(),
                               " at (", xBase, ", ", yBase, ") is outside the ", r, "x", r, " map"));
        return false;
    }
    for (int row = 0; row < block.length0(); ++row) {
        std::span<const float> from = block.row(row);
        std::span<float> to = heights_.row(yBase + row).subspan(static_cast<std::size_t>(xBase), from.size());
        std::transform(from.begin(), from.end(), to.begin(), ClampSample);
    }
    // The bases are the ones FitBlock may have moved, so listeners hear of the block really
    // written. An empty block also gets here, so a listener can be handed a width or height of 0.
    NotifyHeights(xBase, yBase, block.length1(), block.length0());
    return true;
}

bool TerrainData::SetAllHeights(Array2D<float> grid) {
    if (grid.length0() != grid.length1() || !InRange(grid.length0(), 1, kMaxHeightmapResolution)) {
        Debug::LogError(Concat("terrain data '", name, "': height map ", grid.length0(), "x", grid.length1(),
                               " refused (square, 1 to ", kMaxHeightmapResolution, " a side)"));
        return false;
    }
    // The grid is this method's own copy, so it can be clamped in place and then moved in. After
    // the move its lengths must be read from heights_.
    for (float& h : grid.elements()) h = ClampSample(h);
    heights_ = std::move(grid);
    NotifyHeights(0, 0, heights_.length1(), heights_.length0());
    return true;
}

int TerrainData::AddHeightsListener(HeightsChanged listener) {
    // Ids count up from 1 and are not handed out again after a removal, so 0 is free to mean "no
    // listener" and removing an old id does nothing.
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void TerrainData::RemoveHeightsListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void TerrainData::NotifyHeights(int xBase, int yBase, int width, int height) {
    // A copy: a listener may remove itself while being told.
    auto listeners = listeners_;
    // Because the round runs over the copy, a listener removed by an earlier one is still called
    // this time, and one added during the round first hears of the next change.
    for (auto& [id, listener] : listeners) listener(xBase, yBase, width, height);
}

bool TerrainData::SetBaseMapResolution(int resolution) {
    if (!InRange(resolution, 1, kMaxTextureResolution)) {
        Debug::LogError(Concat("terrain data '", name, "': base-map resolution ", resolution, " refused (1 to ",
                               kMaxTextureResolution, ")"));
        return false;
    }
    baseMapResolution_ = resolution;
    return true;
}

bool TerrainData::SetAlphamapResolution(int resolution) {
    if (!InRange(resolution, 1, kMaxTextureResolution)) {
        Debug::LogError(Concat("terrain data '", name, "': splat-map resolution ", resolution, " refused (1 to ",
                               kMaxTextureResolution, ")"));
        return false;
    }
    alphamapResolution_ = resolution;
    // Painted weights are lost even if the resolution is the same as before. Whoever still holds
    // an old texture keeps it alive, but it no longer belongs to this terrain.
    for (auto& map : alphamaps_) map.reset();
    return true;
}

bool TerrainData::SetDetailResolution(int resolution, int resolutionPerPatch) {
    if (!InRange(resolution, 0, kMaxDetailResolution) ||
        !InRange(resolutionPerPatch, 1, kMaxDetailResolutionPerPatch)) {
        Debug::LogError(Concat("terrain data '", name, "': detail resolution ", resolution, " with ",
                               resolutionPerPatch, " per patch refused (0 to ", kMaxDetailResolution, ", 1 to ",
                               kMaxDetailResolutionPerPatch, ")"));
        return false;
    }
    detailResolution_ = resolution;
    detailResolutionPerPatch_ = resolutionPerPatch;
    // An empty grid has length 0, which detailLayer sees as not matching the resolution and so
    // rebuilds.
    for (auto& grid : detailLayers_) grid = Array2D<int>();
    return true;
}

void TerrainData::SetTerrainLayers(std::vector<TerrainLayer> layers) {
    // The layers must be stored before the resize, because the map count is computed from them: 4
    // layers need (4 + 3) / 4 = 1 map, 5 need 2. Maps that stay keep their pixels by position, and
    // added slots are null until used.
    layers_ = std::move(layers);
    alphamaps_.resize(static_cast<std::size_t>(alphamapTextureCount()));
}

std::shared_ptr<Texture2D> TerrainData::GetAlphamapTexture(int index) const {
    if (index < 0 || index >= static_cast<int>(alphamaps_.size())) return nullptr;
    auto& map = alphamaps_[static_cast<std::size_t>(index)];
    if (!map) {
        // Weights must sum to one: a fresh terrain shows its first layer everywhere.
        Color fill = index == 0 ? Color(1, 0, 0, 0) : Color(0, 0, 0, 0);
        // `map` refers to the mutable slot itself, so the texture is stored and later calls return
        // the same one.
        map = std::make_shared<Texture2D>(alphamapResolution_, alphamapResolution_, fill);
        map->name = Concat(name, " splat ", index);
        map->wrapMode = TextureWrapMode::Clamp;
    }
    return map;
}

bool TerrainData::HasAlphamapTexture(int index) const {
    // Asks without making the map, which GetAlphamapTexture would do.
    return index >= 0 && index < static_cast<int>(alphamaps_.size()) && alphamaps_[static_cast<std::size_t>(index)];
}

// at() throws std::out_of_range for a bad index; a negative one turns into a huge unsigned value
// and throws too.
const TreeInstance& TerrainData::GetTreeInstance(int index) const { return trees_.at(static_cast<std::size_t>(index)); }

bool TerrainData::SetTreeInstance(int index, const TreeInstance& tree) {
    if (index < 0 || index >= treeInstanceCount()) return false;
    trees_[static_cast<std::size_t>(index)] = tree;
    return true;
}

void TerrainData::SetDetailPrototypes(std::vector<DetailPrototype> prototypes) {
    detailPrototypes_ = std::move(prototypes);
    // Grids are matched to prototypes by position only: after a reorder, each grid stays at its
    // old index and serves whichever prototype is now there.
    detailLayers_.resize(detailPrototypes_.size());
}

const Array2D<int>& TerrainData::detailLayer(int layer) const {
    auto& grid = detailLayers_.at(static_cast<std::size_t>(layer));
    // Makes a grid that is missing or was dropped. At a detail resolution of 0 the empty grid
    // already matches and stays empty.
    if (grid.length0() != detailResolution_) grid.Resize(detailResolution_, detailResolution_, 0);
    return grid;
}

Array2D<int> TerrainData::GetDetailLayer(int xBase, int yBase, int width, int height, int layer) const {
    int d = detailResolution_;
    // The layer is tested before detailLayer is called, whose at() would throw instead of logging.
    if (layer < 0 || layer >= static_cast<int>(detailLayers_.size()) || !FitBlock(xBase, width, d) ||
        !FitBlock(yBase, height, d)) {
        Debug::LogError(Concat("terrain data '", name, "': detail block ", width, "x", height, " at (", xBase, ", ",
                               yBase, ") of layer ", layer, " is outside the ", detailLayers_.size(), " layers of ",
                               d, "x", d));
        return {};
    }
    const Array2D<int>& grid = detailLayer(layer);
    Array2D<int> out;
    out.ResizeForOverwrite(height, width);
    for (int row = 0; row < height; ++row) {
        std::span<const int> from = grid.row(yBase + row).subspan(static_cast<std::size_t>(xBase), width);
        std::copy(from.begin(), from.end(), out.row(row).begin());
    }
    return out;
}

bool TerrainData::SetDetailLayer(int xBase, int yBase, int layer, const Array2D<int>& details) {
    int d = detailResolution_;
    if (layer < 0 || layer >= static_cast<int>(detailLayers_.size()) || !FitBlock(xBase, details.length1(), d) ||
        !FitBlock(yBase, details.length0(), d)) {
        Debug::LogError(Concat("terrain data '", name, "': detail block ", details.length1(), "x", details.length0(),
                               " at (", xBase, ", ", yBase, ") of layer ", layer, " is outside the ",
                               detailLayers_.size(), " layers of ", d, "x", d));
        return false;
    }
    detailLayer(layer);  // make the grid if it is not there yet
    // detailLayer returns a const reference, so the writable grid is fetched from the vector once
    // it is known to exist.
    Array2D<int>& grid = detailLayers_[static_cast<std::size_t>(layer)];
    for (int row = 0; row < details.length0(); ++row) {
        std::span<const int> from = details.row(row);
        std::copy(from.begin(), from.end(), grid.row(yBase + row).begin() + xBase);
    }
    return true;
}

}  // namespace quarry

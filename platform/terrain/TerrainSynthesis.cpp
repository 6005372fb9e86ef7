/*
 * Turns a recipe into terrain data: fractal noise for the heights, rule-weighted splat maps,
 * randomly scattered trees and detail grids broken up by noise. ApplySetup has to run first,
 * because it sizes the maps and installs the layers and prototypes that the other stages go
 * through. Heights must be complete before splats, trees and details, which read height and
 * steepness back from the data through GroundAt. Noise and random draws depend on the recipe's
 * seed, and each row is computed from positions alone, so slices and a single pass agree.
 */
#include "platform/terrain/TerrainSynthesis.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Noise.h"
#include "platform/core/Random.h"

namespace quarry {
namespace {

// Weight of a value inside [lo, hi] with soft edges of width `blend` outside it.
float Band(float x, float lo, float hi, float blend) {
    // A hard edge, both ends included; it also keeps a zero blend out of the divisions below.
    if (blend <= 0.0f) return x >= lo && x <= hi ? 1.0f : 0.0f;
    float rise = Mathf::Clamp01((x - (lo - blend)) / blend);
    float fall = Mathf::Clamp01(((hi + blend) - x) / blend);
    // The smaller ramp decides. For a band of 10 to 30 with blend 5, a value of 7.5 gives a rise
    // of 0.5 and a fall clamped to 1, so the weight is 0.5; at 10 it is already 1.
    return std::min(rise, fall);
}

// Noise offsets from the seed; the noise repeats every 256 units, so offsets within one
// period are enough to make seeds differ.
Vector2 SeedOffset(std::uint64_t seed, std::uint64_t stream) {
    RandomSource rng(seed * 0x9E3779B97F4A7C15ull + stream);
    // Different streams give one seed separate offsets: heights use stream 1 and detail layer n
    // uses 100 + n. The braces also fix the order of the two draws, x before y.
    return {rng.Range(0.0f, 256.0f), rng.Range(0.0f, 256.0f)};
}

float Fractal(const HeightNoiseSettings& s, Vector2 offset, float wx, float wz) {
    float sum = 0.0f, norm = 0.0f, amplitude = 1.0f, frequency = s.frequency;
    int octaves = std::clamp(s.octaves, 1, 16);
    for (int o = 0; o < octaves; ++o) {
        // The shift by octave number keeps the octaves apart; without it they would all sample the
        // same noise point at the world origin.
        float n = PerlinNoise(wx * frequency + offset.x + 37.13f * static_cast<float>(o),
                              wz * frequency + offset.y + 91.71f * static_cast<float>(o));
        // Centred on 0, so that the contrast below spreads the noise evenly to both sides of the
        // middle.
        sum += (n - 0.5f) * amplitude;
        norm += amplitude;
        amplitude *= s.persistence;
        frequency *= s.lacunarity;
    }
    // Dividing by the summed amplitudes keeps the range the same for any number of octaves. A
    // centred average of 0.1 with contrast 2.2 gives 0.72, which the default range of 0.02 to 0.7
    // turns into a height of about 0.51.
    float t = Mathf::Clamp01(0.5f + (norm > 0.0f ? sum / norm : 0.0f) * s.contrast);
    // Clamped again because a curve may overshoot 0 to 1, which would carry the height outside its
    // range.
    if (s.shape.length() > 0) t = Mathf::Clamp01(s.shape.Evaluate(t));
    return Mathf::LerpUnclamped(s.minHeight, s.maxHeight, t);
}

float SampleFraction(int index, int resolution) {
    // The first sample sits at 0 and the last at 1, exactly on the terrain's borders. A
    // neighbour's first column thus has the same world position as this terrain's last one, and
    // the noise agrees there.
    return resolution > 1 ? static_cast<float>(index) / static_cast<float>(resolution - 1) : 0.0f;
}

// Height (0..1 of the terrain's height) and steepness at (u, v).
struct Ground {
    float height, steepness;
};
Ground GroundAt(const TerrainData& data, float u, float v) {
    float top = data.size().y;
    // The data answers in world units while the recipe's rules use 0 to 1, so the height is
    // divided back. A terrain of no height counts as 0 everywhere.
    float h = top > 0.0f ? data.GetInterpolatedHeight(u, v) / top : 0.0f;
    return {h, data.GetSteepness(u, v)};
}

}  // namespace

void TerrainSynthesis::ApplySetup(TerrainData& data, const TerrainRecipe& recipe) {
    // A value the data refuses is logged there and the old one stays; the setup carries on.
    data.SetSize(recipe.size);
    data.SetHeightmapResolution(recipe.heightmapResolution);
    data.SetBaseMapResolution(recipe.baseMapResolution);
    data.SetDetailResolution(recipe.detailResolution, recipe.detailResolutionPerPatch);

    std::vector<TerrainLayer> layers;
    for (const SplatRule& s : recipe.splats) layers.push_back(s.layer);
    data.SetTerrainLayers({});  // the splat maps start over at the new resolution
    data.SetAlphamapResolution(recipe.alphamapResolution);
    data.SetTerrainLayers(std::move(layers));

    std::vector<TreePrototype> trees;
    for (const TreeRule& t : recipe.trees) trees.push_back(t.prototype);
    // The instances go before the prototypes change, because each holds an index into the
    // prototype list.
    data.SetTreeInstances({});
    data.SetTreePrototypes(std::move(trees));

    std::vector<DetailPrototype> details;
    for (const DetailRule& d : recipe.details) details.push_back(d.prototype);
    data.SetDetailPrototypes({});
    data.SetDetailPrototypes(std::move(details));
}

void TerrainSynthesis::GenerateHeightRows(TerrainData& data, const TerrainRecipe& recipe, Vector2 corner,
                                          int rowBegin, int rowEnd) {
    int r = data.heightmapResolution();
    rowBegin = std::clamp(rowBegin, 0, r);
    // Using rowBegin as the lower limit turns a reversed range into an empty one, so the block
    // never gets a negative row count.
    rowEnd = std::clamp(rowEnd, rowBegin, r);
    if (rowEnd == rowBegin) return;
    Vector3 size = data.size();
    Vector2 offset = SeedOffset(recipe.seed, 1);
    Array2D<float> block;
    block.ResizeForOverwrite(rowEnd - rowBegin, r);
    for (int row = rowBegin; row < rowEnd; ++row) {
        // The corner's y carries world z. Noise is sampled at world positions, not at positions
        // within the terrain.
        float wz = corner.y + SampleFraction(row, r) * size.z;
        std::span<float> out = block.row(row - rowBegin);
        for (int col = 0; col < r; ++col) {
            float wx = corner.x + SampleFraction(col, r) * size.x;
            out[static_cast<std::size_t>(col)] = Fractal(recipe.height, offset, wx, wz);
        }
    }
    // One write per slice, so height listeners are told once for the whole block of rows.
    data.SetHeights(0, rowBegin, block);
}

void TerrainSynthesis::GenerateSplatRows(TerrainData& data, const TerrainRecipe& recipe, int rowBegin, int rowEnd) {
    const int a = data.alphamapResolution();
    // The smaller count is used, so that indexes fit both the data's layers and the recipe's
    // rules.
    const int layers = std::min(static_cast<int>(data.terrainLayers().size()), static_cast<int>(recipe.splats.size()));
    if (layers == 0) return;
    rowBegin = std::clamp(rowBegin, 0, a);
    rowEnd = std::clamp(rowEnd, rowBegin, a);
    std::vector<std::shared_ptr<Texture2D>> maps;
    for (int m = 0; m < data.alphamapTextureCount(); ++m) maps.push_back(data.GetAlphamapTexture(m));

    std::vector<float> weights(static_cast<std::size_t>(layers));
    // Four channels per map, including those without a layer: 5 layers give 2 maps and 8 bytes,
    // and the last 3 stay 0.
    std::vector<std::uint8_t> bytes(maps.size() * 4);
    for (int y = rowBegin; y < rowEnd; ++y) {
        // Splat pixels are taken at their centres, unlike height samples, which lie on the
        // borders.
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(a);
        for (int x = 0; x < a; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(a);
            Ground g = GroundAt(data, u, v);
            float sum = 0.0f;
            for (int i = 0; i < layers; ++i) {
                const SplatRule& s = recipe.splats[static_cast<std::size_t>(i)];
                // Multiplied, so a layer must suit both the height and the steepness to show.
                float w = Band(g.height, s.minHeight, s.maxHeight, s.heightBlend) *
                          Band(g.steepness, s.minSteepness, s.maxSteepness, s.steepnessBlend);
                weights[static_cast<std::size_t>(i)] = w;
                sum += w;
            }
            if (sum <= 0.0f) {
                weights[0] = 1.0f;  // nothing fits: the first layer covers the ground
                sum = 1.0f;
            }
            // Bytes that sum to exactly 255: the rounding remainder goes to the strongest layer.
            std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
            int total = 0, strongest = 0;
            for (int i = 0; i < layers; ++i) {
                int q = static_cast<int>(weights[static_cast<std::size_t>(i)] / sum * 255.0f);
                bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(q);
                total += q;
                if (weights[static_cast<std::size_t>(i)] > weights[static_cast<std::size_t>(strongest)]) strongest = i;
            }
            // Truncation leaves a remainder to hand out. Weights of 0.5, 0.25 and 0.25 give 127,
            // 63 and 63, which is 253, so the first layer becomes 129. Of equal weights the
            // earliest layer counts as strongest.
            bytes[static_cast<std::size_t>(strongest)] =
                static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(strongest)] + (255 - total));
            for (std::size_t m = 0; m < maps.size(); ++m)
                maps[m]->SetPixel32(x, y, Color32{bytes[m * 4], bytes[m * 4 + 1], bytes[m * 4 + 2], bytes[m * 4 + 3]});
        }
    }
    for (auto& map : maps) map->Apply();
}

void TerrainSynthesis::ScatterTrees(TerrainData& data, const TerrainRecipe& recipe, std::uint64_t salt) {
    const int rules = std::min(static_cast<int>(data.treePrototypes().size()), static_cast<int>(recipe.trees.size()));
    std::vector<TreeInstance> trees;
    if (rules == 0 || recipe.treeCount <= 0) {
        // Trees from an earlier run are cleared here too, not left standing.
        data.SetTreeInstances({});
        return;
    }
    float totalShare = 0.0f;
    // Negative shares count as 0, and the draw below must treat them the same way for its range to
    // match.
    for (int i = 0; i < rules; ++i) totalShare += std::max(0.0f, recipe.trees[static_cast<std::size_t>(i)].share);

    RandomSource rng(recipe.seed * 0xD1B54A32D192ED03ull + salt * 0x9E3779B97F4A7C15ull + 7);
    trees.reserve(static_cast<std::size_t>(recipe.treeCount));
    constexpr int kAttempts = 16;
    for (int n = 0; n < recipe.treeCount; ++n) {
        float u = 0, v = 0;
        Ground g{};
        int kind = 0;
        // Look for a spot that suits the kind drawn; after a few misses the tree stands
        // at the last spot, so the forest always has the asked-for size.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            // Each attempt draws a new kind as well as a new spot, so kinds with little suitable
            // ground end up below their share. The order and number of draws are part of the
            // result: one more draw here changes the trees that follow for the same seed.
            u = rng.value();
            v = rng.value();
            float pick = rng.Range(0.0f, totalShare);
            // Stands if rounding leaves a little of `pick` after the last share is taken off.
            kind = rules - 1;
            for (int i = 0; i < rules; ++i) {
                // Walks along the shares laid end to end. With shares 3 and 1, a pick of 2.5 falls
                // to -0.5 at once and gives kind 0, while 3.5 leaves 0.5 and then gives kind 1.
                pick -= std::max(0.0f, recipe.trees[static_cast<std::size_t>(i)].share);
                if (pick <= 0.0f) {
                    kind = i;
                    break;
                }
            }
            g = GroundAt(data, u, v);
            const TreeRule& rule = recipe.trees[static_cast<std::size_t>(kind)];
            if (g.height >= rule.minHeight && g.height <= rule.maxHeight && g.steepness <= rule.maxSteepness) break;
        }
        const TreeRule& rule = recipe.trees[static_cast<std::size_t>(kind)];
        TreeInstance t;
        // Positions are fractions of the terrain's size, not world units.
        t.position = Vector3(u, g.height, v);
        t.prototypeIndex = kind;
        t.rotation = rng.Range(0.0f, 2.0f * Mathf::PI);
        t.widthScale = rng.Range(rule.widthScale.x, rule.widthScale.y);
        t.heightScale = rng.Range(rule.heightScale.x, rule.heightScale.y);
        auto shade = static_cast<std::uint8_t>(rng.Range(200, 256));
        // Equal red, green and blue vary the brightness from tree to tree without tinting it.
        t.color = Color32{shade, shade, shade, 255};
        t.lightmapColor = Color32{255, 255, 255, 255};
        trees.push_back(t);
    }
    data.SetTreeInstances(std::move(trees));
}

void TerrainSynthesis::GenerateDetailRows(TerrainData& data, const TerrainRecipe& recipe, Vector2 corner, int layer,
                                          int rowBegin, int rowEnd) {
    const int d = data.detailResolution();
    // The layer must exist in both the data and the recipe; otherwise the call does nothing.
    if (layer < 0 || layer >= static_cast<int>(data.detailPrototypes().size()) ||
        layer >= static_cast<int>(recipe.details.size()) || d == 0)
        return;
    rowBegin = std::clamp(rowBegin, 0, d);
    rowEnd = std::clamp(rowEnd, rowBegin, d);
    if (rowEnd == rowBegin) return;
    const DetailRule& rule = recipe.details[static_cast<std::size_t>(layer)];
    Vector3 size = data.size();
    Vector2 offset = SeedOffset(recipe.seed, 100 + static_cast<std::uint64_t>(layer));
    Array2D<int> block;
    block.ResizeForOverwrite(rowEnd - rowBegin, d);
    for (int y = rowBegin; y < rowEnd; ++y) {
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(d);
        std::span<int> out = block.row(y - rowBegin);
        for (int x = 0; x < d; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(d);
            Ground g = GroundAt(data, u, v);
            // Height has a fixed soft edge of 0.02, while steepness cuts off sharply at its limit.
            float suit = Band(g.height, rule.minHeight, rule.maxHeight, 0.02f) *
                         (g.steepness <= rule.maxSteepness ? 1.0f : 0.0f);
            // Sampled at world positions, so patches run on across the border between neighbouring
            // terrains.
            float patch = PerlinNoise((corner.x + u * size.x) * rule.patchFrequency + offset.x,
                                      (corner.y + v * size.z) * rule.patchFrequency + offset.y);
            // Noise up to 0.45 grows nothing and from 0.7 on gives full cover. In between it
            // ramps: 0.575 gives 0.5, which with a maxDensity of 8 becomes a density of 4 on fully
            // suitable ground.
            float cover = Mathf::Clamp01((patch - 0.45f) * 4.0f) * suit;
            out[static_cast<std::size_t>(x)] = Mathf::RoundToInt(cover * static_cast<float>(rule.maxDensity));
        }
    }
    data.SetDetailLayer(0, rowBegin, layer, block);
}

void TerrainSynthesis::GenerateAll(TerrainData& data, const TerrainRecipe& recipe, Vector2 corner,
                                   std::uint64_t salt, const GenerateOutputs& outputs) {
    if (outputs.heights) GenerateHeightRows(data, recipe, corner, 0, data.heightmapResolution());
    if (outputs.splats) GenerateSplatRows(data, recipe, 0, data.alphamapResolution());
    if (outputs.trees) ScatterTrees(data, recipe, salt);
    if (outputs.details)
        for (int layer = 0; layer < static_cast<int>(data.detailPrototypes().size()); ++layer)
            GenerateDetailRows(data, recipe, corner, layer, 0, data.detailResolution());
}

std::shared_ptr<TerrainData> TerrainSynthesis::Generate(const TerrainRecipe& recipe, std::string name,
                                                        Vector2 corner, std::uint64_t salt) {
    auto data = std::make_shared<TerrainData>();
    data->name = std::move(name);
    // The recipe's own size and resolutions apply here, whereas TerrainGenerator first replaces
    // them with those of the terrain.
    ApplySetup(*data, recipe);
    GenerateAll(*data, recipe, corner, salt);
    return data;
}

}  // namespace quarry

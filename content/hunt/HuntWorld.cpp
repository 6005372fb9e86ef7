/*
 * Builds the outdoor scene of a hunt: sun, terrain with flattened hunting grounds and dug ponds,
 * drawn ground, water, trees, rocks, a lodge and grass. Build runs the steps in order, because the
 * later ones read heights and splat weights back from the finished terrain data through HeightAt
 * and SplatAt. Positions come from the plan's tables and from seeded random sources, so the same
 * plan and level give the same layout. The pond profile, the flat height and the firing lines are
 * shared by several steps, so a change to one of them moves the land, the paint, the water and the
 * planting together.
 */
#include "content/hunt/HuntWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "content/art/ModelKit.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Noise.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshShapes.h"
#include "platform/terrain/Resources.h"
#include "platform/terrain/StandardTerrain.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "platform/terrain/TerrainSynthesis.h"

namespace quarry {

namespace {

using Shape = ModelKit::Shape;
using hunt_plan::Ground;
using hunt_plan::Grounds;
using hunt_plan::WorldPlan;

// Height is ignored, so a spot on a hill and one on the flat below it count as equally far.
float GroundDistance(float x, float z, const Ground& g) {
    return std::hypot(x - g.centre.x, z - g.centre.z);
}

/// Distance on the ground plane to the nearest ground's centre, and that ground.
float NearestGround(float x, float z, int* which = nullptr) {
    // On a tie the lower index wins, since the test is strictly less. With no grounds the result
    // stays at the largest float and `which` is left untouched, so callers set it beforehand.
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < static_cast<int>(Grounds().size()); ++i) {
        float d = GroundDistance(x, z, Grounds()[static_cast<std::size_t>(i)]);
        if (d < best) {
            best = d;
            if (which) *which = i;
        }
    }
    return best;
}

/// 0 on the flat grounds, rising to 1 in the hills.
float HillWeight(float x, float z) {
    // The hills begin at flatRadius from the nearest centre and reach full height `blend` further
    // out. `blend` is a divisor and must be above zero.
    const hunt_plan::World& w = WorldPlan();
    float d = NearestGround(x, z);
    return Mathf::SmoothStep(0, 1, (d - w.flatRadius) / w.blend);
}

/// GLSL's smoothstep: 0 below `e0`, 1 above `e1`, a smooth S between.
float Smooth(float e0, float e1, float x) {
    // The edges must differ, as their difference is the divisor. Halfway gives a half: Smooth(140,
    // 250, 195) has t = 0.5 and returns 0.25 * 2 = 0.5. Callers that want a value falling with
    // distance write 1 - Smooth(...).
    float t = Mathf::Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// ---------------------------------------------------------------- ponds

/// Depth of a basin at its middle, and of the water's surface below the flat land (m).
constexpr float kPondDepth = 1.6f;
// This is BasinDepth's bowl formula taken at d = kShoreFraction, so the water surface meets the
// bank at that fraction of the radius. Change the two formulas together, or the drawn shore and
// the one ShoreDistance reports drift apart.
constexpr float kWaterBelowFlat = kPondDepth * (1.0f - HuntWorld::kShoreFraction * HuntWorld::kShoreFraction) *
                                  (1.0f - HuntWorld::kShoreFraction * HuntWorld::kShoreFraction);

/// How deep (m) the basins are dug at (x, z): a smooth bowl, flat land at its rim.
float BasinDepth(float x, float z) {
    // d is 0 in the middle and 1 at the rim; halfway out the basin is 1.6 * 0.75 * 0.75 = 0.9 m
    // deep. The squared term also makes the slope zero at the rim, so the bank joins the flat land
    // without a crease. Overlapping basins take the deeper value and are not added up.
    float depth = 0;
    for (const HuntWorld::Pond& p : HuntWorld::Ponds()) {
        float d = std::hypot(x - p.centre.x, z - p.centre.z) / p.radius;
        if (d < 1) depth = std::max(depth, kPondDepth * (1 - d * d) * (1 - d * d));
    }
    return depth;
}

/// Distance from (x, z) to the nearest pond's edge of water (negative inside).
float ShoreDistance(float x, float z) {
    // The water's edge lies at kShoreFraction of the basin's radius, inside the rim, because the
    // surface sits kWaterBelowFlat under the flat land.
    float best = std::numeric_limits<float>::max();
    for (const HuntWorld::Pond& p : HuntWorld::Ponds())
        best = std::min(best, std::hypot(x - p.centre.x, z - p.centre.z) - p.radius * HuntWorld::kShoreFraction);
    return best;
}

// True on the dry bank between water and rim as well, so it covers a wider area than the water
// itself.
bool InBasin(float x, float z) { return BasinDepth(x, z) > 0; }

// ---------------------------------------------------------------- ground

/// The splat layers' surfaces: small solid textures, registered by name so a saved copy
/// of the terrain loads back with them; their colour is what the ground mesh shows.
std::vector<TerrainLayer> GroundLayers() {
    struct Surface {
        const char* name;
        Color colour;
        float tile;
    };
    // The row order is the layer index: row i is the surface whose share is Weights[i], and
    // GroundColour pairs them by that index. Reordering the rows without the layer constants would
    // paint the wrong surfaces.
    static constexpr Surface kSurfaces[HuntWorld::kLayerCount] = {
        {"HuntGrass", {0.31f, 0.5f, 0.19f, 1}, 10},  {"HuntDryGrass", {0.62f, 0.57f, 0.3f, 1}, 10},
        {"HuntDirt", {0.47f, 0.37f, 0.25f, 1}, 8},   {"HuntRock", {0.5f, 0.49f, 0.47f, 1}, 16},
        {"HuntSand", {0.8f, 0.72f, 0.52f, 1}, 8},
    };
    std::vector<TerrainLayer> layers;
    for (const Surface& s : kSurfaces) {
        // A texture registered by an earlier build is reused, so building again does not register
        // a second one under the same name.
        std::shared_ptr<const Texture2D> texture = Resources::Load<Texture2D>(s.name);
        if (!texture) {
            // One flat colour fills the texture, which is why GroundColour can read pixel (0, 0)
            // as the colour of the whole layer.
            auto made = std::make_shared<Texture2D>(4, 4, s.colour);
            made->name = s.name;
            Resources::Add<Texture2D>(s.name, made);
            texture = made;
        }
        TerrainLayer layer;
        layer.diffuseTexture = texture;
        layer.tileSize = {s.tile, s.tile};
        layers.push_back(layer);
    }
    return layers;
}

/// What covers the land at (x, z): grass, dried out towards the savanna and on the hill
/// tops, trampled to dirt where the herds roam, sand round the ponds, rock where steep.
HuntWorld::Weights PaintAt(float x, float z, float steepness, float hill) {
    // Starts as pure grass and lays the other layers over it one after another. The order matters:
    // each later layer covers the earlier ones, so sand hides dirt and rock hides everything
    // beneath it.
    HuntWorld::Weights w{};
    w[HuntWorld::kGrass] = 1;
    // Scales what is there by 1 - a and gives a to the new layer, so the weights keep adding up to
    // 1. Grass 1 covered by 0.5 dry grass gives 0.5 and 0.5; 0.2 dirt on top leaves 0.4, 0.4 and
    // 0.2. Sums above 1 passed in by the callers are clamped here.
    auto over = [&](int layer, float a) {
        a = Mathf::Clamp01(a);
        for (float& v : w) v *= 1 - a;
        w[static_cast<std::size_t>(layer)] += a;
    };
    const auto& g = Grounds();
    // Grounds are picked by index: 1 is treated as the savanna and 2 as the jungle, here, in
    // GroundColour and in Build's choice of trees. Each region is at full strength within 140 m of
    // its centre and gone at 250 m.
    const float savanna = 1 - Smooth(140, 250, GroundDistance(x, z, g[1]));
    const float jungle = 1 - Smooth(140, 250, GroundDistance(x, z, g[2]));
    const float patches = PerlinNoise(x * 0.018f + 5.1f, z * 0.018f + 9.7f);
    const float fine = PerlinNoise(x * 0.09f + 2.3f, z * 0.09f + 7.1f);
    // The savanna term stands outside the jungle factor, so the jungle holds back only the noise
    // patches and the dry hill tops.
    over(HuntWorld::kDryGrass,
         0.82f * savanna + (0.6f * Smooth(0.56f, 0.76f, patches) + 0.3f * hill) * (1 - jungle));
    // Full up to 4 m inside a ground's radius and gone 14 m outside it. The strongest ground
    // counts, so neighbouring rings do not add up.
    float trampled = 0;
    for (const Ground& ground : g)
        trampled = std::max(trampled, 1 - Smooth(ground.radius - 4, ground.radius + 14, GroundDistance(x, z, ground)));
    // Inside a herd's ring the fine noise moves the dirt between 0.18 and 0.58, so the ground
    // looks worn in patches. Slopes add dirt from a steepness of 7, before rock begins to show at
    // 11.
    over(HuntWorld::kDirt, trampled * (0.18f + 0.4f * Smooth(0.45f, 0.72f, fine)) + 0.55f * Smooth(7, 13, steepness) +
                               0.5f * savanna * Smooth(0.62f, 0.8f, fine));
    // ShoreDistance is negative in the water, so the pond bed gets full sand, which fades out by 6
    // m from the shore.
    over(HuntWorld::kSand, 1 - Smooth(0.5f, 6.0f, ShoreDistance(x, z)) + 0.45f * savanna * Smooth(0.64f, 0.82f, patches));
    const float outcrops = PerlinNoise(x * 0.035f + 13.3f, z * 0.035f + 2.9f);
    over(HuntWorld::kRock, Smooth(11, 19, steepness) + hill * Smooth(0.64f, 0.74f, outcrops));
    return w;
}

/// Paints the splat maps of `data` from PaintAt.
void PaintSplats(TerrainData& data, Vector3 corner) {
    const int a = data.alphamapResolution();
    const Vector3 size = data.size();
    // A texture holds four weights and there are five layers, so the fifth goes into the red
    // channel of the second map. SplatAt unpacks them in the same order.
    std::shared_ptr<Texture2D> maps[2] = {data.GetAlphamapTexture(0), data.GetAlphamapTexture(1)};
    for (int y = 0; y < a; ++y)
        for (int x = 0; x < a; ++x) {
            // Samples at the middle of the texel, hence the half. SplatAt subtracts the same half
            // when it reads back; change both or the paint shifts against the land.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(a);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(a);
            float wx = corner.x + u * size.x, wz = corner.z + v * size.z;
            // Steepness is read from the terrain data, so the final heights must already be stored
            // there.
            HuntWorld::Weights w = PaintAt(wx, wz, data.GetSteepness(u, v), HillWeight(wx, wz));
            maps[0]->SetPixel(x, y, Color(w[0], w[1], w[2], w[3]));
            maps[1]->SetPixel(x, y, Color(w[4], 0, 0, 0));
        }
    maps[0]->Apply();
    maps[1]->Apply();
}

// Makes the terrain data in a fixed order: noise heights from the recipe, then flattening and
// digging, then storing the heights, then painting. `corner` is the world position of the
// terrain's lowest x and z.
std::shared_ptr<TerrainData> MakeGround(Vector3 corner) {
    const hunt_plan::World& w = WorldPlan();
    TerrainRecipe recipe = StandardTerrain::Recipe(w.seed, w.heightmapResolution, 0);
    recipe.size = w.size;
    recipe.height.frequency = 0.004f;
    recipe.height.octaves = 4;
    // Heights are fractions of the terrain's full height, not metres. The noise starts at the flat
    // level, so hills rise from the hunting grounds and do not dip below them.
    recipe.height.minHeight = w.flatHeight;
    recipe.height.maxHeight = w.flatHeight + w.hillHeight;
    // The standard recipe's own trees, details and splats are dropped; Build plants its trees as
    // game objects, and the splat rules are filled from GroundLayers in index order.
    recipe.trees.clear();
    recipe.details.clear();
    recipe.splats.clear();
    for (const TerrainLayer& layer : GroundLayers()) recipe.splats.push_back(SplatRule{layer});
    auto data = std::make_shared<TerrainData>();
    data->name = "HuntGround";
    TerrainSynthesis::ApplySetup(*data, recipe);
    // Only the heights: the splat maps are painted below, once the land has its final shape.
    TerrainSynthesis::GenerateAll(*data, recipe, {corner.x, corner.z}, 0, {true, false, false, false});

    // Flatten the hunting grounds (open land where a rifle sees the whole herd), and dig
    // the ponds into the flat land beside them.
    Array2D<float> heights = data->heights();
    const int n = heights.length0();
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            // Height samples lie on the terrain's edges, so the divisor is n - 1: column 0 is the
            // near edge and column n - 1 the far one. GroundMesh uses the same mapping to colour
            // its vertices.
            float x = corner.x + w.size.x * static_cast<float>(col) / static_cast<float>(n - 1);
            float z = corner.z + w.size.z * static_cast<float>(row) / static_cast<float>(n - 1);
            float& h = heights(row, col);
            // Weight 0 gives exactly the flat height and weight 1 keeps the hill. The max holds
            // generated heights at or above the flat level.
            h = Mathf::Lerp(w.flatHeight, std::max(h, w.flatHeight), HillWeight(x, z));
            // Depth is in metres and heights are fractions, hence the division. It comes after the
            // flattening, which would otherwise fill the ponds in again. flatHeight must be at
            // least kPondDepth / size.y, or a pond bed would fall below zero.
            h -= BasinDepth(x, z) / w.size.y;
        }
    data->SetAllHeights(std::move(heights));
    PaintSplats(*data, corner);
    return data;
}

/// The colour of the land at (x, z): its splat layers' colours blended by weight, varied
/// a little by noise, the grass lusher towards the jungle, and darker under water.
Color GroundColour(const HuntWorld& world, float x, float z) {
    // Needs world.data to be set with all its layers; unlike HeightAt and SplatAt, it has no
    // fallback for a world without terrain.
    const std::vector<TerrainLayer>& layers = world.data->terrainLayers();
    HuntWorld::Weights w = world.SplatAt(x, z);
    const float jungle = 1 - Smooth(140, 250, GroundDistance(x, z, Grounds()[2]));
    Color c = Color::black();
    for (int i = 0; i < HuntWorld::kLayerCount; ++i) {
        // The textures are one solid colour, so any pixel would do. The jungle tint applies to the
        // green grass layer alone.
        Color layer = layers[static_cast<std::size_t>(i)].diffuseTexture->GetPixel(0, 0);
        if (i == HuntWorld::kGrass) layer = layer * Color::Lerp(Color::white(), Color(0.7f, 0.86f, 0.68f), jungle);
        c = c + layer * w[static_cast<std::size_t>(i)];
    }
    float n = 0.88f + 0.24f * PerlinNoise(x * 0.05f + 31.7f, z * 0.05f + 11.3f);
    // 0 at or above the water level, rising to full darkening 1 m below it.
    float wet = Mathf::Clamp01((world.WaterLevel() - world.HeightAt(x, z)) / 1.0f);
    Color under = Color::Lerp(Color::white(), Color(0.45f, 0.52f, 0.5f), wet);
    return {Mathf::Clamp01(c.r * n * under.r), Mathf::Clamp01(c.g * n * under.g), Mathf::Clamp01(c.b * n * under.b), 1};
}

/// The drawn ground: the same heights as a mesh, coloured vertex by vertex from the splat
/// maps, with a fine grain texture on top.
void GroundMesh(GameObject& terrain, const HuntWorld& world, ModelKit& kit) {
    // The mesh is built from the stored heights, so what is drawn agrees with what HeightAt
    // reports at the samples. world.data and world.corner must be set before the call.
    const hunt_plan::World& w = WorldPlan();
    const TerrainData& data = *world.data;
    const Array2D<float>& heights = data.heights();
    const int n = heights.length0();
    std::shared_ptr<Mesh> mesh = MeshShapes::Heightfield(heights.elements(), n, data.size());
    std::vector<Color> colours(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            float x = world.corner.x + w.size.x * static_cast<float>(col) / static_cast<float>(n - 1);
            float z = world.corner.z + w.size.z * static_cast<float>(row) / static_cast<float>(n - 1);
            // Row by row, in the order of the height array. The colours must line up with the
            // mesh's vertices, or the paint would appear in the wrong places.
            colours[static_cast<std::size_t>(row * n + col)] = GroundColour(world, x, z);
        }
    mesh->SetColors(std::move(colours));
    GameObject& ground = CreateGameObject("Ground", &terrain.transform());
    ground.tag = "Finish";
    // The terrain's origin is its corner, so the child moves by half the size to bring the mesh's
    // middle to the terrain's middle.
    ground.transform().SetLocalPosition({w.size.x * 0.5f, 0, w.size.z * 0.5f});
    ground.AddComponent<MeshFilter>().mesh = mesh;
    ground.AddComponent<MeshRenderer>().SetSharedMaterial(
        kit.Textured("Grass", ModelKit::Speckle(Color(0.95f, 0.95f, 0.95f), 0.16f, 0.3f, 5), {160, 160}));
}

/// The ponds' water: a see-through sheet at the water level over each basin, deep blue in
/// the middle and clearer towards the shore; the terrain hides the part beyond the edge.
/// Drawing only: bullets and animals never meet it.
GameObject& Water(const HuntWorld& world) {
    GameObject& water = CreateGameObject("Water");
    water.tag = "water";
    auto material = std::make_shared<Material>();
    material->name = "Water";
    material->SetColor(Color(1, 1, 1, 0.97f));
    const Color deep{0.1f, 0.23f, 0.32f, 0.9f}, shallow{0.33f, 0.5f, 0.55f, 0.5f};
    for (const HuntWorld::Pond& p : HuntWorld::Ponds()) {
        // The sheet reaches 3 m past the water's edge on each side, where the rising bank covers
        // it, so no gap shows at the shore. A shore 15 m out gives a side of 36 m.
        const float shore = p.radius * HuntWorld::kShoreFraction, side = 2 * shore + 6;
        std::shared_ptr<Mesh> sheet = MeshShapes::Plane(side, side, 12);
        std::vector<Color> colours;
        for (Vector3 v : sheet->vertices()) {
            // Measured from the sheet's own middle and clamped beyond the shore. Squaring keeps
            // the deep colour further out: halfway to the shore the blend is only a quarter
            // shallow.
            float t = Mathf::Clamp01(std::hypot(v.x, v.z) / shore);
            colours.push_back(Color::Lerp(deep, shallow, t * t));
        }
        sheet->SetColors(std::move(colours));
        GameObject& pond = CreateGameObject("Pond", &water.transform());
        pond.tag = "water";
        // All ponds share one level, which works because their basins are dug into land of the
        // same flat height.
        pond.transform().SetPosition({p.centre.x, world.WaterLevel(), p.centre.z});
        pond.AddComponent<MeshFilter>().mesh = sheet;
        MeshRenderer& r = pond.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(material);
        r.castShadows = r.receiveShadows = false;
    }
    return water;
}

// ---------------------------------------------------------------- grass

/// Grass tufts round level `level`'s firing spot, thinning out with distance and leaving the
/// view to the herd open; a few behind and beside the herd, and reeds on the shore of the
/// level's pond. They share four meshes and a few materials, so they draw instanced.
GameObject& Grass(HuntWorld& world, int level, Transform& parent) {
    GameObject& grass = CreateGameObject("Grass", &parent);
    // Levels count from 1. Any other number gives an empty Grass object rather than an error, so
    // the caller still has something to hold.
    if (level < 1 || level > static_cast<int>(hunt_plan::Levels().size())) return grass;
    const hunt_plan::Level& plan = hunt_plan::Levels()[static_cast<std::size_t>(level - 1)];
    // A ground index outside 0 to 2 is clamped, and the same index picks the pond, so the reeds
    // grow beside the herd's own ground.
    const Ground& ground = Grounds()[static_cast<std::size_t>(std::clamp(plan.ground, 0, 2))];
    const HuntWorld::Pond& pond = HuntWorld::Ponds()[static_cast<std::size_t>(std::clamp(plan.ground, 0, 2))];
    const Vector3 spot = HuntWorld::FiringSpot(plan);
    // Unit direction from the rifle to the herd. Both planting loops compare their own direction
    // with it to keep the view open.
    const Vector2 toHerd = Vector2(ground.centre.x - spot.x, ground.centre.z - spot.z).normalized();

    // The position in this array is the `kind` passed to plant: 0 to 2 are the tufts of the first
    // two loops, 3 is the reeds.
    const std::shared_ptr<Mesh> meshes[] = {ModelKit::GrassTuft(9, 0.3f, 0.22f, 11), ModelKit::GrassTuft(12, 0.45f, 0.3f, 12),
                                            ModelKit::GrassTuft(8, 0.65f, 0.26f, 13), ModelKit::GrassTuft(9, 1.3f, 0.14f, 14)};
    // Materials by quantised colour: blades a shade lighter than the ground they stand on.
    std::map<std::uint32_t, std::shared_ptr<Material>> materials;
    auto materialFor = [&](Color ground) {
        Color32 c = Color32::From(Color(Mathf::Clamp01(ground.r * 1.12f), Mathf::Clamp01(ground.g * 1.12f),
                                        Mathf::Clamp01(ground.b * 1.05f)));
        // Keeps the top five bits of each channel and packs them into one key, so near-equal
        // colours share a material. A red of 200 becomes 25.
        std::uint32_t key = (static_cast<std::uint32_t>(c.r) >> 3) << 10 | (static_cast<std::uint32_t>(c.g) >> 3) << 5 |
                            (static_cast<std::uint32_t>(c.b) >> 3);
        auto& slot = materials[key];
        if (!slot) {
            // Two-sided: a blade is one triangle seen from either side.
            slot = std::make_shared<Material>("Standard TwoSided");
            slot->name = "GrassBlade";
            // The colour is unpacked from the key, not taken from the tuft at hand, so it does not
            // depend on which tuft came first. The red of 25 becomes 25 / 31, about 0.81.
            slot->SetColor(Color(static_cast<float>(key >> 10 & 31) / 31.0f, static_cast<float>(key >> 5 & 31) / 31.0f,
                                 static_cast<float>(key & 31) / 31.0f));
        }
        return slot;
    };
    // A source of its own, seeded by world and level: the grass differs from level to level,
    // repeats for the same level, and cannot disturb the random sequence that places the trees.
    RandomSource random(WorldPlan().seed ^ 0x9e3779b97f4a7c15ull ^ static_cast<std::uint64_t>(level));
    // Draws two random numbers for each planted tuft, for its turn and its height, so planting one
    // more or one fewer changes the candidates after it. The counter in `world` goes up with each
    // tuft.
    auto plant = [&](float x, float z, int kind, float scale) {
        GameObject& tuft = CreateGameObject("Tuft", &grass.transform());
        tuft.transform().SetPosition(world.OnGround({x, 0, z}));
        tuft.transform().SetEulerAngles({0, random.Range(0.0f, 360.0f), 0});
        tuft.transform().SetLocalScale({scale, scale * random.Range(0.8f, 1.25f), scale});
        tuft.AddComponent<MeshFilter>().mesh = meshes[kind];
        MeshRenderer& r = tuft.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(materialFor(GroundColour(world, x, z)));
        r.castShadows = r.receiveShadows = false;
        ++world.grassTufts;
    };
    // Refuses water, ground that is mostly rock, and the rings of all the grounds, not just this
    // level's.
    auto open = [&](float x, float z) {
        if (world.InWater(x, z) || world.SplatAt(x, z)[HuntWorld::kRock] > 0.45f) return false;
        // Off every herd's ring, where the animals walk and fall.
        for (const Ground& g : Grounds())
            if (GroundDistance(x, z, g) < g.radius + 8) return false;
        return true;
    };
    // Round the rifle: dense close by, in clumps, none right at its feet, and none far out
    // along the line to the herd, where a tuft could hide an animal's legs.
    for (int i = 0; i < 2600; ++i) {
        // The square root spreads candidates nearly evenly over the area; without it they would
        // crowd at the centre. A draw of 0.25 gives 3 + 52 * 0.5 = 29 m. The lower end of 3 m also
        // keeps the division by r below valid.
        float r = 3.0f + 52.0f * std::sqrt(random.Range(0.0f, 1.0f));
        float angle = random.Range(0.0f, 2.0f * Mathf::PI);
        float x = spot.x + std::sin(angle) * r, z = spot.z + std::cos(angle) * r;
        float keep = random.Range(0.0f, 1.0f), kind = random.Range(0.0f, 1.0f), scale = random.Range(0.75f, 1.3f);
        Vector2 along = Vector2(x - spot.x, z - spot.z) / r;
        // A dot product above 0.9 means within about 26 degrees of the line to the herd. Nearer
        // than 36 m the tufts may stand there.
        if (r > 36 && Vector2::Dot(along, toHerd) > 0.9f) continue;
        float clump = PerlinNoise(x * 0.16f + 3.3f, z * 0.16f + 1.7f);
        float falloff = 1 - Smooth(20, 55, r);
        // The right side is the chance of keeping a tuft. With noise 0.425 the clump term is 0.5;
        // within 20 m of the rifle the other factor is 1.1, so the chance is 0.55. At 55 m that
        // factor has dropped to 0.35.
        if (keep > Smooth(0.25f, 0.6f, clump) * (0.35f + 0.75f * falloff) || !open(x, z)) continue;
        plant(x, z, kind < 0.45f ? 0 : kind < 0.85f ? 1 : 2, scale);
    }
    // Behind and beside the herd, seen past the animals and in the kill shot's flight.
    for (int i = 0; i < 700; ++i) {
        // Starts at the margin that open() demands round the ring. The distance is drawn without a
        // square root, so this grass thins out away from the herd.
        float r = ground.radius + 8 + random.Range(0.0f, 1.0f) * 45.0f;
        float angle = random.Range(0.0f, 2.0f * Mathf::PI);
        float x = ground.centre.x + std::sin(angle) * r, z = ground.centre.z + std::cos(angle) * r;
        float keep = random.Range(0.0f, 1.0f), kind = random.Range(0.0f, 1.0f), scale = random.Range(0.8f, 1.3f);
        Vector2 out = Vector2(x - ground.centre.x, z - ground.centre.z) / r;
        // toHerd points away from the rifle, so a negative product means the side facing the
        // shooter.
        if (Vector2::Dot(out, toHerd) < -0.2f) continue;  // the shooter's side of the herd stays open
        float clump = PerlinNoise(x * 0.16f + 3.3f, z * 0.16f + 1.7f);
        if (keep > Smooth(0.3f, 0.6f, clump) || !open(x, z)) continue;
        plant(x, z, kind < 0.5f ? 1 : 2, scale);
    }
    // Reeds along the level's pond.
    const float shore = pond.radius * HuntWorld::kShoreFraction;
    // Reeds do not go through open(), which would refuse those standing in the water. They range
    // from 1.5 m inside the shore to 1.2 m outside, and the noise test leaves gaps between the
    // clumps.
    for (int i = 0; i < 90; ++i) {
        float angle = random.Range(0.0f, 2.0f * Mathf::PI), r = shore + random.Range(-1.5f, 1.2f);
        float scale = random.Range(0.7f, 1.2f);
        float x = pond.centre.x + std::sin(angle) * r, z = pond.centre.z + std::cos(angle) * r;
        if (PerlinNoise(x * 0.2f + 8.1f, z * 0.2f + 4.4f) < 0.4f) continue;
        plant(x, z, 3, scale);
    }
    return grass;
}

// ---------------------------------------------------------------- scenery

enum class TreeKind { Pine, Birch, Acacia, Palm, Broadleaf };

// Builds a tree from simple shapes with its foot at `at`, all measures scaled by `size`. The
// switch picks the crown and sets the trunk's height and width, which the shared trunk part and
// the collider below then use, so a new kind must set both. The collider added here covers the
// trunk, not the crown.
GameObject& Tree(ModelKit& kit, Transform& parent, TreeKind kind, Vector3 at, float size, float yaw) {
    GameObject& tree = CreateGameObject("Tree", &parent);
    tree.tag = "Finish";
    tree.transform().SetPosition(at);
    tree.transform().SetEulerAngles({0, yaw, 0});
    auto bark = kit.Solid(kind == TreeKind::Birch ? Color(0.85f, 0.84f, 0.8f) : Color(0.36f, 0.26f, 0.17f));
    float trunkHeight = 0, trunkWidth = 0;
    switch (kind) {
        case TreeKind::Pine:
            trunkHeight = 3 * size;
            trunkWidth = 0.35f * size;
            // Three cones, each 1.8 higher and 0.8 narrower than the last: 3.2, 2.4 and 1.6 wide
            // at size 1. Each cone is 2.8 tall, so neighbours overlap by 1 and no trunk shows
            // between them.
            for (int i = 0; i < 3; ++i) {
                float y = trunkHeight * 0.5f + static_cast<float>(i) * 1.8f * size;
                float r = (3.2f - static_cast<float>(i) * 0.8f) * size;
                kit.Part(tree.transform(), "Crown", Shape::Cone, {0, y + 1.4f * size, 0}, {r, 2.8f * size, r},
                         kit.Solid(Color(0.13f, 0.3f, 0.15f)));
            }
            break;
        case TreeKind::Birch:
            trunkHeight = 5 * size;
            trunkWidth = 0.25f * size;
            kit.Part(tree.transform(), "Crown", Shape::Sphere, {0, trunkHeight + 1.2f * size, 0},
                     {3.0f * size, 4.0f * size, 3.0f * size}, kit.Solid(Color(0.42f, 0.58f, 0.22f)));
            break;
        case TreeKind::Acacia:
            trunkHeight = 4 * size;
            trunkWidth = 0.3f * size;
            kit.Part(tree.transform(), "Crown", Shape::Cylinder, {0, trunkHeight + 0.4f * size, 0},
                     {7.0f * size, 0.9f * size, 6.0f * size}, kit.Solid(Color(0.35f, 0.45f, 0.18f)));
            break;
        case TreeKind::Palm:
            trunkHeight = 7 * size;
            trunkWidth = 0.3f * size;
            // Five fronds at steps of 72 degrees make a full circle, each tilted by 20 degrees.
            for (int i = 0; i < 5; ++i)
                kit.Part(tree.transform(), "Frond", Shape::Box, {0, trunkHeight, 0}, {0.6f * size, 0.1f * size, 4.0f * size},
                         kit.Solid(Color(0.16f, 0.42f, 0.14f)), {-20, static_cast<float>(i) * 72.0f, 0});
            break;
        case TreeKind::Broadleaf:
            trunkHeight = 4 * size;
            trunkWidth = 0.5f * size;
            kit.Part(tree.transform(), "Crown", Shape::Sphere, {0, trunkHeight + 1.8f * size, 0},
                     {5.5f * size, 4.5f * size, 5.5f * size}, kit.Solid(Color(0.12f, 0.34f, 0.12f)));
            kit.Part(tree.transform(), "Crown2", Shape::Sphere, {1.2f * size, trunkHeight + 0.8f * size, 0.8f * size},
                     {3.5f * size, 3.0f * size, 3.5f * size}, kit.Solid(Color(0.15f, 0.38f, 0.14f)));
            break;
    }
    kit.Part(tree.transform(), "Trunk", Shape::Cylinder, {0, trunkHeight * 0.5f, 0},
             {trunkWidth, trunkHeight, trunkWidth}, bark);
    CapsuleCollider& trunk = tree.AddComponent<CapsuleCollider>();
    trunk.SetRadius(trunkWidth * 0.5f);
    // A capsule cannot be shorter than its own diameter, so the width is the lower limit.
    trunk.SetHeight(std::max(trunkHeight, trunkWidth));
    trunk.SetCenter({0, trunkHeight * 0.5f, 0});
    return tree;
}

// The stone's middle sits at 0.35 of its height, so its lowest 0.15 is sunk in the land and no gap
// shows on uneven ground. The box shares that middle and is a little smaller, as the round stone
// does not fill its corners.
GameObject& Rock(ModelKit& kit, Transform& parent, Vector3 at, Vector3 size, float yaw) {
    GameObject& rock = CreateGameObject("Rock", &parent);
    rock.tag = "Enivorment";
    rock.transform().SetPosition(at);
    rock.transform().SetEulerAngles({0, yaw, 0});
    kit.Part(rock.transform(), "Stone", Shape::Sphere, {0, size.y * 0.35f, 0}, size, kit.Solid(Color(0.5f, 0.49f, 0.46f)));
    kit.Part(rock.transform(), "Chip", Shape::Sphere, {size.x * 0.35f, size.y * 0.2f, size.z * 0.2f}, size * 0.5f,
             kit.Solid(Color(0.44f, 0.43f, 0.41f)));
    BoxCollider& box = rock.AddComponent<BoxCollider>();
    box.SetSize(size * 0.85f);
    box.SetCenter({0, size.y * 0.35f, 0});
    return rock;
}

// The cylinder is made upright with its length along y and then rolled 90 degrees to lie along x.
// The roll is on the part and not on the root, so the collider has its length along x too. The
// centre is one radius, 0.3, above the ground.
GameObject& Log(ModelKit& kit, Transform& parent, Vector3 at, float length, float yaw) {
    GameObject& log = CreateGameObject("Log", &parent);
    log.tag = "Enivorment";
    log.transform().SetPosition(at);
    log.transform().SetEulerAngles({0, yaw, 0});
    kit.Part(log.transform(), "Trunk", Shape::Cylinder, {0, 0.3f, 0}, {0.6f, length, 0.6f},
             kit.Solid(Color(0.32f, 0.23f, 0.15f)), {0, 0, 90});
    BoxCollider& box = log.AddComponent<BoxCollider>();
    box.SetSize({length, 0.6f, 0.6f});
    box.SetCenter({0, 0.3f, 0});
    return log;
}

// A fixed-size hut with its origin at the middle of the floor and its door on the local +z side.
GameObject& Lodge(ModelKit& kit, Transform& parent, Vector3 at, float yaw) {
    GameObject& lodge = CreateGameObject("Lodge", &parent);
    lodge.tag = "Finish";
    lodge.transform().SetPosition(at);
    lodge.transform().SetEulerAngles({0, yaw, 0});
    auto wood = kit.Solid(Color(0.45f, 0.31f, 0.18f));
    kit.Part(lodge.transform(), "Walls", Shape::Box, {0, 1.5f, 0}, {8, 3, 6}, wood);
    kit.Part(lodge.transform(), "RoofL", Shape::Box, {0, 3.6f, -1.6f}, {8.6f, 0.2f, 3.8f}, kit.Solid(Color(0.3f, 0.15f, 0.1f)),
             {-35, 0, 0});
    kit.Part(lodge.transform(), "RoofR", Shape::Box, {0, 3.6f, 1.6f}, {8.6f, 0.2f, 3.8f}, kit.Solid(Color(0.3f, 0.15f, 0.1f)),
             {35, 0, 0});
    // The wall's face is at z = 3; the door stands slightly proud of it so the two surfaces do not
    // flicker through each other.
    kit.Part(lodge.transform(), "Door", Shape::Box, {0, 1.0f, 3.01f}, {1.2f, 2, 0.05f}, kit.Solid(Color(0.2f, 0.12f, 0.07f)));
    BoxCollider& box = lodge.AddComponent<BoxCollider>();
    // One box from the floor up to 4.5 stands in for the walls and the sloping roof together.
    box.SetSize({8, 4.5f, 6});
    box.SetCenter({0, 2.25f, 0});
    return lodge;
}

}  // namespace

// Bearings run clockwise from +z, so sine goes to x and cosine to z: bearing 90 at distance 100
// lies 100 m along +x from the herd's centre. The height is left at 0, so a caller that needs the
// land's height must put the spot on the ground.
Vector3 HuntWorld::FiringSpot(const hunt_plan::Level& level) {
    const Ground& g = Grounds()[static_cast<std::size_t>(std::clamp(level.ground, 0, 2))];
    float b = level.firingBearing * Mathf::Deg2Rad;
    return {g.centre.x + std::sin(b) * level.firingDistance, 0, g.centre.z + std::cos(b) * level.firingDistance};
}

// Turns the rifle back towards the herd: a bearing of 90 gives 270, and 270 gives 450, wrapped to
// 90.
float HuntWorld::FiringYaw(const hunt_plan::Level& level) { return std::fmod(level.firingBearing + 180.0f, 360.0f); }

// Tests the firing lines of all levels, not just the one being built, because Build lays out the
// same trees and rocks whatever the level. A new level in the plan can therefore remove or shift
// scenery in the others.
bool HuntWorld::KeepsSightClear(float x, float z) {
    const hunt_plan::World& w = WorldPlan();
    for (const hunt_plan::Level& level : hunt_plan::Levels()) {
        Vector3 from = FiringSpot(level);
        const Ground& g = Grounds()[static_cast<std::size_t>(std::clamp(level.ground, 0, 2))];
        Vector2 a{from.x, from.z}, b{g.centre.x, g.centre.z}, p{x, z};
        Vector2 ab = b - a;
        // How far along the line the nearest point lies: 0 at the rifle, 1 at the herd's centre,
        // clamped so that points beyond either end measure to that end. The lower limit avoids
        // dividing by zero if a firing spot coincides with the centre.
        float t = std::clamp(Vector2::Dot(p - a, ab) / std::max(1e-3f, Vector2::Dot(ab, ab)), 0.0f, 1.0f);
        // The clear lane changes width evenly along the line, from sightClearanceNear at the rifle
        // to sightClearanceFar at the herd.
        float clearance = w.sightClearanceNear + (w.sightClearanceFar - w.sightClearanceNear) * t;
        if (Vector2::Distance(p, a + ab * t) < clearance) return false;
        // Nor behind the rifle, where it would crowd the shooter.
        if (Vector2::Distance(p, a) < w.sightClearanceNear * 2) return false;
    }
    // The herd's own ring stays open too.
    for (const Ground& g : Grounds())
        if (GroundDistance(x, z, g) < g.radius + 6) return false;
    return true;
}

// Pond i belongs to ground i, which Grass relies on. The list is made at the first call and kept,
// so later changes to the grounds would not move the ponds.
const std::array<HuntWorld::Pond, 3>& HuntWorld::Ponds() {
    // One beside each ground, behind its herd as the rifles see it: out of the herd's ring,
    // the rocks round it and every firing line.
    auto beside = [](const Ground& g, float bearing, float distance, float radius) {
        float b = bearing * Mathf::Deg2Rad;
        return Pond{{g.centre.x + std::sin(b) * distance, 0, g.centre.z + std::cos(b) * distance}, radius};
    };
    static const std::array<Pond, 3> ponds = {
        beside(Grounds()[0], 40, 72, 19), beside(Grounds()[1], 250, 74, 21), beside(Grounds()[2], 100, 72, 18)};
    return ponds;
}

// World height of the water, the same for all ponds: the flat land's height in metres less the
// drop to the surface. It holds where the land round a pond is fully flat, so basins must stay
// within the flat part of their ground.
float HuntWorld::WaterLevel() const { return corner.y + WorldPlan().flatHeight * WorldPlan().size.y - kWaterBelowFlat; }

// Reads back the weights that PaintSplats stored, blended between the four nearest texels and
// adding up to 1. Without terrain data or its second map the answer is plain grass.
HuntWorld::Weights HuntWorld::SplatAt(float x, float z) const {
    Weights w{};
    if (!data || data->alphamapTextureCount() < 2) {
        w[kGrass] = 1;
        return w;
    }
    const int a = data->alphamapResolution();
    Vector3 size = data->size();
    // Undoes PaintSplats' mapping: the middle of texel 7 gives exactly 7, and the fraction beyond
    // that is the share of the next texel.
    float fx = (x - corner.x) / size.x * static_cast<float>(a) - 0.5f;
    float fz = (z - corner.z) / size.z * static_cast<float>(a) - 0.5f;
    // Positions outside the terrain are held to its edge texels, so they get the weights of the
    // border.
    int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, a - 1), z0 = std::clamp(static_cast<int>(std::floor(fz)), 0, a - 1);
    int x1 = std::min(x0 + 1, a - 1), z1 = std::min(z0 + 1, a - 1);
    float tx = Mathf::Clamp01(fx - static_cast<float>(x0)), tz = Mathf::Clamp01(fz - static_cast<float>(z0));
    std::shared_ptr<Texture2D> maps[2] = {data->GetAlphamapTexture(0), data->GetAlphamapTexture(1)};
    auto texel = [&](int px, int pz) {
        Color c0 = maps[0]->GetPixel(px, pz), c1 = maps[1]->GetPixel(px, pz);
        return Weights{c0.r, c0.g, c0.b, c0.a, c1.r};
    };
    Weights a00 = texel(x0, z0), a10 = texel(x1, z0), a01 = texel(x0, z1), a11 = texel(x1, z1);
    float sum = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        w[i] = Mathf::Lerp(Mathf::Lerp(a00[i], a10[i], tx), Mathf::Lerp(a01[i], a11[i], tx), tz);
        sum += w[i];
    }
    // Scales the blend back to a sum of 1, which GroundColour's weighted sum needs to keep its
    // brightness. If all the weights are zero there is nothing to scale, so grass takes over.
    if (sum > 0)
        for (float& v : w) v /= sum;
    else
        w[kGrass] = 1;
    return w;
}

// World height of the land; the terrain data is asked in fractions of its size, hence the
// divisions. Before the terrain exists it returns the corner's height.
float HuntWorld::HeightAt(float x, float z) const {
    if (!data) return corner.y;
    Vector3 size = data->size();
    return corner.y + data->GetInterpolatedHeight((x - corner.x) / size.x, (z - corner.z) / size.z);
}

// Builds the whole scene and returns the handles to it. The corner and the terrain data come
// before the mesh, scenery and grass, which all look up the land through `world`. `kit` must not
// be null, as it is dereferenced without a test.
HuntWorld HuntWorld::Build(const std::shared_ptr<ModelKit>& kit, int level) {
    const hunt_plan::World& w = WorldPlan();
    HuntWorld world;
    // Centres the terrain on the world's origin, so the opposite corner is simply -corner. The
    // tree loops below depend on that for their upper limits.
    world.corner = {-w.size.x * 0.5f, 0, -w.size.z * 0.5f};

    GameObject& sun = CreateGameObject("Sun");
    Light& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 1.1f;
    light.color = Color(1.0f, 0.96f, 0.88f);
    light.shadows = LightShadows::Soft;
    sun.transform().SetEulerAngles({50, -30, 0});

    world.data = MakeGround(world.corner);
    GameObject& terrain = Terrain::CreateTerrainGameObject(world.data, kTerrainName);
    terrain.tag = "Finish";
    terrain.transform().SetPosition(world.corner);
    world.terrain = terrain;
    GroundMesh(terrain, world, *kit);
    world.water = Water(world);

    GameObject& scenery = CreateGameObject("Scenery");
    world.scenery = scenery;
    GameObject& trees = CreateGameObject("Trees", &scenery.transform());
    GameObject& obstacles = CreateGameObject("Obstacles", &scenery.transform());
    // Seeded without the level, so trees, rocks and logs stand in the same places in every level.
    RandomSource random(w.seed);

    // Trees on a jittered grid: thick around the jungle, sparse acacias on the savanna.
    const float margin = 12;
    for (float z = world.corner.z + margin; z < -world.corner.z - margin; z += w.treeSpacing)
        for (float x = world.corner.x + margin; x < -world.corner.x - margin; x += w.treeSpacing) {
            // Moves each tree by up to 0.45 of the spacing, so neighbours in a row stay at least a
            // tenth of the spacing apart: 1 m for a spacing of 10.
            float px = x + random.Range(-0.45f, 0.45f) * w.treeSpacing;
            float pz = z + random.Range(-0.45f, 0.45f) * w.treeSpacing;
            int region = 0;
            float near = NearestGround(px, pz, &region);
            // Beyond 190 m from the nearest centre the land counts as belonging to no region and
            // gets the general tree density.
            float chance = near > 190 ? w.otherTrees : (region == 2 ? w.jungleTrees : region == 1 ? w.savannaTrees : w.otherTrees);
            // All the draws for a cell come before the test that may skip it. Each cell thus uses
            // the same number of random values, and refusing one tree does not move the others.
            float roll = random.Range(0.0f, 1.0f);
            float size = random.Range(0.8f, 1.3f), yaw = random.Range(0.0f, 360.0f);
            int pick = random.Range(0, 2);
            // Trees also stay 6 m outside the band where rocks are laid, and off the whole basin,
            // its dry banks included.
            if (roll > chance || !KeepsSightClear(px, pz) || near < w.rockOuter + 6 || InBasin(px, pz)) continue;
            TreeKind kind = near > 190 ? (pick ? TreeKind::Pine : TreeKind::Birch)
                            : region == 2 ? (pick ? TreeKind::Palm : TreeKind::Broadleaf)
                            : region == 1 ? TreeKind::Acacia
                                          : (pick ? TreeKind::Pine : TreeKind::Birch);
            Tree(*kit, trees.transform(), kind, world.OnGround({px, 0, pz}), size, yaw);
        }

    // Rocks and fallen logs round each ground, where the herd bumps into them at its edge.
    for (const Ground& g : Grounds()) {
        int placed = 0;
        // Spots that would block a sight line are skipped and tried again, up to eight tries for
        // each rock wanted. A crowded ground may end up with fewer rocks, but the loop is sure to
        // end.
        for (int attempt = 0; attempt < w.rocksPerGround * 8 && placed < w.rocksPerGround; ++attempt) {
            float angle = random.Range(0.0f, 2.0f * Mathf::PI);
            float r = random.Range(w.rockInner, w.rockOuter);
            float px = g.centre.x + std::sin(angle) * r, pz = g.centre.z + std::cos(angle) * r;
            float yaw = random.Range(0.0f, 360.0f);
            Vector3 size{random.Range(1.2f, 2.6f), random.Range(0.8f, 1.6f), random.Range(1.2f, 2.4f)};
            if (!KeepsSightClear(px, pz)) continue;
            // Every third obstacle placed is a log: with ten placed, the third, sixth and ninth.
            // Refused spots do not count.
            if (placed % 3 == 2)
                Log(*kit, obstacles.transform(), world.OnGround({px, 0, pz}), random.Range(3.0f, 5.0f), yaw);
            else
                Rock(*kit, obstacles.transform(), world.OnGround({px, 0, pz}), size, yaw);
            ++placed;
        }
    }

    // A hunting lodge on open land between the grounds, wherever the sight lines allow.
    for (Vector3 spot : {Vector3{0, 0, -30}, Vector3{0, 0, -120}, Vector3{-60, 0, 40}})
        if (KeepsSightClear(spot.x, spot.z)) {
            // The first spot that keeps the sight lines clear gets the lodge. If none does, the
            // scene has no lodge.
            Lodge(*kit, scenery.transform(), world.OnGround(spot), 20);
            break;
        }

    // Comes after the terrain because each tuft reads its height and colour from it; the call also
    // counts the tufts in `world`.
    world.grass = Grass(world, level, scenery.transform());
    return world;
}

}  // namespace quarry

/*
 * Builds the land of the hunt: a generated heightfield pressed flat around each ground, a coloured
 * mesh over the same heights, then the trees, obstacles and at most one lodge standing on it.
 * Distance to the nearest ground drives the heights, the colours and the choice of trees, so the
 * three change together. The terrain data has to be ready before scenery is placed, because each
 * piece takes its height from it. KeepsSightClear decides for trees, rocks, logs and lodge alike.
 * One random source seeded from the plan feeds the layout, so the same plan repeats it.
 */
#include "content/HuntWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/HuntModels.h"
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
#include "platform/render/MeshShapes.h"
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

float GroundDistance(float x, float z, const Ground& g) {
    return std::hypot(x - g.centre.x, z - g.centre.z);
}

/// Distance on the ground plane to the nearest ground's centre, and that ground.
float NearestGround(float x, float z, int* which = nullptr) {
    // Starting from the largest float means an empty list returns that value and leaves `which`
    // untouched, so callers set their index to 0 first. On a tie the lower index wins, as only a
    // strictly smaller distance replaces the best.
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
    const hunt_plan::World& w = WorldPlan();
    float d = NearestGround(x, z);
    // The ratio is below 0 inside flatRadius and above 1 past flatRadius + blend, so this relies
    // on SmoothStep clamping it. A quarter of the way through the blend gives 0.25 * 0.25 * (3 -
    // 0.5), about 0.16. `blend` must not be 0.
    return Mathf::SmoothStep(0, 1, (d - w.flatRadius) / w.blend);
}

Color GroundColour(float x, float z, float hill) {
    int which = 0;
    NearestGround(x, z, &which);
    // One colour per ground, in the order of Grounds(), so the index must stay within 0 to 2.
    const Color grounds[] = {{0.33f, 0.52f, 0.22f}, {0.7f, 0.62f, 0.36f}, {0.2f, 0.4f, 0.17f}};
    const Color hills{0.38f, 0.44f, 0.26f};
    Color base = Color::Lerp(grounds[which], hills, hill);
    // Noise of 0.5 gives a factor of 1 and leaves the colour as it is; 0 and 1 give 0.85 and 1.15.
    float n = 0.85f + 0.3f * PerlinNoise(x * 0.05f + 31.7f, z * 0.05f + 11.3f);
    return {base.r * n, base.g * n, base.b * n, 1};
}

std::shared_ptr<TerrainData> MakeGround(Vector3 corner) {
    const hunt_plan::World& w = WorldPlan();
    TerrainRecipe recipe = StandardTerrain::Recipe(w.seed, w.heightmapResolution, 0);
    recipe.size = w.size;
    recipe.height.frequency = 0.004f;
    recipe.height.octaves = 4;
    recipe.height.minHeight = w.flatHeight;
    recipe.height.maxHeight = w.flatHeight + w.hillHeight;
    // The recipe's own trees and details are dropped because Build places scenery itself, as
    // objects that obey the sight-line rule.
    recipe.trees.clear();
    recipe.details.clear();
    std::shared_ptr<TerrainData> data = TerrainSynthesis::Generate(recipe, "HuntGround", {corner.x, corner.z});

    // Flatten the hunting grounds: open land where a rifle sees the whole herd.
    Array2D<float> heights = data->heights();
    // One length serves both rows and columns, so the height map has to be square.
    const int n = heights.length0();
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            // Dividing by n - 1 puts the first and last samples exactly on the land's edges: with
            // n = 5 the columns fall at 0, 1/4, 1/2, 3/4 and 1 of the width. GroundMesh must use
            // the same formula, or its colours would drift from the heights.
            float x = corner.x + w.size.x * static_cast<float>(col) / static_cast<float>(n - 1);
            float z = corner.z + w.size.z * static_cast<float>(row) / static_cast<float>(n - 1);
            float& h = heights(row, col);
            // Samples below flatHeight are raised to it first, so the blend never digs a hollow. A
            // sample 20 above flatHeight with a weight of 0.25 ends 5 above it; with a weight of 0
            // it lies on it.
            h = Mathf::Lerp(w.flatHeight, std::max(h, w.flatHeight), HillWeight(x, z));
        }
    data->SetAllHeights(std::move(heights));
    return data;
}

/// The drawn ground: the same heights as a mesh, coloured by the land it lies in.
void GroundMesh(GameObject& terrain, const TerrainData& data, Vector3 corner, ModelKit& kit) {
    const hunt_plan::World& w = WorldPlan();
    const Array2D<float>& heights = data.heights();
    const int n = heights.length0();
    std::shared_ptr<Mesh> mesh = MeshShapes::Heightfield(heights.elements(), n, data.size());
    std::vector<Color> colours(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            float x = corner.x + w.size.x * static_cast<float>(col) / static_cast<float>(n - 1);
            float z = corner.z + w.size.z * static_cast<float>(row) / static_cast<float>(n - 1);
            // Stored row by row to match the order of the heights given to the mesh; any other
            // order would colour the wrong vertices.
            colours[static_cast<std::size_t>(row * n + col)] = GroundColour(x, z, HillWeight(x, z));
        }
    mesh->SetColors(std::move(colours));
    GameObject& ground = CreateGameObject("Ground", &terrain.transform());
    ground.tag = "Finish";
    // The parent stands at the land's corner, so half the size brings the mesh's origin to the
    // middle of the land.
    ground.transform().SetLocalPosition({w.size.x * 0.5f, 0, w.size.z * 0.5f});
    ground.AddComponent<MeshFilter>().mesh = mesh;
    ground.AddComponent<MeshRenderer>().SetSharedMaterial(
        kit.Textured("Grass", ModelKit::Speckle(Color(0.95f, 0.95f, 0.95f), 0.12f, 0.3f, 5), {160, 160}));
}

// ---------------------------------------------------------------- scenery

enum class TreeKind { Pine, Birch, Acacia, Palm, Broadleaf };

// `at` is the foot of the trunk, and `size` scales all measures of the tree. The switch adds the
// crown and sets the trunk's measures; the trunk and its collider are then made from those for
// every kind.
GameObject& Tree(ModelKit& kit, Transform& parent, TreeKind kind, Vector3 at, float size, float yaw) {
    GameObject& tree = CreateGameObject("Tree", &parent);
    tree.tag = "Finish";
    tree.transform().SetPosition(at);
    tree.transform().SetEulerAngles({0, yaw, 0});
    auto bark = kit.Solid(kind == TreeKind::Birch ? Color(0.85f, 0.84f, 0.8f) : Color(0.36f, 0.26f, 0.17f));
    // Each case must set both values: a kind that left them at 0 would get a trunk and collider
    // without extent.
    float trunkHeight = 0, trunkWidth = 0;
    switch (kind) {
        case TreeKind::Pine:
            trunkHeight = 3 * size;
            trunkWidth = 0.35f * size;
            // Three cones, narrowing upwards. At size 1 their centres are at 2.9, 4.7 and 6.5 and
            // their widths 3.2, 2.4 and 1.6; being 2.8 tall and 1.8 apart, neighbours overlap by 1
            // and leave no gap.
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
            // Five steps of 72 degrees make a full turn, so the fronds spread evenly round the
            // trunk's top.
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
    // A capsule's height includes its round ends, so it can't be less than twice the radius, which
    // is trunkWidth.
    trunk.SetHeight(std::max(trunkHeight, trunkWidth));
    trunk.SetCenter({0, trunkHeight * 0.5f, 0});
    return tree;
}

GameObject& Rock(ModelKit& kit, Transform& parent, Vector3 at, Vector3 size, float yaw) {
    GameObject& rock = CreateGameObject("Rock", &parent);
    rock.tag = "Enivorment";
    rock.transform().SetPosition(at);
    rock.transform().SetEulerAngles({0, yaw, 0});
    // The centre is 0.35 of the height above the ground but the stone reaches 0.5 below it, so
    // 0.15 of it is buried. That hides the gap a slope would leave.
    kit.Part(rock.transform(), "Stone", Shape::Sphere, {0, size.y * 0.35f, 0}, size, kit.Solid(Color(0.5f, 0.49f, 0.46f)));
    kit.Part(rock.transform(), "Chip", Shape::Sphere, {size.x * 0.35f, size.y * 0.2f, size.z * 0.2f}, size * 0.5f,
             kit.Solid(Color(0.44f, 0.43f, 0.41f)));
    BoxCollider& box = rock.AddComponent<BoxCollider>();
    // Smaller than the stone's full extent, since a rounded shape doesn't fill the corners of its
    // box.
    box.SetSize(size * 0.85f);
    box.SetCenter({0, size.y * 0.35f, 0});
    return rock;
}

GameObject& Log(ModelKit& kit, Transform& parent, Vector3 at, float length, float yaw) {
    GameObject& log = CreateGameObject("Log", &parent);
    log.tag = "Enivorment";
    log.transform().SetPosition(at);
    log.transform().SetEulerAngles({0, yaw, 0});
    // The cylinder stands along y, and the 90 degree roll lays it along x. The collider therefore
    // has its length on x, and a centre at 0.3, the radius, rests the log on the ground.
    kit.Part(log.transform(), "Trunk", Shape::Cylinder, {0, 0.3f, 0}, {0.6f, length, 0.6f},
             kit.Solid(Color(0.32f, 0.23f, 0.15f)), {0, 0, 90});
    BoxCollider& box = log.AddComponent<BoxCollider>();
    box.SetSize({length, 0.6f, 0.6f});
    box.SetCenter({0, 0.3f, 0});
    return log;
}

GameObject& Lodge(ModelKit& kit, Transform& parent, Vector3 at, float yaw) {
    GameObject& lodge = CreateGameObject("Lodge", &parent);
    lodge.tag = "Finish";
    lodge.transform().SetPosition(at);
    lodge.transform().SetEulerAngles({0, yaw, 0});
    auto wood = kit.Solid(Color(0.45f, 0.31f, 0.18f));
    kit.Part(lodge.transform(), "Walls", Shape::Box, {0, 1.5f, 0}, {8, 3, 6}, wood);
    // The two slabs tilt opposite ways and meet over the middle: 1.6 less half the depth, 1.9 *
    // cos 35, is only about 0.04.
    kit.Part(lodge.transform(), "RoofL", Shape::Box, {0, 3.6f, -1.6f}, {8.6f, 0.2f, 3.8f}, kit.Solid(Color(0.3f, 0.15f, 0.1f)),
             {-35, 0, 0});
    kit.Part(lodge.transform(), "RoofR", Shape::Box, {0, 3.6f, 1.6f}, {8.6f, 0.2f, 3.8f}, kit.Solid(Color(0.3f, 0.15f, 0.1f)),
             {35, 0, 0});
    // The wall's face is at z = 3, so a door centred at 3.01 stands slightly proud of it instead
    // of being hidden inside.
    kit.Part(lodge.transform(), "Door", Shape::Box, {0, 1.0f, 3.01f}, {1.2f, 2, 0.05f}, kit.Solid(Color(0.2f, 0.12f, 0.07f)));
    BoxCollider& box = lodge.AddComponent<BoxCollider>();
    box.SetSize({8, 4.5f, 6});
    box.SetCenter({0, 2.25f, 0});
    return lodge;
}

}  // namespace

// The bearing turns from +z towards +x: bearing 90 at distance 100 gives the centre's x plus 100
// and the same z. The height is left at 0, so a caller needing a point on the land must pass it
// through OnGround. An out-of-range ground index is clamped to 0 to 2.
Vector3 HuntWorld::FiringSpot(const hunt_plan::Level& level) {
    const Ground& g = Grounds()[static_cast<std::size_t>(std::clamp(level.ground, 0, 2))];
    float b = level.firingBearing * Mathf::Deg2Rad;
    return {g.centre.x + std::sin(b) * level.firingDistance, 0, g.centre.z + std::cos(b) * level.firingDistance};
}

// The rifle looks back along the bearing to the ground's centre: 90 gives 270, and 270 gives 450,
// which wraps to 90.
float HuntWorld::FiringYaw(const hunt_plan::Level& level) { return std::fmod(level.firingBearing + 180.0f, 360.0f); }

bool HuntWorld::KeepsSightClear(float x, float z) {
    const hunt_plan::World& w = WorldPlan();
    for (const hunt_plan::Level& level : hunt_plan::Levels()) {
        Vector3 from = FiringSpot(level);
        const Ground& g = Grounds()[static_cast<std::size_t>(std::clamp(level.ground, 0, 2))];
        Vector2 a{from.x, from.z}, b{g.centre.x, g.centre.z}, p{x, z};
        Vector2 ab = b - a;
        // How far along the line the point lies, from 0 at the rifle to 1 at the ground's centre.
        // Clamping measures points beyond either end from that end, and the small minimum avoids
        // dividing by zero when both ends coincide.
        float t = std::clamp(Vector2::Dot(p - a, ab) / std::max(1e-3f, Vector2::Dot(ab, ab)), 0.0f, 1.0f);
        // The open strip changes width evenly along the line: with 4 near and 12 far, the halfway
        // point needs 8.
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

float HuntWorld::HeightAt(float x, float z) const {
    // Without terrain data the land counts as level at the corner's height.
    if (!data) return corner.y;
    Vector3 size = data->size();
    // The lookup takes fractions of the land's size, not world units: a point midway along an edge
    // becomes 0.5.
    return corner.y + data->GetInterpolatedHeight((x - corner.x) / size.x, (z - corner.z) / size.z);
}

HuntWorld HuntWorld::Build(const std::shared_ptr<ModelKit>& kit) {
    const hunt_plan::World& w = WorldPlan();
    HuntWorld world;
    // Centres the land on the world origin, which is why the loops below can use the negated
    // corner as the far edge.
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
    GroundMesh(terrain, *world.data, world.corner, *kit);
    world.terrain = terrain;

    GameObject& scenery = CreateGameObject("Scenery");
    world.scenery = scenery;
    GameObject& trees = CreateGameObject("Trees", &scenery.transform());
    GameObject& obstacles = CreateGameObject("Obstacles", &scenery.transform());
    RandomSource random(w.seed);

    // Trees on a jittered grid: thick around the jungle, sparse acacias on the savanna.
    const float margin = 12;
    for (float z = world.corner.z + margin; z < -world.corner.z - margin; z += w.treeSpacing)
        for (float x = world.corner.x + margin; x < -world.corner.x - margin; x += w.treeSpacing) {
            // Neighbours on the grid are one step apart and each moves by at most 0.45 of a step,
            // so they keep at least 0.1 of a step between them.
            float px = x + random.Range(-0.45f, 0.45f) * w.treeSpacing;
            float pz = z + random.Range(-0.45f, 0.45f) * w.treeSpacing;
            int region = 0;
            float near = NearestGround(px, pz, &region);
            float chance = near > 190 ? w.otherTrees : (region == 2 ? w.jungleTrees : region == 1 ? w.savannaTrees : w.otherTrees);
            // All draws for a cell are made before it can be skipped. Changing a density or a
            // sight line thus adds or removes trees without reshuffling the others or the rocks
            // that follow.
            float roll = random.Range(0.0f, 1.0f);
            float size = random.Range(0.8f, 1.3f), yaw = random.Range(0.0f, 360.0f);
            int pick = random.Range(0, 2);
            // A chance of 0.3 keeps about three cells in ten before the other tests. The last test
            // leaves the ring of obstacles free of trees.
            if (roll > chance || !KeepsSightClear(px, pz) || near < w.rockOuter + 6) continue;
            // The limit of 190 must match the one used for `chance`, or a region would get one
            // kind of tree at another's density.
            TreeKind kind = near > 190 ? (pick ? TreeKind::Pine : TreeKind::Birch)
                            : region == 2 ? (pick ? TreeKind::Palm : TreeKind::Broadleaf)
                            : region == 1 ? TreeKind::Acacia
                                          : (pick ? TreeKind::Pine : TreeKind::Birch);
            Tree(*kit, trees.transform(), kind, world.OnGround({px, 0, pz}), size, yaw);
        }

    // Rocks and fallen logs round each ground, where the herd bumps into them at its edge.
    for (const Ground& g : Grounds()) {
        int placed = 0;
        // Eight tries per wanted piece bound the loop, so a ring mostly taken up by sight lines
        // gets fewer pieces instead of never finishing.
        for (int attempt = 0; attempt < w.rocksPerGround * 8 && placed < w.rocksPerGround; ++attempt) {
            float angle = random.Range(0.0f, 2.0f * Mathf::PI);
            float r = random.Range(w.rockInner, w.rockOuter);
            float px = g.centre.x + std::sin(angle) * r, pz = g.centre.z + std::cos(angle) * r;
            float yaw = random.Range(0.0f, 360.0f);
            // Braces evaluate their values left to right, which keeps the three draws in a fixed
            // order; ordinary function arguments would not.
            Vector3 size{random.Range(1.2f, 2.6f), random.Range(0.8f, 1.6f), random.Range(1.2f, 2.4f)};
            if (!KeepsSightClear(px, pz)) continue;
            // Counts placed pieces, not attempts, so the third, sixth and so on are logs however
            // many spots were refused.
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
            // The first allowed spot wins; if all three are refused there is no lodge.
            Lodge(*kit, scenery.transform(), world.OnGround(spot), 20);
            break;
        }
    return world;
}

}  // namespace quarry

/*
 * Builds a ready-made terrain recipe from plain one-colour textures and empty templates. Recipe
 * registers these under fixed names and then looks each one up by name, so the recipe shares the
 * very objects the registry holds. The names in the two methods must match, because an unknown
 * name gives a null asset and no error.
 */
#include "platform/terrain/StandardTerrain.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Resources.h"

namespace quarry {
namespace {

// The texture carries its registry name itself, so code that holds only the texture can still tell
// which resource it is.
std::shared_ptr<const Texture2D> SolidTexture(const std::string& name, Color color) {
    auto t = std::make_shared<Texture2D>(4, 4, color);
    t->name = name;
    return t;
}

// The callback adds nothing, so the name is all that tells one of these templates from another.
TemplateRef PlainTemplate(const std::string& name) {
    return MakeTemplate(name, [](GameObject&) {});
}

template <typename T>
std::shared_ptr<const T> Need(const char* name) {
    return Resources::Load<T>(name);
}

}  // namespace

void StandardTerrain::RegisterResources() {
    Resources::Add<Texture2D>("Sand", SolidTexture("Sand", Color(0.86f, 0.79f, 0.58f)));
    Resources::Add<Texture2D>("Grass", SolidTexture("Grass", Color(0.30f, 0.52f, 0.20f)));
    Resources::Add<Texture2D>("Dirt", SolidTexture("Dirt", Color(0.45f, 0.35f, 0.24f)));
    Resources::Add<Texture2D>("Rock", SolidTexture("Rock", Color(0.48f, 0.47f, 0.45f)));
    // This colour is the usual encoding of a normal pointing straight out of the surface, so the
    // map adds no relief.
    Resources::Add<Texture2D>("RockNormal", SolidTexture("RockNormal", Color(0.5f, 0.5f, 1.0f)));
    Resources::Add<Texture2D>("Snow", SolidTexture("Snow", Color(0.95f, 0.96f, 0.98f)));
    Resources::Add<Texture2D>("GrassBlade", SolidTexture("GrassBlade", Color(0.35f, 0.6f, 0.22f)));
    Resources::Add<Template>("Pine", PlainTemplate("Pine"));
    Resources::Add<Template>("Birch", PlainTemplate("Birch"));
    Resources::Add<Template>("Fern", PlainTemplate("Fern"));
}

TerrainRecipe StandardTerrain::Recipe(std::uint64_t seed, int heightmapResolution, int treeCount) {
    RegisterResources();
    TerrainRecipe r;
    r.seed = seed;
    r.heightmapResolution = heightmapResolution;
    // 513 height samples a side give 512 here, one per cell between samples. The clamps break that
    // relation at the ends: 9 samples give 16, and above 1025 the base map stays at 1024 while the
    // other two grow on to 4096.
    r.alphamapResolution = std::clamp(heightmapResolution - 1, 16, 4096);
    r.detailResolution = std::clamp(heightmapResolution - 1, 16, 4096);
    r.baseMapResolution = std::clamp(heightmapResolution - 1, 16, 1024);
    r.treeCount = treeCount;

    auto layer = [](const char* diffuse, float tile, const char* normal = nullptr) {
        TerrainLayer l;
        l.diffuseTexture = Need<Texture2D>(diffuse);
        if (normal) l.normalMapTexture = Need<Texture2D>(normal);
        l.tileSize = Vector2(tile, tile);
        return l;
    };
    // Neighbouring ranges overlap: grass starts at 0.08 before sand ends at 0.10, and dirt starts
    // at 0.30 while grass runs on to 0.50.
    SplatRule sand{layer("Sand", 8), 0.0f, 0.10f, 0.0f, 25.0f};
    SplatRule grass{layer("Grass", 10), 0.08f, 0.50f, 0.0f, 28.0f};
    SplatRule dirt{layer("Dirt", 10), 0.30f, 0.60f, 15.0f, 35.0f};
    SplatRule rock{layer("Rock", 16, "RockNormal"), 0.0f, 1.0f, 32.0f, 90.0f};
    // The list below copies the rules, so adjustments to a layer have to be made before it is
    // filled.
    rock.layer.normalScale = 0.8f;
    rock.layer.smoothness = 0.2f;
    SplatRule snow{layer("Snow", 12), 0.55f, 1.0f, 0.0f, 40.0f};
    snow.layer.smoothness = 0.6f;
    r.splats = {sand, grass, dirt, rock, snow};

    // The two height ranges share 0.12 to 0.35; above that only pine is left, and from 0.08 up to
    // 0.12 only birch. Birch sets no share and keeps the default of its rule.
    TreeRule pine;
    pine.prototype = TreePrototype{Need<Template>("Pine"), 0.3f};
    pine.share = 2.0f;
    pine.minHeight = 0.12f;
    pine.maxHeight = 0.55f;
    TreeRule birch;
    birch.prototype = TreePrototype{Need<Template>("Birch"), 0.5f};
    birch.minHeight = 0.08f;
    birch.maxHeight = 0.35f;
    birch.heightScale = Vector2(0.7f, 1.1f);
    r.trees = {pine, birch};

    // Grass is drawn from a texture and fern from a template, so each fills a different source
    // field of its prototype and sets the render mode to go with it.
    DetailRule grassDetail;
    grassDetail.prototype.prototypeTexture = Need<Texture2D>("GrassBlade");
    grassDetail.prototype.renderMode = DetailRenderMode::Grass;
    grassDetail.minHeight = 0.08f;
    grassDetail.maxHeight = 0.5f;
    DetailRule fern;
    fern.prototype.prototype = Need<Template>("Fern");
    fern.prototype.renderMode = DetailRenderMode::VertexLit;
    fern.prototype.minWidth = 0.5f;
    fern.prototype.maxWidth = 1.0f;
    fern.maxDensity = 4;
    fern.minHeight = 0.12f;
    fern.maxHeight = 0.45f;
    fern.maxSteepness = 25.0f;
    fern.patchFrequency = 0.05f;
    r.details = {grassDetail, fern};
    return r;
}

}  // namespace quarry

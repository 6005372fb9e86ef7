/*
 * Supplies the input and the check for tests that send a terrain data through a file: one function
 * builds a fixed sample, another compares two datas field by field. The sample finds its textures
 * and templates in Resources by name, so RegisterSampleResources has to run first in a test. Its
 * values differ between layers, trees and axes, so that a swapped index or a shifted field changes
 * something a comparison can see. ExpectSameData treats its second argument as the restored one,
 * and two of its checks apply to that side alone.
 */
#pragma once
// Shared by the terrain suites: a scratch folder, a small terrain that uses every part
// of the file (layers with and without normal maps, two splat maps, trees, details with
// a density above 255), and a comparison of two terrain datas.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Resources.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "tests/support/ScratchDir.h"

namespace quarry::terraintest {

/// Scratch folders of the terrain tests; `dir / "name"` gives a path string.
class ScratchDir : public quarry::testing::ScratchDir {
public:
    ScratchDir() : quarry::testing::ScratchDir("quarry-terrain") {}
    // Returns a string because the functions under test take string paths. Slashes in the name are
    // fine, but no folder is created here, and an absolute name would replace the scratch path, as
    // std::filesystem joins paths that way.
    std::string operator/(const std::string& name) const { return (path() / name).string(); }
};

// Two calls with the same name make two separate textures, so code that wants the same object
// again has to load the registered one.
inline std::shared_ptr<const Texture2D> NamedTexture(const std::string& name) {
    auto t = std::make_shared<Texture2D>(2, 2, Color::white());
    t->name = name;
    return t;
}

/// Registers the resources the sample terrain names.
inline void RegisterSampleResources() {
    // These eight names must cover each texture that MakeSampleData loads: the six diffuse ones,
    // RockNormal and GrassBlade.
    for (const char* name : {"Grass", "Rock", "RockNormal", "Sand", "Mud", "Snow", "Moss", "GrassBlade"})
        Resources::Add<Texture2D>(name, NamedTexture(name));
    // The builders are empty, since the sample needs these templates as things to refer to and not
    // for their contents.
    for (const char* name : {"Pine", "Birch", "Fern"})
        Resources::Add<Template>(name, MakeTemplate(name, [](GameObject&) {}));
}

/// A 17 x 17 terrain with 6 layers (two splat maps), 2 tree prototypes and 3 trees, and 2
/// detail layers of 8 x 8. Call RegisterSampleResources first.
inline std::shared_ptr<TerrainData> MakeSampleData(const std::string& name = "Sample data") {
    auto d = std::make_shared<TerrainData>();
    d->name = name;
    // Three different extents, so a mix-up of width, height and length cannot go unnoticed.
    d->SetSize({200, 50, 300});
    d->SetHeightmapResolution(17);
    d->SetBaseMapResolution(64);
    d->SetAlphamapResolution(8);
    d->SetDetailResolution(8, 16);
    d->wavingGrassAmount = 0.25f;
    d->wavingGrassSpeed = 0.75f;
    d->wavingGrassStrength = 0.125f;
    d->wavingGrassTint = Color(0.1f, 0.2f, 0.3f, 0.4f);

    std::vector<TerrainLayer> layers;
    const char* diffuse[] = {"Grass", "Rock", "Sand", "Mud", "Snow", "Moss"};
    // Layer i gets values that grow with i, for instance metallic 0.3 and tile width 13 for i = 3,
    // so layers read back in the wrong order do not match.
    for (int i = 0; i < 6; ++i) {
        TerrainLayer l;
        l.diffuseTexture = Resources::Load<Texture2D>(diffuse[i]);
        l.metallic = 0.1f * static_cast<float>(i);
        l.smoothness = 0.05f * static_cast<float>(i);
        l.tileSize = Vector2(10.0f + static_cast<float>(i), 12);
        l.tileOffset = Vector2(0.5f, static_cast<float>(i));
        // Layer 1 alone has a normal map; the other five cover the case without one and keep the
        // default normalScale.
        if (i == 1) {
            l.normalMapTexture = Resources::Load<Texture2D>("RockNormal");
            l.normalScale = 0.7f;
        }
        layers.push_back(l);
    }
    // Must come before the splat maps are painted: the loop below runs to alphamapTextureCount(),
    // which follows from the layers. Six layers at four channels a map need two maps.
    d->SetTerrainLayers(layers);
    d->SetTreePrototypes({TreePrototype{Resources::Load<Template>("Pine"), 0.25f},
                          TreePrototype{Resources::Load<Template>("Birch"), 0.5f}});
    DetailPrototype grass;
    grass.prototypeTexture = Resources::Load<Texture2D>("GrassBlade");
    grass.renderMode = DetailRenderMode::GrassBillboard;
    grass.dryColor = Color(0.9f, 0.8f, 0.1f, 1);
    DetailPrototype fern;
    // The fern refers to a template where the grass has a texture. ExpectSameData wants this
    // reference to be empty in the restored data while the fern's other fields survive.
    fern.prototype = Resources::Load<Template>("Fern");
    fern.renderMode = DetailRenderMode::VertexLit;
    fern.minWidth = 0.3f;
    fern.maxHeight = 3.5f;
    fern.noiseSpread = 0.6f;
    d->SetDetailPrototypes({grass, fern});

    Array2D<float> heights(17, 17);
    // Steps of 1/16 from 0 to 1, which a float holds exactly. The factors differ so that a
    // transposed map shows: x = 1, z = 0 gives 7/16, while x = 0, z = 1 gives 13/16.
    for (int z = 0; z < 17; ++z)
        for (int x = 0; x < 17; ++x) heights(z, x) = static_cast<float>((x * 7 + z * 13) % 17) / 16.0f;
    d->SetAllHeights(heights);

    // Writes raw bytes straight into the data's own textures. They are not weights that add up to
    // 255: x = 7, y = 7 in map 1 is (211, 210, 115, 100). The largest value is 211, so the casts
    // lose nothing.
    for (int m = 0; m < d->alphamapTextureCount(); ++m) {
        auto map = d->GetAlphamapTexture(m);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                map->SetPixel32(x, y,
                                Color32{static_cast<std::uint8_t>(x * 30 + m), static_cast<std::uint8_t>(y * 30),
                                        static_cast<std::uint8_t>(255 - x * 20), static_cast<std::uint8_t>(m * 100)});
    }

    TreeInstance a;
    a.position = Vector3(0.25f, 0.5f, 0.75f);
    a.widthScale = 1.25f;
    a.heightScale = 0.75f;
    a.rotation = 1.5f;
    a.color = Color32{10, 20, 30, 40};
    a.lightmapColor = Color32{250, 240, 230, 220};
    // b starts as a copy of a, so it differs in position, prototype and rotation alone; its index
    // 1 means Birch, which the prototype list above must already hold.
    TreeInstance b = a;
    b.position = Vector3(0.9f, 0.1f, 0.0f);
    b.prototypeIndex = 1;
    b.rotation = 6.0f;
    // c leaves everything but the position at its default, and sits on the edge of the 0 to 1
    // range.
    TreeInstance c;
    c.position = Vector3(0.0f, 0.0f, 1.0f);
    d->SetTreeInstances({a, b, c});

    Array2D<int> density(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) density(y, x) = (x + y) % 5;
    // Row 3, column 4, replacing the 2 that the pattern gives. 200 still fits an unsigned byte but
    // not a signed one.
    density(3, 4) = 200;
    d->SetDetailLayer(0, 0, 0, density);
    density(3, 4) = 300;  // only the low byte is kept: 44
    d->SetDetailLayer(0, 0, 1, density);
    return d;
}

/// Expects `b` to equal `a` in everything the file keeps.
inline void ExpectSameData(const TerrainData& a, const TerrainData& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_EQ(a.heightmapResolution(), b.heightmapResolution());
    EXPECT_EQ(a.baseMapResolution(), b.baseMapResolution());
    EXPECT_EQ(a.alphamapResolution(), b.alphamapResolution());
    EXPECT_EQ(a.detailResolution(), b.detailResolution());
    // Compared with the literal 16 and not with a's value, so b must report 16 whatever a was
    // built with.
    EXPECT_EQ(b.detailResolutionPerPatch(), 16);
    EXPECT_EQ(a.wavingGrassAmount, b.wavingGrassAmount);
    EXPECT_EQ(a.wavingGrassSpeed, b.wavingGrassSpeed);
    EXPECT_EQ(a.wavingGrassStrength, b.wavingGrassStrength);
    EXPECT_EQ(a.wavingGrassTint, b.wavingGrassTint);
    EXPECT_EQ(a.heights(), b.heights());

    // The size is asserted because the loop indexes b by a's count. A failed ASSERT leaves this
    // helper but not the test that called it.
    ASSERT_EQ(a.terrainLayers().size(), b.terrainLayers().size());
    for (std::size_t i = 0; i < a.terrainLayers().size(); ++i) {
        const TerrainLayer &x = a.terrainLayers()[i], &y = b.terrainLayers()[i];
        EXPECT_EQ(x.diffuseTexture, y.diffuseTexture) << "layer " << i;
        EXPECT_EQ(x.normalMapTexture, y.normalMapTexture) << "layer " << i;
        EXPECT_EQ(x.normalScale, y.normalScale) << "layer " << i;
        EXPECT_EQ(x.metallic, y.metallic) << "layer " << i;
        EXPECT_EQ(x.smoothness, y.smoothness) << "layer " << i;
        EXPECT_EQ(x.tileSize, y.tileSize) << "layer " << i;
        EXPECT_EQ(x.tileOffset, y.tileOffset) << "layer " << i;
    }
    ASSERT_EQ(a.alphamapTextureCount(), b.alphamapTextureCount());
    for (int m = 0; m < a.alphamapTextureCount(); ++m) {
        // The four-iterator form of std::equal also fails on different lengths, so a map of
        // another size is reported and not read past its end.
        auto pa = a.GetAlphamapTexture(m)->pixels(), pb = b.GetAlphamapTexture(m)->pixels();
        EXPECT_TRUE(std::equal(pa.begin(), pa.end(), pb.begin(), pb.end())) << "splat map " << m;
    }

    ASSERT_EQ(a.treePrototypes().size(), b.treePrototypes().size());
    for (std::size_t i = 0; i < a.treePrototypes().size(); ++i) {
        EXPECT_EQ(a.treePrototypes()[i].prefab, b.treePrototypes()[i].prefab);
        EXPECT_EQ(a.treePrototypes()[i].bendFactor, b.treePrototypes()[i].bendFactor);
    }
    EXPECT_EQ(a.treeInstances(), b.treeInstances());

    ASSERT_EQ(a.detailPrototypes().size(), b.detailPrototypes().size());
    for (std::size_t i = 0; i < a.detailPrototypes().size(); ++i) {
        const DetailPrototype &x = a.detailPrototypes()[i], &y = b.detailPrototypes()[i];
        EXPECT_EQ(x.bendFactor, y.bendFactor);
        EXPECT_EQ(x.dryColor, y.dryColor);
        EXPECT_EQ(x.healthyColor, y.healthyColor);
        EXPECT_EQ(x.maxHeight, y.maxHeight);
        EXPECT_EQ(x.maxWidth, y.maxWidth);
        EXPECT_EQ(x.minHeight, y.minHeight);
        EXPECT_EQ(x.minWidth, y.minWidth);
        EXPECT_EQ(x.noiseSpread, y.noiseSpread);
        EXPECT_EQ(x.prototypeTexture, y.prototypeTexture);
        EXPECT_EQ(x.renderMode, y.renderMode);
        EXPECT_FALSE(y.prototype) << "the prototype object is not restored";
    }
}

}  // namespace quarry::terraintest

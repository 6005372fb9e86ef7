// The terrain save file: what goes in comes back, bad files create nothing, a failed save
// leaves the old file, and names from the file only ever reach the resource registry.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/DataDirectory.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/terrain/Resources.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainCollider.h"
#include "terrain/R_SerializationHelper.h"
#include "terrain/TerrainSerialization.h"
#include "tests/support/EngineFixture.h"
#include "tests/terrain/TerrainTestKit.h"

namespace quarry {
namespace {

using terraintest::ExpectSameData;
using terraintest::MakeSampleData;
using terraintest::ScratchDir;
using Bytes = std::vector<std::uint8_t>;

// The base constructor resets the shared statics and creates the engine before this one runs, so
// the sample resources are registered after the reset. Terrain files store names, and loading
// needs those names to be in the registry.
class TerrainFileTest : public testing::EngineTest {
protected:
    TerrainFileTest() { terraintest::RegisterSampleResources(); }

    // Builds a terrain with its settings changed. The plain number settings all differ from one
    // another, so two fields swapped in the record would break the comparison after a load. The
    // data may be null, which gives a terrain that saving skips.
    Terrain& MakeTerrain(const std::string& name, std::shared_ptr<TerrainData> data) {
        GameObject& go = Terrain::CreateTerrainGameObject(std::move(data), name);
        go.transform().SetPosition({-1024, 5, 512});
        Terrain& t = *go.GetComponent<Terrain>();
        t.basemapDistance = 750;
        t.shadowCastingMode = ShadowCastingMode::TwoSided;
        t.collectDetailPatches = false;
        t.detailObjectDensity = 0.5f;
        t.detailObjectDistance = 120;
        t.drawHeightmap = false;
        t.heightmapMaximumLOD = 2;
        t.heightmapPixelError = 8;
        t.lightmapIndex = 3;
        t.lightmapScaleOffset = Vector4(0.5f, 0.5f, 0.25f, 0);
        t.materialTemplate = "TerrainMaterial";
        t.realtimeLightmapIndex = 1;
        t.reflectionProbeUsage = ReflectionProbeUsage::Simple;
        t.treeBillboardDistance = 60;
        t.treeCrossFadeLength = 7;
        t.treeDistance = 900;
        t.treeMaximumFullLODCount = 20;
        return t;
    }

    // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value;
    // after a failure the test goes on with whatever bytes there are.
    Bytes Encode(std::vector<const Terrain*> list) {
        Bytes bytes;
        std::string error;
        EXPECT_TRUE(TerrainSerialization::EncodeTerrains(list, bytes, &error)) << error;
        return bytes;
    }

    // Compared before and after a failed load to show that no half-built object stays in the
    // scene.
    std::size_t objectCount() const { return engine->AllObjects().size(); }

    ScratchDir dir;
};

TEST_F(TerrainFileTest, SavedTerrainLoadsBackEqual) {
    Terrain& original = MakeTerrain("Valley", MakeSampleData());
    const std::string path = dir / "MyTerrain.dat";
    ASSERT_TRUE(TerrainSerialization::SaveTerrains(path, {Ref<Terrain>(original)}));

    std::string error;
    std::vector<Ref<Terrain>> loaded = TerrainSerialization::LoadTerrain(path, &error);
    ASSERT_EQ(loaded.size(), 1u) << error;
    Terrain& copy = *loaded[0];
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.gameObject().name, "Valley");
    EXPECT_EQ(copy.GetPosition(), Vector3(-1024, 5, 512));

    // The expected settings are the original's with one known difference, so any setting that is
    // lost, the material aside, fails the comparison.
    TerrainProperties expected = original.properties();
    expected.materialTemplate.reset();  // the material is not restored
    EXPECT_TRUE(copy.properties() == expected);

    ASSERT_TRUE(copy.terrainData);
    ExpectSameData(*original.terrainData, *copy.terrainData);
    // Layer 0 survives whole, but layer 1 cannot be compared as a whole: its cell (3, 4) holds
    // 300, which is stored in one byte as 300 - 256 = 44. A neighbouring cell shows that the rest
    // of the layer is not disturbed.
    EXPECT_EQ(copy.terrainData->detailLayer(0), original.terrainData->detailLayer(0));
    EXPECT_EQ(copy.terrainData->detailLayer(1)(3, 4), 44) << "a density of 300 keeps its low byte";
    EXPECT_EQ(copy.terrainData->detailLayer(1)(3, 3), original.terrainData->detailLayer(1)(3, 3));

    auto* collider = copy.gameObject().GetComponent<TerrainCollider>();
    ASSERT_NE(collider, nullptr) << "a loaded terrain comes with its collider";
    // The collider must share the terrain's data object; an equal copy would not do.
    EXPECT_EQ(collider->terrainData(), copy.terrainData);
}

TEST_F(TerrainFileTest, MissingTerrainsAreSkippedAndNotCounted) {
    Terrain& kept = MakeTerrain("Kept", MakeSampleData());
    Terrain& noData = MakeTerrain("No data", nullptr);
    Ref<Terrain> destroyed(MakeTerrain("Gone", MakeSampleData()));
    // The object is gone only once a frame has run, after which the reference tests false. The
    // assertion makes sure the save below really meets a dead reference.
    engine->Destroy(destroyed->gameObject());
    engine->RunFrame(1.0 / 60);
    ASSERT_FALSE(destroyed);

    const std::string path = dir / "t.dat";
    // The dead reference comes first and the terrain without data last, so skipping is tested on
    // both sides of the one that is kept.
    ASSERT_TRUE(TerrainSerialization::SaveTerrains(path, {destroyed, Ref<Terrain>(kept), Ref<Terrain>(noData)}));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes, nullptr));
    std::size_t cursor = 0;
    // The file begins with the terrain count, which must be the number of records written (1) and
    // not the length of the list (3); otherwise the loader would look for records that are not
    // there.
    EXPECT_EQ(R_SerializationHelper::DeserializeInt(bytes, cursor), 1);
    EXPECT_EQ(TerrainSerialization::LoadTerrain(path).size(), 1u);

    // Saving nothing still writes a valid file, a count of zero and no more. Its load returns an
    // empty list, just as a failed load does, so callers that must tell them apart need the error
    // text.
    ASSERT_TRUE(TerrainSerialization::SaveTerrain(path, nullptr));
    ASSERT_TRUE(ReadWholeFile(path, bytes, nullptr));
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0}));
    EXPECT_TRUE(TerrainSerialization::LoadTerrain(path).empty());
}

TEST_F(TerrainFileTest, LayerWithoutNormalMapWritesOnlyTheFlag) {
    auto data = MakeSampleData();
    auto layers = data->terrainLayers();
    layers.resize(1);  // the first sample layer has no normal map
    // This scale is set on a layer without a normal map, so it is not written; the check at the
    // end expects the default, not 0.3.
    layers[0].normalScale = 0.3f;
    data->SetTerrainLayers(layers);
    Terrain& t = MakeTerrain("Flat", data);

    // The two encodings differ only in the normal map of the single layer, so the difference in
    // size is exactly what the map adds: 4 + 10 for the name and 4 for the scale.
    Bytes withoutNormal = Encode({&t});
    layers[0].normalMapTexture = Resources::Load<Texture2D>("RockNormal");
    data->SetTerrainLayers(layers);
    Bytes withNormal = Encode({&t});
    // The name ("RockNormal": 4 + 10 bytes) and the normal scale (4 bytes).
    EXPECT_EQ(withNormal.size() - withoutNormal.size(), 18u);

    layers[0].normalMapTexture.reset();
    data->SetTerrainLayers(layers);
    std::vector<Ref<Terrain>> loaded = TerrainSerialization::LoadTerrainFromBytes(withoutNormal);
    ASSERT_EQ(loaded.size(), 1u);
    const TerrainLayer& l = loaded[0]->terrainData->terrainLayers().at(0);
    EXPECT_FALSE(l.normalMapTexture);
    EXPECT_EQ(l.normalScale, TerrainLayer{}.normalScale) << "the default normal scale";
}

TEST_F(TerrainFileTest, MissingFileLogsNotFoundAndCreatesNothing) {
    const std::string path = dir / "absent.dat";
    // Taken after the path is built and before the load, so a terrain created for a missing file
    // would raise the count.
    std::size_t before = objectCount();
    LogCapture log;
    EXPECT_TRUE(TerrainSerialization::LoadTerrain(path).empty());
    EXPECT_TRUE(log.contains(path + " not found."));
    EXPECT_EQ(objectCount(), before);
}

TEST_F(TerrainFileTest, UnsaveableTerrainLeavesTheOldFile) {
    const std::string path = dir / "t.dat";
    Terrain& good = MakeTerrain("Good", MakeSampleData());
    // A first good save provides the file whose bytes must survive the failing saves below.
    ASSERT_TRUE(TerrainSerialization::SaveTerrain(path, &good));
    std::vector<std::uint8_t> before;
    ASSERT_TRUE(ReadWholeFile(path, before, nullptr));

    // Each case damages one part of otherwise valid sample data. The number in the message is the
    // zero-based index of the damaged entry, so layers[2] is reported as layer 2.
    struct Case {
        const char* what;
        std::function<void(TerrainData&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"layer without diffuse texture",
         [](TerrainData& d) {
             auto layers = d.terrainLayers();
             layers[2].diffuseTexture.reset();
             d.SetTerrainLayers(layers);
         },
         "texture layer 2 has no diffuse texture"},
        {"tree prototype without template",
         [](TerrainData& d) {
             auto p = d.treePrototypes();
             p[1].prefab.reset();
             d.SetTreePrototypes(p);
         },
         "tree prototype 1 has no template"},
    };
    for (const Case& c : cases) {
        auto data = MakeSampleData();
        c.spoil(*data);
        Terrain& bad = MakeTerrain("Bad", data);
        std::string error;
        LogCapture log;
        // The good terrain is listed first, so a save that wrote records straight to the target
        // would already have replaced the old file before it met the bad one.
        EXPECT_FALSE(TerrainSerialization::SaveTerrains(path, {Ref<Terrain>(good), Ref<Terrain>(bad)}, &error))
            << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(log.contains("cannot save terrains to " + path)) << c.what;
        std::vector<std::uint8_t> after;
        ASSERT_TRUE(ReadWholeFile(path, after, nullptr));
        EXPECT_EQ(after, before) << c.what << ": the old file stays";
        // No temporary file may stay beside the target after a failed save.
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }
}

// Cuts a file of two terrains at each possible length, from no bytes to one byte short. Cuts in
// the second record matter most: the first is complete by then, and still must not appear in the
// scene.
TEST_F(TerrainFileTest, EveryPrefixOfAValidFileIsRejectedAndCreatesNothing) {
    Terrain& a = MakeTerrain("A", MakeSampleData("A data"));
    Terrain& b = MakeTerrain("B", MakeSampleData("B data"));
    const Bytes valid = Encode({&a, &b});
    const std::size_t before = objectCount();
    LogCapture quiet;
    for (std::size_t n = 0; n < valid.size(); ++n) {
        std::string error;
        std::vector<Ref<Terrain>> loaded = TerrainSerialization::LoadTerrainFromBytes(
            std::span<const std::uint8_t>(valid.data(), n), &error);
        // Fatal assertions stop at the first bad length, so a defect is reported once and not for
        // each remaining prefix.
        ASSERT_TRUE(loaded.empty()) << "prefix of " << n << " bytes";
        ASSERT_NE(error.find("at byte "), std::string::npos) << "prefix of " << n << ": " << error;
    }
    EXPECT_EQ(objectCount(), before) << "no failed load leaves an object behind";
    // The uncut bytes load both terrains, which shows that the failures above came from the cut
    // and not from the data.
    EXPECT_EQ(TerrainSerialization::LoadTerrainFromBytes(valid).size(), 2u);
}

TEST_F(TerrainFileTest, CorruptedFilesAreRejectedWithTheFieldAndByte) {
    Terrain& t = MakeTerrain("T", MakeSampleData());
    const Bytes valid = Encode({&t});
    // Where the data record's fields sit: its record written alone, minus the terrain's part.
    Bytes record;
    std::string unused;
    ASSERT_TRUE(TerrainSerialization::SerializeTerrain(record, t, &unused));
    Bytes dataOnly;
    ASSERT_TRUE(TerrainSerialization::SerializeTerrainData(dataOnly, *t.terrainData, &unused));
    // The data record comes last inside the terrain record, so the difference in size is the
    // length of the terrain's own part; the leading 4 is the terrain count. The resolution then
    // follows the name, which is a 4-byte length and its characters.
    const std::size_t dataStart = 4 + record.size() - dataOnly.size();
    const std::size_t resolutionAt = dataStart + 4 + t.terrainData->name.size();
    const std::size_t layerCountAt = resolutionAt + 16 + 12 + 12 + 16;
    // Counted back from the end of the file: two blocks of 8 + 64 bytes, three trees of 60 bytes
    // and the count itself, 328 bytes in all. This holds only for the current sample data, so a
    // change to its trees or to what follows them moves the offset.
    const std::size_t treeCountAt = valid.size() - 2 * (8 + 64) - 3 * 60 - 4;
    const std::size_t firstPrototypeIndexAt = treeCountAt + 4 + 48;

    // Copies bytes because the offsets follow names of any length and need not be aligned for an
    // integer.
    auto setInt = [](Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); };
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
        const char* field;
    };
    // The field named in the error shows which check caught the damage. A resolution of 100,000
    // fails its own range check, while 16 passes that and fails only when the grid turns out to
    // have another size. The foreign file has no marker to miss: its first four bytes are simply
    // read as a count, 67,324,752, far more than 10 bytes can hold.
    const Case cases[] = {
        {"terrain count far beyond the file", [&](Bytes& b) { setInt(b, 0, 1'000'000); }, "terrain count"},
        {"negative terrain count", [&](Bytes& b) { setInt(b, 0, -1); }, "terrain count"},
        {"height-map resolution out of range", [&](Bytes& b) { setInt(b, resolutionAt, 100'000); },
         "height-map resolution"},
        {"height-map resolution unlike the grid", [&](Bytes& b) { setInt(b, resolutionAt, 16); }, "height map"},
        {"layer count beyond the file", [&](Bytes& b) { setInt(b, layerCountAt, 0x7FFFFFFF); }, "texture layer count"},
        {"tree count beyond the file", [&](Bytes& b) { setInt(b, treeCountAt, 50'000'000); }, "tree instance count"},
        {"tree of a prototype that does not exist", [&](Bytes& b) { setInt(b, firstPrototypeIndexAt, 9); },
         "prototype index"},
        {"bytes after the last record", [](Bytes& b) { b.push_back(0); }, "end of file"},
        {"foreign file", [](Bytes& b) { b.assign({'P', 'K', 3, 4, 20, 0, 0, 0, 8, 0}); }, "terrain count"},
    };
    const std::size_t before = objectCount();
    LogCapture quiet;
    for (const Case& c : cases) {
        Bytes bad = valid;
        c.spoil(bad);
        std::string error;
        EXPECT_TRUE(TerrainSerialization::LoadTerrainFromBytes(bad, &error).empty()) << c.what;
        EXPECT_NE(error.find(c.field), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("at byte "), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_EQ(objectCount(), before);

    // Damage inside an embedded image is the image decoder's to find.
    Bytes flipped = valid;
    // Zero can stand for not found, because the file starts with the terrain count and no image
    // can begin there.
    std::size_t png = 0;
    for (std::size_t i = 0; i + 4 <= flipped.size(); ++i)
        if (flipped[i] == 0x89 && flipped[i + 1] == 'P' && flipped[i + 2] == 'N' && flipped[i + 3] == 'G') {
            png = i;
            break;
        }
    ASSERT_GT(png, 0u);
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, so byte 40 lies in the
    // chunk after them. The image can still be recognised and its size read; the damage shows only
    // when the decoder goes further.
    flipped[png + 40] ^= 0x5A;
    std::string error;
    EXPECT_TRUE(TerrainSerialization::LoadTerrainFromBytes(flipped, &error).empty());
    EXPECT_NE(error.find("splat map 0 / PNG image"), std::string::npos) << error;
}

TEST_F(TerrainFileTest, NamesFindResourcesOnlyAndOfTheRightKind) {
    Terrain& t = MakeTerrain("T", MakeSampleData());
    const Bytes valid = Encode({&t});

    // A name that finds nothing gives no texture or template.
    Resources::Remove("Rock");
    Resources::Remove("Birch");
    std::vector<Ref<Terrain>> loaded = TerrainSerialization::LoadTerrainFromBytes(valid);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_FALSE(loaded[0]->terrainData->terrainLayers()[1].diffuseTexture);
    EXPECT_TRUE(loaded[0]->terrainData->terrainLayers()[0].diffuseTexture);
    EXPECT_FALSE(loaded[0]->terrainData->treePrototypes()[1].prefab);

    // A name that finds a resource of another kind fails the load.
    Resources::Add<Template>("Rock", MakeTemplate("Rock", [](GameObject&) {}));
    std::string error;
    const std::size_t before = objectCount();
    LogCapture quiet;
    EXPECT_TRUE(TerrainSerialization::LoadTerrainFromBytes(valid, &error).empty());
    EXPECT_NE(error.find("texture layer 1 / diffuse texture name"), std::string::npos) << error;
    EXPECT_NE(error.find("not a texture"), std::string::npos) << error;
    EXPECT_EQ(objectCount(), before);

    // A name shaped like a path is only ever a registry key.
    terraintest::RegisterSampleResources();
    auto data = MakeSampleData();
    auto layers = data->terrainLayers();
    // This texture is used by the layer but never added to the registry. Its name is saved like
    // any other, and on loading the lookup finds nothing, so the layer comes back without a
    // diffuse texture.
    auto sneaky = std::make_shared<Texture2D>(2, 2);
    sneaky->name = "../../etc/passwd";
    layers[0].diffuseTexture = sneaky;
    data->SetTerrainLayers(layers);
    Terrain& odd = MakeTerrain("Odd", data);
    loaded = TerrainSerialization::LoadTerrainFromBytes(Encode({&odd}));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_FALSE(loaded[0]->terrainData->terrainLayers()[0].diffuseTexture);
}

TEST_F(TerrainFileTest, TriggersSaveAndLoadTheDataFolderFile) {
    // The test does not create this subfolder, so the save has to succeed in a data folder that
    // did not exist beforehand.
    Application::SetPersistentDataPath(dir.path() / "data");
    Terrain& t = MakeTerrain("Triggered", MakeSampleData());
    GameObject& tool = engine->CreateObject("Terrain tool");
    auto& serialization = tool.AddComponent<TerrainSerialization>();
    serialization.terrains = {Ref<Terrain>(t)};

    EXPECT_EQ(TerrainSerialization::FilePath(), (dir.path() / "data").string() + "/MyTerrain.dat");
    // The flags work as one-shot triggers: set one, run a frame, and the component does the work
    // and clears it. If the flag stayed set, the next frame would save or load again.
    serialization.serialize = true;
    engine->RunFrame(1.0 / 60);
    EXPECT_FALSE(serialization.serialize);
    EXPECT_TRUE(std::filesystem::exists(TerrainSerialization::FilePath()));

    std::size_t before = engine->FindObjectsOfType<Terrain>().size();
    serialization.deserialize = true;
    engine->RunFrame(1.0 / 60);
    EXPECT_FALSE(serialization.deserialize);
    EXPECT_EQ(engine->FindObjectsOfType<Terrain>().size(), before + 1) << "the loaded terrain stays in the scene";
    // Sets the data path back for whatever runs next. The checks above are all non-fatal, so this
    // line is reached even when one of them fails.
    Application::SetPersistentDataPath(ResolveDataDirectory(std::nullopt));
}

}  // namespace
}  // namespace quarry

namespace quarry {
namespace {

class TerrainFileLimitsTest : public testing::EngineTest {
protected:
    TerrainFileLimitsTest() { terraintest::RegisterSampleResources(); }
    // The name is one character long, and the fixed offsets in the tests below count on that: 4 +
    // 4 + 1 skips the terrain count, the name's length and the name.
    Terrain& MakeTerrain(std::shared_ptr<TerrainData> data) {
        return *Terrain::CreateTerrainGameObject(std::move(data), "T").GetComponent<Terrain>();
    }
    static Bytes Encode(const Terrain& t) {
        Bytes bytes;
        std::string error;
        EXPECT_TRUE(TerrainSerialization::EncodeTerrains({&t}, bytes, &error)) << error;
        return bytes;
    }
    std::size_t objectCount() const { return engine->AllObjects().size(); }
    static void SetInt(Bytes& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }
    static void SetFloat(Bytes& b, std::size_t at, float v) { std::memcpy(b.data() + at, &v, 4); }
    // Where the data record starts: the terrain record alone, minus its data part.
    static std::size_t DataStart(const Terrain& t) {
        Bytes record, dataOnly;
        std::string unused;
        TerrainSerialization::SerializeTerrain(record, t, &unused);
        TerrainSerialization::SerializeTerrainData(dataOnly, *t.terrainData, &unused);
        return 4 + record.size() - dataOnly.size();
    }
};

// Small images that declare large splat maps decode to far more than the file: the total is
// checked against the budget before anything is decoded, and the error names the budget.
TEST_F(TerrainFileLimitsTest, DecodedSizeIsBoundedBeforeDecoding) {
    auto data = MakeSampleData();
    std::vector<TerrainLayer> layers;
    // Cycles through the six sample layers to reach 100. A splat map holds four layers, which
    // gives 25 maps.
    for (int i = 0; i < 100; ++i) layers.push_back(data->terrainLayers()[static_cast<std::size_t>(i % 6)]);
    data->SetTerrainLayers(layers);  // 25 splat maps
    Terrain& t = MakeTerrain(data);
    Bytes bomb = Encode(t);
    const std::size_t alphamapAt = DataStart(t) + 4 + data->name.size() + 8;
    // Only the declared resolution changes; the images stay small. The declared total is 25 x 64 =
    // 1600 MiB against a budget of 768 MiB, so the load must stop at this field.
    SetInt(bomb, alphamapAt, TerrainData::kMaxTextureResolution);  // 25 x 64 MiB declared
    std::string error;
    LogCapture quiet;
    EXPECT_TRUE(TerrainSerialization::LoadTerrainFromBytes(bomb, &error).empty());
    EXPECT_NE(error.find("budget"), std::string::npos) << error;
    EXPECT_NE(error.find(std::to_string(TerrainSerialization::kMaxDecodedBytes >> 20) + " MiB"), std::string::npos)
        << error;
    EXPECT_NE(error.find("splat-map resolution"), std::string::npos) << error;

    // The budget counts everything one reader decodes, so a file's records share it.
    const Bytes empty;
    FieldReader r(empty);
    const std::uint64_t budget = TerrainSerialization::kMaxDecodedBytes;
    EXPECT_TRUE(r.Charge(0, "terrain 0", budget / 2 + 1, budget));
    EXPECT_FALSE(r.Charge(0, "terrain 1", budget / 2, budget));
    EXPECT_NE(r.error().text().find("over the 768 MiB budget"), std::string::npos) << r.error().text();
}

// Every float of the file follows the terrain position's rule: NaN and infinity are refused.
TEST_F(TerrainFileLimitsTest, NonFiniteFloatsAreRefusedEverywhere) {
    Terrain& t = MakeTerrain(MakeSampleData());
    const Bytes valid = Encode(t);
    const std::size_t dataStart = DataStart(t);
    // Skips the data name and then 16 + 12 bytes of fields to reach the first waving-grass value.
    const std::size_t wavingAt = dataStart + 4 + t.terrainData->name.size() + 16 + 12;
    const std::size_t treeCountAt = valid.size() - 2 * (8 + 64) - 3 * 60 - 4;
    const std::size_t firstTree = treeCountAt + 4;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Offsets into the valid file. The first skips the count, the name and the 12-byte position;
    // the second goes on past the distance and the two fields after it. Inside a 60-byte tree
    // record, 36 + 4 is the second component of the position, so one bad component is enough to
    // refuse the vector. NaN and both infinities are used.
    const struct {
        const char* field;
        std::size_t at;
        float value;
    } cases[] = {
        {"base-map distance", 4 + 4 + 1 + 12, nan},
        {"detail object density", 4 + 4 + 1 + 12 + 4 + 4 + 1, inf},
        {"waving grass amount", wavingAt, -inf},
        {"tree colour", firstTree, nan},
        {"tree height scale", firstTree + 16, inf},
        {"tree position", firstTree + 36 + 4, nan},
        {"tree rotation", firstTree + 52, nan},
        {"tree width scale", firstTree + 56, inf},
    };
    const std::size_t before = objectCount();
    LogCapture quiet;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Starts from the valid bytes each time, so exactly one float is bad and the error can
        // only come from that field.
        Bytes bad = valid;
        SetFloat(bad, c.at, c.value);
        std::string error;
        EXPECT_TRUE(TerrainSerialization::LoadTerrainFromBytes(bad, &error).empty());
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_NE(error.find("must be finite"), std::string::npos) << error;
    }
    EXPECT_EQ(objectCount(), before);
    // The untouched file still loads, so the refusals above are due to the replaced floats alone.
    EXPECT_EQ(TerrainSerialization::LoadTerrainFromBytes(valid).size(), 1u);
}

}  // namespace
}  // namespace quarry

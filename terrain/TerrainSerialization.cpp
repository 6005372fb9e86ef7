/*
 * Converts terrains to and from one flat byte stream without field tags, so the Serialize and Read
 * functions must handle the same fields in the same order. A save drops absent terrains, encodes
 * the rest into one buffer and then writes it out. A load runs through a FieldReader, whose ok()
 * state is tested before the values read are put to use, and turns records into scene objects only
 * after the whole input is accepted. Later blocks depend on earlier ones: splat maps on the
 * layers, trees and detail grids on their prototypes.
 */
#include "terrain/TerrainSerialization.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <utility>

#include "platform/core/DataDirectory.h"
#include "platform/core/Engine.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/PngImage.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Resources.h"
#include "platform/terrain/TerrainCollider.h"
#include "terrain/R_SerializationHelper.h"

namespace quarry {
namespace {

using H = R_SerializationHelper;

// Smallest stored size of each entry, so a count can be checked against the bytes that
// remain before anything is made for it.
constexpr std::size_t kMinLayerBytes = 4 + 1 + 4 + 4 + 8 + 8;
// Bend factor (4) and the length of the template name (4). The name's characters are left out,
// since the bound must hold for the shortest name too.
constexpr std::size_t kMinTreePrototypeBytes = 4 + 4;
// 62 bytes: bend factor 4, two colours of 16, five floats of 4, two flags of 1 and the render mode
// 4. The object and texture names are stored only when their flag is set, so they do not count.
constexpr std::size_t kMinDetailPrototypeBytes = 4 + 16 + 16 + 5 * 4 + 1 + 1 + 4;
constexpr std::size_t kMinSplatImageBytes = 4;
// An exact size, not a minimum: colour 16, height scale 4, light-map colour 16, position 12,
// prototype index 4, rotation 4, width scale 4. The writer reserves space by it, and the offset 48
// in ReadTerrainData comes from the same layout, so a new tree field means changing all of these
// together.
constexpr std::size_t kTreeInstanceBytes = 60;
// 104 bytes: the fields SerializeTerrain writes itself, with no name characters and no material
// name. The terrain data behind them is not counted, so the bound is low but holds: 1000 remaining
// bytes can hold at most 9 records.
constexpr std::size_t kMinTerrainRecordBytes = 4 + 12 + 4 + 4 + 1 + 4 + 4 + 1 + 1 + 4 + 4 + 4 + 16 + 1 + 4 + 16 + 4 +
                                               4 + 4 + 4 + 4;

// Stores the message if the caller wants one. The result is false in every case, so a caller can
// report and leave in one statement.
bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

// Splat maps travel as PNG images (RGBA, 8 bits a channel), top row first as images are
// stored; texture rows run bottom to top. Compression is the slow part of saving a
// terrain, and weight maps are smooth: the "sub" filter alone at level 1 comes within a
// few percent of the default's size in under half its time.
constexpr PngWriteOptions kSplatMapPng{.alpha = true, .compressionLevel = 1, .subFilterOnly = true};
static_assert(sizeof(Color32) == 4, "pixels are copied as packed RGBA bytes");

// Flips the image by copying whole rows: with h = 4, texture row 0 goes to image row 3 and row 3
// to row 0. A negative width or height counts as 0 when the buffer is sized. An empty result from
// EncodePng is taken as failure.
bool EncodeSplatMap(const Texture2D& texture, std::vector<std::uint8_t>& png, std::string* error) {
    RgbaImage image;
    image.width = texture.width();
    image.height = texture.height();
    const auto w = static_cast<std::size_t>(std::max(image.width, 0)), h = static_cast<std::size_t>(std::max(image.height, 0));
    image.pixels.resize(w * h * 4);
    std::span<const Color32> pixels = texture.pixels();
    for (std::size_t y = 0; y < h; ++y)
        std::memcpy(image.pixels.data() + (h - 1 - y) * w * 4, pixels.data() + y * w, w * 4);
    png = EncodePng(image, error, kSplatMapPng);
    return !png.empty();
}

/// Decodes a splat map of exactly `size` x `size` into texture order (bottom row first).
bool DecodeSplatMap(std::span<const std::uint8_t> png, int size, std::vector<Color32>& pixels, std::string* error) {
    pixels.clear();
    // The expected size goes to the decoder, so an image of any other size fails here and the row
    // copies below can count on `size` x `size` pixels.
    std::optional<RgbaImage> image = DecodePngOfSize(png, size, size, error);
    if (!image) return false;
    const auto w = static_cast<std::size_t>(size), h = static_cast<std::size_t>(size);
    pixels.resize(w * h);
    // The reverse of the flip in EncodeSplatMap: with size 4, image row 3 becomes texture row 0.
    for (std::size_t y = 0; y < h; ++y)
        std::memcpy(pixels.data() + y * w, image->pixels.data() + (h - 1 - y) * w * 4, w * 4);
    return true;
}

// Looks a stored name up among the named resources. Nothing found gives none; a resource
// of another kind fails the read.
template <typename T>
std::shared_ptr<const T> LookUp(FieldReader& r, std::size_t at, std::string_view field, const std::string& name,
                                const char* kind) {
    // `at` is the position before the name was read, so a wrong kind is reported where the name
    // starts. A name that is not found leaves the reader in good state, and the callers keep the
    // entry with an empty reference.
    auto found = Resources::Find<T>(name);
    if (found.wrongKind) r.FailAt(at, field, "'" + name + "' is a " + found.foundKind + ", not a " + kind);
    return found.asset;
}

// Stored float colour to 8 bits; a NaN channel (only a damaged file has one) reads as 0.
Color32 ToColor32(Color c) {
    // NaN is the one float value that does not equal itself, which is what the comparison tests.
    auto fix = [](float v) { return v == v ? v : 0.0f; };
    return Color32::From(Color(fix(c.r), fix(c.g), fix(c.b), fix(c.a)));
}

// Takes the cursor before the read so that a failure points at the value itself. Both bounds are
// allowed: with 1 to 4096, 1 and 4096 pass while 0 and 4097 fail. A value out of range is still
// returned, so the caller must test r.ok() before using it.
int ReadResolution(FieldReader& r, std::string_view field, int lo, int hi) {
    std::size_t at = r.cursor();
    int v = r.ReadInt(field);
    if (r.ok() && (v < lo || v > hi))
        r.FailAt(at, field, std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

// Writes the count, then the layers. The stream has no flag for an absent diffuse texture, so a
// layer without one is an error. By then the count and the earlier layers are already in `bytes`,
// and the caller has to discard them.
bool SerializeLayers(H::Bytes& bytes, const TerrainData& data, std::string* error) {
    const auto& layers = data.terrainLayers();
    H::SerializeInt(bytes, static_cast<std::int32_t>(layers.size()));
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const TerrainLayer& l = layers[i];
        if (!l.diffuseTexture)
            return Fail(error, "terrain data '" + data.name + "': texture layer " + std::to_string(i) +
                                   " has no diffuse texture, which the file needs");
        H::SerializeFloat(bytes, l.metallic);
        // The flag tells ReadLayers whether a name and a scale follow. Without a normal map the
        // normal scale is not stored, so a layer read back has the default scale whatever it had
        // before.
        H::SerializeBool(bytes, static_cast<bool>(l.normalMapTexture));
        if (l.normalMapTexture) {
            H::SerializeString(bytes, l.normalMapTexture->name);
            H::SerializeFloat(bytes, l.normalScale);
        }
        H::SerializeFloat(bytes, l.smoothness);
        H::SerializeString(bytes, l.diffuseTexture->name);
        H::SerializeVector2(bytes, l.tileOffset);
        H::SerializeVector2(bytes, l.tileSize);
    }
    return true;
}

// A missing template stops the save. Skipping the entry would shift the later prototypes, and the
// tree instances refer to them by index.
bool SerializeTreePrototypes(H::Bytes& bytes, const TerrainData& data, std::string* error) {
    const auto& prototypes = data.treePrototypes();
    H::SerializeInt(bytes, static_cast<std::int32_t>(prototypes.size()));
    for (std::size_t i = 0; i < prototypes.size(); ++i) {
        if (!prototypes[i].prefab)
            return Fail(error, "terrain data '" + data.name + "': tree prototype " + std::to_string(i) +
                                   " has no template, which the file needs");
        H::SerializeFloat(bytes, prototypes[i].bendFactor);
        H::SerializeString(bytes, prototypes[i].prefab->name);
    }
    return true;
}

// Has no failure case, unlike the two functions above: object and texture are both optional, and
// each has a flag that says whether its name follows.
void SerializeDetailPrototypes(H::Bytes& bytes, const TerrainData& data) {
    const auto& prototypes = data.detailPrototypes();
    H::SerializeInt(bytes, static_cast<std::int32_t>(prototypes.size()));
    for (const DetailPrototype& d : prototypes) {
        H::SerializeFloat(bytes, d.bendFactor);
        H::SerializeColor(bytes, d.dryColor);
        H::SerializeColor(bytes, d.healthyColor);
        H::SerializeFloat(bytes, d.maxHeight);
        H::SerializeFloat(bytes, d.maxWidth);
        H::SerializeFloat(bytes, d.minHeight);
        H::SerializeFloat(bytes, d.minWidth);
        H::SerializeFloat(bytes, d.noiseSpread);
        H::SerializeBool(bytes, static_cast<bool>(d.prototype));
        if (d.prototype) H::SerializeString(bytes, d.prototype->name);
        H::SerializeBool(bytes, static_cast<bool>(d.prototypeTexture));
        if (d.prototypeTexture) H::SerializeString(bytes, d.prototypeTexture->name);
        H::SerializeInt(bytes, static_cast<std::int32_t>(d.renderMode));
    }
}

// Mirrors SerializeLayers. The loop stops at the first failure, but the layer being read at that
// moment is still added, partly filled. The list is therefore usable only if r.ok() holds
// afterwards, which ReadTerrainData tests.
std::vector<TerrainLayer> ReadLayers(FieldReader& r) {
    std::int32_t count = r.ReadCount("texture layer count", kMinLayerBytes);
    std::vector<TerrainLayer> layers;
    for (std::int32_t i = 0; i < count && r.ok(); ++i) {
        FieldReader::Scope scope(r, "texture layer " + std::to_string(i));
        TerrainLayer l;
        l.metallic = r.ReadFloat("metallic");
        if (r.ReadFlag("has normal map")) {
            std::size_t at = r.cursor();
            std::string name = r.ReadString("normal map name");
            // Looked up only after a good read, so a name that could not be read is not searched
            // for.
            if (r.ok()) l.normalMapTexture = LookUp<Texture2D>(r, at, "normal map name", name, "texture");
            l.normalScale = r.ReadFloat("normal scale");
        }
        l.smoothness = r.ReadFloat("smoothness");
        std::size_t at = r.cursor();
        std::string diffuse = r.ReadString("diffuse texture name");
        if (r.ok()) l.diffuseTexture = LookUp<Texture2D>(r, at, "diffuse texture name", diffuse, "texture");
        l.tileOffset = r.ReadVector2("tile offset");
        l.tileSize = r.ReadVector2("tile size");
        layers.push_back(std::move(l));
    }
    return layers;
}

// Mirrors SerializeTreePrototypes. A template that is not found leaves `prefab` empty but keeps
// its entry, so the prototype indices of the trees still mean the same prototypes.
std::vector<TreePrototype> ReadTreePrototypes(FieldReader& r) {
    std::int32_t count = r.ReadCount("tree prototype count", kMinTreePrototypeBytes);
    std::vector<TreePrototype> prototypes;
    for (std::int32_t i = 0; i < count && r.ok(); ++i) {
        FieldReader::Scope scope(r, "tree prototype " + std::to_string(i));
        TreePrototype p;
        p.bendFactor = r.ReadFloat("bend factor");
        std::size_t at = r.cursor();
        std::string name = r.ReadString("template name");
        if (r.ok()) p.prefab = LookUp<Template>(r, at, "template name", name, "template");
        prototypes.push_back(std::move(p));
    }
    return prototypes;
}

// Mirrors SerializeDetailPrototypes. The length of this list also decides how many detail grids
// ReadTerrainData expects at the end of the record, so an entry whose texture is not found must
// stay in it.
std::vector<DetailPrototype> ReadDetailPrototypes(FieldReader& r) {
    std::int32_t count = r.ReadCount("detail prototype count", kMinDetailPrototypeBytes);
    std::vector<DetailPrototype> prototypes;
    for (std::int32_t i = 0; i < count && r.ok(); ++i) {
        FieldReader::Scope scope(r, "detail prototype " + std::to_string(i));
        DetailPrototype d;
        d.bendFactor = r.ReadFloat("bend factor");
        d.dryColor = r.ReadColor("dry colour");
        d.healthyColor = r.ReadColor("healthy colour");
        d.maxHeight = r.ReadFloat("maximum height");
        d.maxWidth = r.ReadFloat("maximum width");
        d.minHeight = r.ReadFloat("minimum height");
        d.minWidth = r.ReadFloat("minimum width");
        d.noiseSpread = r.ReadFloat("noise spread");
        // The prototype object is kept by name only and not restored.
        if (r.ReadFlag("has prototype object")) r.ReadString("prototype object name");
        if (r.ReadFlag("has prototype texture")) {
            std::size_t at = r.cursor();
            std::string name = r.ReadString("prototype texture name");
            if (r.ok()) d.prototypeTexture = LookUp<Texture2D>(r, at, "prototype texture name", name, "texture");
        }
        d.renderMode = static_cast<DetailRenderMode>(r.ReadInt("render mode"));
        prototypes.push_back(std::move(d));
    }
    return prototypes;
}

}  // namespace

// ----- writing -----

bool TerrainSerialization::SerializeTerrainData(Bytes& bytes, const TerrainData& data, std::string* error) {
    // The order serves the reader: resolutions come before the grids that must match them, and
    // layers and prototypes before the splat maps, trees and detail grids that are checked against
    // them.
    H::SerializeString(bytes, data.name);
    H::SerializeInt(bytes, data.heightmapResolution());
    H::SerializeInt(bytes, data.baseMapResolution());
    H::SerializeInt(bytes, data.alphamapResolution());
    H::SerializeInt(bytes, data.detailResolution());
    H::SerializeVector3(bytes, data.size());
    H::SerializeFloat(bytes, data.wavingGrassAmount);
    H::SerializeFloat(bytes, data.wavingGrassSpeed);
    H::SerializeFloat(bytes, data.wavingGrassStrength);
    H::SerializeColor(bytes, data.wavingGrassTint);
    if (!SerializeLayers(bytes, data, error) || !SerializeTreePrototypes(bytes, data, error)) return false;
    SerializeDetailPrototypes(bytes, data);

    // The grid carries its own dimensions, so the resolution is in the stream twice and
    // ReadTerrainData can compare the two.
    H::Serialize2DFloatArray(bytes, data.heights());

    const int maps = data.alphamapTextureCount();
    H::SerializeInt(bytes, maps);
    std::vector<std::uint8_t> png;
    for (int i = 0; i < maps; ++i) {
        std::string pngError;
        if (!EncodeSplatMap(*data.GetAlphamapTexture(i), png, &pngError))
            return Fail(error, "terrain data '" + data.name + "': splat map " + std::to_string(i) + ": " + pngError);
        // PNG images differ in length, so each is preceded by its byte count; the reader uses it
        // to cut out the image and find the next one.
        H::SerializeInt(bytes, static_cast<std::int32_t>(png.size()));
        bytes.insert(bytes.end(), png.begin(), png.end());
    }

    const auto& trees = data.treeInstances();
    H::SerializeInt(bytes, static_cast<std::int32_t>(trees.size()));
    // Grows the buffer once for the whole list: a million trees take 60,000,000 bytes.
    bytes.reserve(bytes.size() + trees.size() * kTreeInstanceBytes);
    for (const TreeInstance& t : trees) {
        // Both tree colours are widened to four floats, 16 bytes each. ToColor32 narrows them
        // again on reading.
        H::SerializeColor(bytes, t.color.toColor());
        H::SerializeFloat(bytes, t.heightScale);
        H::SerializeColor(bytes, t.lightmapColor.toColor());
        H::SerializeVector3(bytes, t.position);
        H::SerializeInt(bytes, t.prototypeIndex);
        H::SerializeFloat(bytes, t.rotation);
        H::SerializeFloat(bytes, t.widthScale);
    }

    // No count is written here: there is one grid for each detail prototype, in prototype order,
    // and the reader takes the number from the prototypes.
    for (int layer = 0; layer < static_cast<int>(data.detailPrototypes().size()); ++layer)
        H::Serialize2DIntArrayToBytes(bytes, data.detailLayer(layer));
    return true;
}

// Name and position come from the scene object, the other fields from the properties, and the
// terrain data goes last. A terrain without data is an error here, whereas EncodeTerrains leaves
// such terrains out before it calls this.
bool TerrainSerialization::SerializeTerrain(Bytes& bytes, const Terrain& terrain, std::string* error) {
    if (!terrain.terrainData) return Fail(error, "terrain '" + terrain.gameObject().name + "' has no data");
    const TerrainProperties& p = terrain.properties();
    H::SerializeString(bytes, terrain.gameObject().name);
    H::SerializeVector3(bytes, terrain.GetPosition());
    H::SerializeFloat(bytes, p.basemapDistance);
    H::SerializeInt(bytes, static_cast<std::int32_t>(p.shadowCastingMode));
    H::SerializeBool(bytes, p.collectDetailPatches);
    H::SerializeFloat(bytes, p.detailObjectDensity);
    H::SerializeFloat(bytes, p.detailObjectDistance);
    H::SerializeBool(bytes, p.drawHeightmap);
    H::SerializeBool(bytes, p.drawTreesAndFoliage);
    H::SerializeInt(bytes, p.heightmapMaximumLOD);
    H::SerializeFloat(bytes, p.heightmapPixelError);
    H::SerializeInt(bytes, p.lightmapIndex);
    H::SerializeVector4(bytes, p.lightmapScaleOffset);
    // ReadTerrainRecord drops the material name, so a terrain that was loaded from a file and is
    // saved again writes false here unless a material has been set since.
    H::SerializeBool(bytes, p.materialTemplate.has_value());
    if (p.materialTemplate) H::SerializeString(bytes, *p.materialTemplate);
    H::SerializeInt(bytes, p.realtimeLightmapIndex);
    H::SerializeVector4(bytes, p.realtimeLightmapScaleOffset);
    H::SerializeInt(bytes, static_cast<std::int32_t>(p.reflectionProbeUsage));
    H::SerializeFloat(bytes, p.treeBillboardDistance);
    H::SerializeFloat(bytes, p.treeCrossFadeLength);
    H::SerializeFloat(bytes, p.treeDistance);
    H::SerializeInt(bytes, p.treeMaximumFullLODCount);
    return SerializeTerrainData(bytes, *terrain.terrainData, error);
}

// The count stands before the records, so absent terrains have to be filtered out first. For a
// list of one complete terrain, a null and one without data, the stream holds the count 1 and one
// record. A failure ends the encoding at once and leaves `bytes` partly filled.
bool TerrainSerialization::EncodeTerrains(const std::vector<const Terrain*>& list, Bytes& bytes, std::string* error) {
    bytes.clear();
    std::vector<const Terrain*> present;
    for (const Terrain* t : list)
        if (t != nullptr && t->terrainData) present.push_back(t);
    H::SerializeInt(bytes, static_cast<std::int32_t>(present.size()));
    for (const Terrain* t : present)
        if (!SerializeTerrain(bytes, *t, error)) return false;
    return true;
}

namespace {

// The common path of SaveTerrains and SaveTerrain. The cause is collected in a local, so it
// reaches the log even when the caller passed no `error`.
bool SaveEncoded(const std::string& path, const std::vector<const Terrain*>& list, std::string* error) {
    TerrainSerialization::Bytes bytes;
    std::string why;
    // The whole file is built in memory first: a terrain that cannot be saved stops the
    // save before the file is touched.
    bool ok = TerrainSerialization::EncodeTerrains(list, bytes, &why) && WriteFileAtomic(path, bytes, &why);
    if (!ok) {
        Debug::LogError("cannot save terrains to " + path + ": " + why);
        return Fail(error, why);
    }
    return true;
}

}  // namespace

bool TerrainSerialization::SaveTerrains(const std::string& path, const std::vector<Ref<Terrain>>& list,
                                        std::string* error) {
    // Plain pointers, borrowed for this call only. Entries may be null, as EncodeTerrains filters
    // them out.
    std::vector<const Terrain*> terrainsNow;
    for (const Ref<Terrain>& t : list) terrainsNow.push_back(t.get());
    return SaveEncoded(path, terrainsNow, error);
}

bool TerrainSerialization::SaveTerrain(const std::string& path, const Terrain* terrain, std::string* error) {
    return SaveEncoded(path, {terrain}, error);
}

// ----- reading -----

std::shared_ptr<TerrainData> TerrainSerialization::ReadTerrainData(FieldReader& r, int* splatImages) {
    // Everything up to the detail prototypes is read into locals or plain fields and tested once
    // before the setters run. From there each block is checked against what came before it. A
    // failure at any stage returns null, so a partly filled object does not get out.
    FieldReader::Scope scope(r, "data");
    auto data = std::make_shared<TerrainData>();
    data->name = r.ReadString("name");
    // Nothing is sized from these until the grids that must match them have been read.
    const int heightmap = ReadResolution(r, "height-map resolution", 1, TerrainData::kMaxHeightmapResolution);
    const int basemap = ReadResolution(r, "base-map resolution", 1, TerrainData::kMaxTextureResolution);
    const int alphamap = ReadResolution(r, "splat-map resolution", 1, TerrainData::kMaxTextureResolution);
    // Detail resolution alone may be 0; the other three start at 1.
    const int detail = ReadResolution(r, "detail resolution", 0, TerrainData::kMaxDetailResolution);
    std::size_t sizeAt = r.cursor();
    Vector3 size = r.ReadVector3("size");
    // NaN is not less than 0, so the sign tests alone would let it through. A size of 0 is
    // accepted.
    if (r.ok() && (!size.isFinite() || size.x < 0 || size.y < 0 || size.z < 0))
        r.FailAt(sizeAt, "size", "must be finite and not negative");
    data->wavingGrassAmount = r.ReadFloat("waving grass amount");
    data->wavingGrassSpeed = r.ReadFloat("waving grass speed");
    data->wavingGrassStrength = r.ReadFloat("waving grass strength");
    data->wavingGrassTint = r.ReadColor("waving grass tint");
    std::vector<TerrainLayer> layers = ReadLayers(r);
    std::vector<TreePrototype> treePrototypes = ReadTreePrototypes(r);
    std::vector<DetailPrototype> detailPrototypes = ReadDetailPrototypes(r);
    if (!r.ok()) return nullptr;

    // These calls must come before the rest of the stream is read: the splat-map count is checked
    // against the layers set here, tree indices against the tree prototypes, and the detail loop
    // runs over the detail prototypes.
    data->SetSize(size);
    data->SetBaseMapResolution(basemap);
    data->SetAlphamapResolution(alphamap);
    data->SetDetailResolution(detail, 16);
    data->SetTerrainLayers(std::move(layers));
    data->SetTreePrototypes(std::move(treePrototypes));
    data->SetDetailPrototypes(std::move(detailPrototypes));

    std::size_t gridAt = r.cursor();
    Array2D<float> heights;
    r.ReadFloatGridInto("height map", heights);
    // The grid must be square and match the resolution on both sides: with resolution 513, a grid
    // of 513 x 512 fails, and the failure points at the start of the grid.
    if (r.ok() && (heights.length0() != heightmap || heights.length1() != heightmap))
        r.FailAt(gridAt, "height map",
                 "grid " + std::to_string(heights.length0()) + " x " + std::to_string(heights.length1()) +
                     " does not match the resolution " + std::to_string(heightmap));
    if (!r.ok()) return nullptr;
    data->SetAllHeights(std::move(heights));

    std::size_t countAt = r.cursor();
    const std::int32_t maps = r.ReadCount("splat-map count", kMinSplatImageBytes);
    // More images than maps would make the loop below ask for a map that is not there. Fewer are
    // accepted, and the maps without an image stay as the setters left them.
    if (r.ok() && maps > data->alphamapTextureCount())
        r.FailAt(countAt, "splat-map count",
                 std::to_string(maps) + " images for " + std::to_string(data->terrainLayers().size()) +
                     " layers, which have " + std::to_string(data->alphamapTextureCount()) + " splat maps");
    std::vector<Color32> pixels;
    for (std::int32_t i = 0; i < maps && r.ok(); ++i) {
        FieldReader::Scope image(r, "splat map " + std::to_string(i));
        // With one byte as the smallest unit, the length is checked against the bytes that remain.
        std::int32_t length = r.ReadCount("byte length", 1);
        std::size_t pngAt = r.cursor();
        std::span<const std::uint8_t> png = r.ReadBytes("PNG image", static_cast<std::size_t>(length));
        if (!r.ok()) break;
        std::string why;
        // The image must have exactly the splat-map resolution read earlier. `pixels` is refilled
        // for each map, so one buffer serves them all.
        if (!DecodeSplatMap(png, alphamap, pixels, &why)) {
            r.FailAt(pngAt, "PNG image", why);
            break;
        }
        std::shared_ptr<Texture2D> map = data->GetAlphamapTexture(i);
        map->SetPixels32(pixels);
        map->Apply();
    }
    // What the stream declared, which can be less than the number of splat maps the data has.
    if (splatImages) *splatImages = maps;

    const int prototypes = static_cast<int>(data->treePrototypes().size());
    const std::int32_t treeCount = r.ReadCount("tree instance count", kTreeInstanceBytes);
    std::vector<TreeInstance> trees;
    // The count has already been checked at 60 bytes a tree, so the reservation stays in
    // proportion to the input: 6000 remaining bytes allow at most 100 trees.
    if (r.ok()) trees.reserve(static_cast<std::size_t>(treeCount));
    for (std::int32_t i = 0; i < treeCount && r.ok(); ++i) {
        std::size_t at = r.cursor();
        TreeInstance t;
        t.color = ToColor32(r.ReadColor("tree colour"));
        t.heightScale = r.ReadFloat("tree height scale");
        t.lightmapColor = ToColor32(r.ReadColor("tree light-map colour"));
        t.position = r.ReadVector3("tree position");
        t.prototypeIndex = r.ReadInt("tree prototype index");
        t.rotation = r.ReadFloat("tree rotation");
        t.widthScale = r.ReadFloat("tree width scale");
        // The index is judged only after the whole tree has been read, so its position is worked
        // out from the tree's start: 16 + 4 + 16 + 12 = 48 bytes come before it. With 3 prototypes
        // the valid values are 0 to 2, and with none every tree fails.
        if (r.ok() && (t.prototypeIndex < 0 || t.prototypeIndex >= prototypes))
            r.FailAt(at + 48, "tree instance " + std::to_string(i) + " prototype index",
                     std::to_string(t.prototypeIndex) + " is outside the " + std::to_string(prototypes) +
                         " tree prototypes");
        trees.push_back(t);
    }
    if (!r.ok()) return nullptr;
    data->SetTreeInstances(std::move(trees));

    // Each grid is matched to its prototype by position alone, so a grid too few or too many
    // shifts everything after it in the stream.
    for (int layer = 0; layer < static_cast<int>(data->detailPrototypes().size()) && r.ok(); ++layer) {
        const std::string field = "detail layer " + std::to_string(layer);
        std::size_t at = r.cursor();
        Array2D<int> grid = r.ReadByteGrid(field);
        if (r.ok() && (grid.length0() != detail || grid.length1() != detail))
            r.FailAt(at, field,
                     "grid " + std::to_string(grid.length0()) + " x " + std::to_string(grid.length1()) +
                         " does not match the detail resolution " + std::to_string(detail));
        // Offset 0, 0 together with the size check above means that the grid covers the whole
        // layer.
        if (r.ok()) data->SetDetailLayer(0, 0, layer, grid);
    }
    if (!r.ok()) return nullptr;
    return data;
}

// Mirrors SerializeTerrain field by field. Reads are not tested one at a time; the reader's state
// is tested before the terrain data is started and again after it.
std::optional<TerrainRecord> TerrainSerialization::ReadTerrainRecord(FieldReader& r) {
    TerrainRecord rec;
    // Refers into `rec`, so the properties land directly in the record that is returned.
    TerrainProperties& p = rec.properties;
    rec.name = r.ReadString("name");
    std::size_t at = r.cursor();
    rec.position = r.ReadVector3("position");
    if (r.ok() && !rec.position.isFinite()) r.FailAt(at, "position", "must be finite");
    p.basemapDistance = r.ReadFloat("base-map distance");
    p.shadowCastingMode = static_cast<ShadowCastingMode>(r.ReadInt("shadow casting mode"));
    p.collectDetailPatches = r.ReadBool("collect detail patches");
    p.detailObjectDensity = r.ReadFloat("detail object density");
    p.detailObjectDistance = r.ReadFloat("detail object distance");
    p.drawHeightmap = r.ReadBool("draw height map");
    p.drawTreesAndFoliage = r.ReadBool("draw trees and foliage");
    p.heightmapMaximumLOD = r.ReadInt("height-map maximum LOD");
    p.heightmapPixelError = r.ReadFloat("height-map pixel error");
    p.lightmapIndex = r.ReadInt("light-map index");
    p.lightmapScaleOffset = r.ReadVector4("light-map scale and offset");
    // The material is the renderer's: its name is read and dropped.
    if (r.ReadFlag("has material template")) r.ReadString("material template name");
    p.materialTemplate.reset();
    p.realtimeLightmapIndex = r.ReadInt("real-time light-map index");
    p.realtimeLightmapScaleOffset = r.ReadVector4("real-time light-map scale and offset");
    p.reflectionProbeUsage = static_cast<ReflectionProbeUsage>(r.ReadInt("reflection probe usage"));
    p.treeBillboardDistance = r.ReadFloat("tree billboard distance");
    p.treeCrossFadeLength = r.ReadFloat("tree cross-fade length");
    p.treeDistance = r.ReadFloat("tree distance");
    p.treeMaximumFullLODCount = r.ReadInt("tree maximum full LOD count");
    // Stops here so that no terrain data object is made for a record that has already failed.
    if (!r.ok()) return std::nullopt;
    rec.data = ReadTerrainData(r, &rec.splatImages);
    if (!r.ok() || !rec.data) return std::nullopt;
    return rec;
}

// Accepts the input as a whole or not at all: one bad record clears those read before it. A count
// of 0 with nothing after it is a valid file and gives an empty list.
bool TerrainSerialization::ReadTerrainFile(Input bytes, std::vector<TerrainRecord>& records, ReadError* error) {
    records.clear();
    FieldReader r(bytes);
    const std::int32_t count = r.ReadCount("terrain count", kMinTerrainRecordBytes);
    for (std::int32_t i = 0; i < count && r.ok(); ++i) {
        FieldReader::Scope scope(r, "terrain " + std::to_string(i));
        std::optional<TerrainRecord> rec = ReadTerrainRecord(r);
        if (rec) records.push_back(std::move(*rec));
    }
    // Bytes left over mean that the count and the content disagree, so they fail the read even
    // though each record was good.
    if (r.ok() && r.remaining() > 0)
        r.Fail("end of file", std::to_string(r.remaining()) + " bytes follow the last terrain record");
    if (!r.ok()) {
        if (error) *error = r.error();
        records.clear();
        return false;
    }
    return true;
}

// Expects a record whose data is set, as ReadTerrainRecord ensures. CreateTerrainGameObject must
// have put a Terrain on the object, since the component is used directly. All properties are then
// replaced by those of the record.
Ref<Terrain> TerrainSerialization::InstantiateRecord(TerrainRecord record) {
    GameObject& go = Terrain::CreateTerrainGameObject(record.data, record.name);
    go.transform().SetPosition(record.position);
    Terrain& terrain = *go.GetComponent<Terrain>();
    terrain.properties() = record.properties;
    return Ref<Terrain>(terrain);
}

// Works on a reader of its own and moves the caller's cursor only after success, so the caller can
// chain calls for records that follow one another.
std::shared_ptr<TerrainData> TerrainSerialization::DeserializeTerrainData(Input bytes, std::size_t& cursor,
                                                                          ReadError* error) {
    FieldReader r(bytes, cursor);
    std::shared_ptr<TerrainData> data = ReadTerrainData(r);
    if (!r.ok() || !data) {
        if (error) *error = r.error();
        return nullptr;
    }
    cursor = r.cursor();
    return data;
}

// Expects the cursor at the start of a record. In bytes made by EncodeTerrains the terrain count
// comes first, so the first record starts at byte 4; after success the cursor stands at the next
// one.
Ref<Terrain> TerrainSerialization::DeserializeTerrain(Input bytes, std::size_t& cursor, ReadError* error) {
    FieldReader r(bytes, cursor);
    std::optional<TerrainRecord> rec = ReadTerrainRecord(r);
    if (!r.ok() || !rec) {
        if (error) *error = r.error();
        return {};
    }
    cursor = r.cursor();
    return InstantiateRecord(std::move(*rec));
}

// Reports a failure only through `error` and logs nothing; LoadTerrain does the logging. Valid
// input may also give an empty result, so emptiness alone does not mean failure.
std::vector<Ref<Terrain>> TerrainSerialization::LoadTerrainFromBytes(Input bytes, std::string* error) {
    std::vector<TerrainRecord> records;
    ReadError why;
    if (!ReadTerrainFile(bytes, records, &why)) {
        if (error) *error = why.text();
        return {};
    }
    std::vector<Ref<Terrain>> out;
    out.reserve(records.size());
    // All objects are created inside a single Build call. Each record is moved out of the list,
    // which is not used again.
    Engine::current().Build([&] {
        for (TerrainRecord& rec : records) out.push_back(InstantiateRecord(std::move(rec)));
    });
    return out;
}

std::vector<Ref<Terrain>> TerrainSerialization::LoadTerrain(const std::string& path, std::string* error) {
    std::error_code ec;
    // The form with an error code does not throw for file system errors; a path that cannot be
    // examined is treated as not found.
    if (!std::filesystem::exists(path, ec)) {
        Debug::Log(path + " not found.");
        if (error) *error = path + " not found.";
        return {};
    }
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ReadWholeFile(path, bytes, &why, kMaxFileBytes)) {
        Debug::LogError("cannot load terrains from " + path + ": " + why);
        if (error) *error = why;
        return {};
    }
    std::vector<Ref<Terrain>> loaded = LoadTerrainFromBytes(bytes, &why);
    // The message, not the list, shows whether loading failed, because a file with a count of 0
    // also gives an empty list.
    if (!why.empty()) {
        Debug::LogError("cannot load terrains from " + path + ": " + why);
        if (error) *error = why;
    }
    return loaded;
}

std::string TerrainSerialization::FilePath() { return Application::persistentDataPath() + "/MyTerrain.dat"; }

// Saving comes before loading, so with both flags set the load reads the file just written. If
// that save failed, the load still runs on whatever file is there.
void TerrainSerialization::Update() {
    if (serialize) {
        // Cleared before the work starts, so a failing save is tried once and not again on the
        // next frame.
        serialize = false;
        std::string why;
        std::filesystem::path folder = std::filesystem::path(FilePath()).parent_path();
        // The folder must exist before the file can be written. SaveTerrains logs its own
        // failures, so its result is not used here.
        if (EnsureDirectory(folder, &why)) {
            SaveTerrains(FilePath(), terrains);
        } else {
            Debug::LogError("cannot save terrains: " + why);
        }
    }
    if (deserialize) {
        deserialize = false;
        // The result is dropped: the new terrains appear in the scene but are not added to
        // `terrains`, so a later save still writes the terrains listed there.
        LoadTerrain(FilePath());
    }
}

}  // namespace quarry

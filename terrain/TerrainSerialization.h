#pragma once
// Saves terrains (height maps, texture layers, splat maps as PNG, tree and detail
// prototypes, trees, detail layers) into one file of plain fields and loads them back as
// new terrain objects. Two trigger flags act as buttons; the file is "MyTerrain.dat" in
// the application's data folder.
//
// Saving writes a temporary file and renames it over the old one, so a crash leaves the
// old terrain or the new one. Loading reads every record into memory first and creates
// the terrain objects only once the whole file has read cleanly: a bad file creates
// nothing. Texture and template names from the file are looked up among the named
// resources only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"
#include "terrain/FieldReader.h"

namespace quarry {

/// One terrain as read from a file, before anything exists in the scene.
struct TerrainRecord {
    std::string name;
    Vector3 position;
    TerrainProperties properties;
    std::shared_ptr<TerrainData> data;
    /// How many splat maps the file carried for it.
    int splatImages = 0;
};

class TerrainSerialization final : public Component {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Input = std::span<const std::uint8_t>;

    /// Files of this size or more are refused.
    static constexpr std::size_t kMaxFileBytes = (std::size_t{1} << 31) - 1;
    /// What the records of one file may decode to in all (height maps, splat maps, detail
    /// layers, trees), checked before anything is decoded: small compressed images can
    /// declare splat maps a thousand times their size. The largest terrain the generator
    /// makes (4097 samples a side, 5 million trees) needs about 556 MiB.
    static constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t{768} << 20;

    /// Set: the next frame saves `terrains` to FilePath() and clears the flag.
    bool serialize = false;
    /// Set: the next frame loads FilePath() and clears the flag.
    bool deserialize = false;
    /// The terrains to save.
    std::vector<Ref<Terrain>> terrains;

    void Update() override;

    /// The application's data folder followed by "/MyTerrain.dat".
    static std::string FilePath();

    /// Writes the file for the terrains that are present and have data. Fails (logged,
    /// with the cause in `error`) before the file is touched when a terrain cannot be
    /// saved; an existing file then stays as it was.
    static bool SaveTerrains(const std::string& path, const std::vector<Ref<Terrain>>& terrains,
                             std::string* error = nullptr);
    /// One terrain; a missing terrain or one without data writes an empty list.
    static bool SaveTerrain(const std::string& path, const Terrain* terrain, std::string* error = nullptr);
    /// Reads the file and creates its terrains, in file order. A missing file logs the path
    /// with " not found."; a bad file logs why (field and byte) and creates nothing.
    static std::vector<Ref<Terrain>> LoadTerrain(const std::string& path, std::string* error = nullptr);
    /// The same from bytes in memory.
    static std::vector<Ref<Terrain>> LoadTerrainFromBytes(Input bytes, std::string* error = nullptr);

    /// The whole file for these terrains (missing ones and ones without data skipped).
    static bool EncodeTerrains(const std::vector<const Terrain*>& terrains, Bytes& bytes, std::string* error);
    /// Every record of a file, with no scene object made. False with the failure otherwise;
    /// bytes after the last record are a failure too.
    static bool ReadTerrainFile(Input bytes, std::vector<TerrainRecord>& records, ReadError* error);

    // ----- one record -----
    /// A terrain record; false (with the cause) for a layer without a diffuse texture or a
    /// tree prototype without a template. `bytes` may then hold part of the record.
    static bool SerializeTerrain(Bytes& bytes, const Terrain& terrain, std::string* error = nullptr);
    /// Reads a terrain record and creates its terrain object; empty on failure (the cursor
    /// stays, nothing is created).
    static Ref<Terrain> DeserializeTerrain(Input bytes, std::size_t& cursor, ReadError* error = nullptr);
    static bool SerializeTerrainData(Bytes& bytes, const TerrainData& data, std::string* error = nullptr);
    /// Reads a terrain data record; null on failure (the cursor stays).
    static std::shared_ptr<TerrainData> DeserializeTerrainData(Input bytes, std::size_t& cursor,
                                                               ReadError* error = nullptr);

    /// Record readers for a reader already positioned; they leave it failed on a bad record.
    static std::optional<TerrainRecord> ReadTerrainRecord(FieldReader& reader);
    static std::shared_ptr<TerrainData> ReadTerrainData(FieldReader& reader, int* splatImages = nullptr);
    /// The scene object for a record that was read.
    static Ref<Terrain> InstantiateRecord(TerrainRecord record);
};

}  // namespace quarry

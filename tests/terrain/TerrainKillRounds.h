#pragma once
// A writer process saves one version of a terrain after another and is killed with
// SIGKILL at a seeded random moment; the file left behind must then be one whole
// version, the last one reported or the one in flight. Shared by the test (a few rounds)
// and the stress program (many).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/terrain/Terrain.h"
#include "terrain/TerrainSerialization.h"

namespace quarry::terraintest {

// Version v of the terrain: its data is named after v and its heights follow v.
inline void MakeVersion(TerrainData& data, int v) {
    data.name = "version " + std::to_string(v);
    Array2D<float> heights(data.heightmapResolution(), data.heightmapResolution());
    for (int z = 0; z < heights.length0(); ++z)
        for (int x = 0; x < heights.length1(); ++x)
            heights(z, x) = static_cast<float>((x * 31 + z * 17 + v * 7) % 1000) / 1000.0f;
    data.SetAllHeights(std::move(heights));
}

inline int VersionOnDisk(const std::string& path, std::string& problem) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, &problem)) return -1;
    std::vector<TerrainRecord> records;
    ReadError error;
    if (!TerrainSerialization::ReadTerrainFile(bytes, records, &error)) {
        problem = error.text();
        return -1;
    }
    if (records.size() != 1 || records[0].data->name.rfind("version ", 0) != 0) {
        problem = "not a single versioned terrain";
        return -1;
    }
    int v = std::stoi(records[0].data->name.substr(8));
    TerrainData expected;
    expected.SetHeightmapResolution(records[0].data->heightmapResolution());
    MakeVersion(expected, v);
    if (expected.heights() != records[0].data->heights()) {
        problem = "heights of version " + std::to_string(v) + " are mixed with another";
        return -1;
    }
    return v;
}

// The writer never returns into the test framework.
[[noreturn]] inline void SaveUntilKilled(const std::string& path, Terrain& terrain, int reportFd) {
    Debug::SetConsoleEcho(false);
    for (int v = 1; v < 1'000'000; ++v) {
        MakeVersion(*terrain.terrainData, v);
        if (!TerrainSerialization::SaveTerrain(path, &terrain)) ::_exit(4);
        if (::write(reportFd, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) ::_exit(5);
    }
    ::_exit(6);
}

/// `rounds` kills of a writer at moments drawn from `seed`. Needs a live engine.
inline void RunKillRounds(const std::string& path, int rounds, std::uint64_t seed) {
    RandomSource moments(seed);
    // A megabyte of heights and little else: most of each save is spent writing the file,
    // which is where a kill must land to test anything.
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(513);
    GameObject& go = Terrain::CreateTerrainGameObject(data, "Killed");
    Terrain& terrain = *go.GetComponent<Terrain>();
    MakeVersion(*terrain.terrainData, 0);
    ASSERT_TRUE(TerrainSerialization::SaveTerrain(path, &terrain));

    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string problem;
        const int onDisk = VersionOnDisk(path, problem);
        ASSERT_GE(onDisk, 0) << problem;

        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveUntilKilled(path, terrain, fds[1]);
        }
        ::close(fds[1]);
        // Let it finish a few saves (or none), then kill it somewhere inside the next ones.
        const int savesFirst = moments.Range(0, 3);
        const int delayMicros = moments.Range(0, 8000);
        int lastReported = 0;
        int buffer[64];
        while (lastReported < savesFirst) {
            pollfd watch{fds[0], POLLIN, 0};
            ASSERT_EQ(::poll(&watch, 1, 20000), 1) << "the writer stopped reporting";
            ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            ASSERT_GT(n, 0) << "the writer died";
            lastReported = buffer[n / static_cast<ssize_t>(sizeof(int)) - 1];
        }
        ::usleep(static_cast<useconds_t>(delayMicros));
        ::kill(child, SIGKILL);
        for (;;) {
            ssize_t n = ::read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            lastReported = buffer[n / static_cast<ssize_t>(sizeof(int)) - 1];
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        // The versions are numbered afresh each round: the file holds the old round's
        // version, the last one reported, or the one that was being written.
        const int after = VersionOnDisk(path, problem);
        ASSERT_GE(after, 0) << problem;
        if (lastReported == 0) {
            EXPECT_TRUE(after == onDisk || after == 1) << "found version " << after;
        } else {
            EXPECT_TRUE(after == lastReported || after == lastReported + 1)
                << "found version " << after << " after " << lastReported << " were reported";
        }
    }
    // The killed writers' temporary files go with the next save.
    ASSERT_TRUE(TerrainSerialization::SaveTerrain(path, &terrain));
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().extension(), std::filesystem::path(path).extension())
            << "left behind: " << entry.path().filename();
}

}  // namespace quarry::terraintest

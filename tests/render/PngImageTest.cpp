// The PNG codec: screenshots (RGB), splat maps (RGBA at an exact size) and hostile input.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/render/PngImage.h"

namespace quarry {
namespace {

// Builds rows from the top, four bytes a pixel. Red follows x and green follows y, so swapped axes
// or a flipped image would show. Alpha stays 255 because the default encoding is for opaque
// images.
RgbaImage Gradient(int w, int h) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.pixels.insert(img.pixels.end(), {std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t(x ^ y), 255});
    return img;
}

TEST(PngImage, EncodedImagesDecodeToTheSamePixels) {
    RgbaImage img = Gradient(37, 19);
    std::string error;
    std::vector<std::uint8_t> png = EncodePng(img, &error);
    ASSERT_FALSE(png.empty()) << error;
    auto back = DecodePng(png, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 37);
    EXPECT_EQ(back->height, 19);
    EXPECT_EQ(back->pixels, img.pixels);
    // Pixel (3, 2) is 3 * 7 = 21, 2 * 11 = 22 and 3 ^ 2 = 1.
    EXPECT_EQ(back->At(3, 2), (Color32{21, 22, 1, 255})) << "rows run from the top";
}

TEST(PngImage, DamagedOrWrongInputIsRefusedWithAReason) {
    std::string error;
    RgbaImage bad;
    bad.width = 4;
    bad.height = 4;
    // A 4x4 image needs 4 * 4 * 4 = 64 bytes, so 10 contradict its size. The encoder must refuse
    // it and name the size in the reason.
    bad.pixels.resize(10);
    EXPECT_TRUE(EncodePng(bad, &error).empty());
    EXPECT_NE(error.find("4x4"), std::string::npos);

    std::vector<std::uint8_t> png = EncodePng(Gradient(16, 16), &error);
    std::vector<std::vector<std::uint8_t>> damaged = {
        {}, {1, 2, 3}, std::vector<std::uint8_t>(png.begin(), png.begin() + png.size() / 2)};
    auto flipped = png;
    flipped[40] ^= 0x5a;  // inside the image data: its checksum no longer matches
    damaged.push_back(flipped);
    for (const auto& bytes : damaged) {
        error.clear();
        EXPECT_FALSE(DecodePng(bytes, &error)) << bytes.size() << " bytes";
        EXPECT_FALSE(error.empty());
    }
    // The undamaged 16x16 image is used here, so the side limit of 8 is the only ground for
    // refusal.
    EXPECT_FALSE(DecodePng(png, &error, /*maxSide=*/8)) << "larger than the caller allows";
}

TEST(PngImage, AlphaImagesKeepEveryChannelAndAnExactSizeIsHeldTo) {
    // Alpha falls from 255 to 240 across a row, so a codec that dropped it and filled in 255 would
    // fail. The factors 16 and 32 stay below 256 at this size, so no value wraps.
    RgbaImage img;
    img.width = 16;
    img.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            img.pixels.insert(img.pixels.end(), {std::uint8_t(x * 16), std::uint8_t(y * 32), std::uint8_t(x ^ y),
                                                 std::uint8_t(255 - x)});
    std::string error;
    const PngWriteOptions splat{.alpha = true, .compressionLevel = 1, .subFilterOnly = true};
    std::vector<std::uint8_t> png = EncodePng(img, &error, splat);
    ASSERT_FALSE(png.empty()) << error;
    // The caller states the size it expects, and an image of any other size is refused.
    auto back = DecodePngOfSize(png, 16, 8, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->pixels, img.pixels);

    struct Case {
        const char* what;
        // Changes a copy of the valid file. The size cases leave the bytes alone and ask for the
        // wrong width or height instead.
        std::function<void(std::vector<std::uint8_t>&)> spoil;
        int width, height;
    };
    // 33 bytes are the 8 byte signature and the 25 byte header chunk, so "header only" announces a
    // size but has no image data. The bit flip keeps the length and has to be caught by the
    // content checks.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, 16, 8},
        {"header only", [](auto& b) { b.resize(33); }, 16, 8},
        {"cut in the image data", [](auto& b) { b.resize(b.size() / 2); }, 16, 8},
        {"flipped bit in the image data", [](auto& b) { b[b.size() / 2] ^= 0x10; }, 16, 8},
        {"not a PNG", [](auto& b) { b.assign(64, 0x41); }, 16, 8},
        {"narrower than the image", [](auto&) {}, 8, 8},
        {"wider than the image", [](auto&) {}, 32, 8},
        {"no size at all", [](auto&) {}, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the damage from adding up, and the cleared error stops
        // an old message from passing as this case's reason.
        std::vector<std::uint8_t> bad = png;
        c.spoil(bad);
        error.clear();
        EXPECT_FALSE(DecodePngOfSize(bad, c.width, c.height, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PngImage, SavingReplacesTheFileWhole) {
    auto dir = std::filesystem::temp_directory_path() / "quarry-png-test";
    std::filesystem::create_directories(dir);
    auto file = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(SavePng(file, Gradient(8, 8), &error)) << error;
    // The second image is smaller than the first, so the width of 4 read back shows that the new
    // file took the old one's place.
    ASSERT_TRUE(SavePng(file, Gradient(4, 2), &error)) << error;
    auto back = LoadPng(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 4);
    // A finished save must not leave its temporary file beside the target.
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png.tmp"));
    // A missing file gives an empty result, not an exception.
    EXPECT_FALSE(LoadPng(dir / "none.png", &error));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quarry

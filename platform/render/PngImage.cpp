#include "platform/render/PngImage.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace quarry {
namespace {

using SpngContext = std::unique_ptr<spng_ctx, void (*)(spng_ctx*)>;

bool fail(std::string* error, const std::string& what, int code = 0) {
    if (error) *error = code ? Concat(what, ": ", spng_strerror(code)) : what;
    return false;
}

}  // namespace

Color32 RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

std::vector<std::uint8_t> EncodePng(const RgbaImage& image, std::string* error) {
    std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(std::max(image.height, 0));
    if (image.empty() || image.pixels.size() != count * 4) {
        fail(error, Concat("cannot encode a ", image.width, "x", image.height, " image holding ",
                           image.pixels.size(), " bytes"));
        return {};
    }
    std::vector<std::uint8_t> rgb(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        rgb[i * 3] = image.pixels[i * 4];
        rgb[i * 3 + 1] = image.pixels[i * 4 + 1];
        rgb[i * 3 + 2] = image.pixels[i * 4 + 2];
    }
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx) {
        fail(error, "cannot start the PNG encoder");
        return {};
    }
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(image.width);
    ihdr.height = static_cast<std::uint32_t>(image.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    int rc = spng_set_ihdr(ctx.get(), &ihdr);
    if (rc == 0) rc = spng_encode_image(ctx.get(), rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (rc != 0) {
        fail(error, "cannot encode the PNG", rc);
        return {};
    }
    std::size_t length = 0;
    int bufferError = 0;
    std::unique_ptr<void, void (*)(void*)> buffer(spng_get_png_buffer(ctx.get(), &length, &bufferError), std::free);
    if (!buffer || bufferError != 0) {
        fail(error, "cannot take the encoded PNG", bufferError);
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error, int maxSide) {
    SpngContext ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) {
        fail(error, "cannot start the PNG decoder");
        return std::nullopt;
    }
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_image_limits(ctx.get(), static_cast<std::uint32_t>(maxSide), static_cast<std::uint32_t>(maxSide));
    spng_set_chunk_limits(ctx.get(), std::size_t{64} << 20, std::size_t{64} << 20);
    int rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (rc == 0) rc = spng_get_ihdr(ctx.get(), &ihdr);
    std::size_t size = 0;
    if (rc == 0) rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    if (rc != 0) {
        fail(error, "not a readable PNG", rc);
        return std::nullopt;
    }
    RgbaImage image;
    image.width = static_cast<int>(ihdr.width);
    image.height = static_cast<int>(ihdr.height);
    if (size != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        fail(error, "PNG size does not match its header");
        return std::nullopt;
    }
    image.pixels.resize(size);
    rc = spng_decode_image(ctx.get(), image.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (rc != 0) {
        fail(error, "cannot decode the PNG", rc);
        return std::nullopt;
    }
    return image;
}

bool SavePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error) {
    std::vector<std::uint8_t> png = EncodePng(image, error);
    if (png.empty()) return false;
    return WriteFileAtomic(path, png, error);
}

std::optional<RgbaImage> LoadPng(const std::filesystem::path& path, std::string* error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error, std::size_t{256} << 20)) return std::nullopt;
    return DecodePng(bytes, error);
}

}  // namespace quarry

/*
 * Converts between RGBA pixel buffers and PNG data with libspng, in memory and through files.
 * Encoding checks the pixel count, drops alpha unless asked to keep it, and copies the library's
 * output into a vector. Both decoding entry points share one routine, which sets its limits, reads
 * the header and only then allocates pixels. The file functions wrap the memory ones. A failure
 * gives an empty result or false, with the reason written when the caller passed a string.
 */
#include "platform/render/PngImage.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace quarry {
namespace {

using SpngContext = std::unique_ptr<spng_ctx, void (*)(spng_ctx*)>;

// The result is false in every case; the callers here ignore it and return their own empty value.
// A `code` of 0 means there is no libspng reason to append.
bool fail(std::string* error, const std::string& what, int code = 0) {
    if (error) *error = code ? Concat(what, ": ", spng_strerror(code)) : what;
    return false;
}

}  // namespace

Color32 RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // In an image 4 pixels wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. Only the coordinates
    // are checked, so `pixels` must really hold width * height * 4 bytes.
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

std::vector<std::uint8_t> EncodePng(const RgbaImage& image, std::string* error, const PngWriteOptions& how) {
    std::size_t count = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(std::max(image.height, 0));
    // A negative width wraps to a huge `count`, but empty() rejects it first. The byte count must
    // match exactly because the RGB loop below indexes by `count` alone.
    if (image.empty() || image.pixels.size() != count * 4) {
        fail(error, Concat("cannot encode a ", image.width, "x", image.height, " image holding ",
                           image.pixels.size(), " bytes"));
        return {};
    }
    std::vector<std::uint8_t> rgb;
    if (!how.alpha) {
        rgb.resize(count * 3);
        for (std::size_t i = 0; i < count; ++i) {
            rgb[i * 3] = image.pixels[i * 4];
            rgb[i * 3 + 1] = image.pixels[i * 4 + 1];
            rgb[i * 3 + 2] = image.pixels[i * 4 + 2];
        }
    }
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx) {
        fail(error, "cannot start the PNG encoder");
        return {};
    }
    // `rc` keeps the first error: each later step runs only while it is 0, so the single check
    // after the encode covers the whole chain.
    int rc = spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (rc == 0 && how.compressionLevel >= 0)
        rc = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, how.compressionLevel);
    if (rc == 0 && how.subFilterOnly) rc = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(image.width);
    ihdr.height = static_cast<std::uint32_t>(image.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = how.alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    if (rc == 0) rc = spng_set_ihdr(ctx.get(), &ihdr);
    const std::vector<std::uint8_t>& rows = how.alpha ? image.pixels : rgb;
    if (rc == 0)
        rc = spng_encode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (rc != 0) {
        fail(error, "cannot encode the PNG", rc);
        return {};
    }
    std::size_t length = 0;
    int bufferError = 0;
    // libspng gives up ownership of the buffer here and leaves it to the caller to release with
    // free(), hence the deleter.
    std::unique_ptr<void, void (*)(void*)> buffer(spng_get_png_buffer(ctx.get(), &length, &bufferError), std::free);
    if (!buffer || bufferError != 0) {
        fail(error, "cannot take the encoded PNG", bufferError);
        return {};
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    return std::vector<std::uint8_t>(bytes, bytes + length);
}

namespace {

/// Decodes as RGBA within `maxWidth` x `maxHeight`; with `exact`, only an image of exactly
/// that size is read.
std::optional<RgbaImage> Decode(std::span<const std::uint8_t> bytes, int maxWidth, int maxHeight, bool exact,
                                std::string* error) {
    // Tested while still signed: a side of -1 cast to uint32_t would become a limit of 4294967295.
    if (maxWidth < 1 || maxHeight < 1) {
        fail(error, "no image size to decode to");
        return std::nullopt;
    }
    SpngContext ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) {
        fail(error, "cannot start the PNG decoder");
        return std::nullopt;
    }
    const auto w = static_cast<std::uint32_t>(maxWidth), h = static_cast<std::uint32_t>(maxHeight);
    // No chunk of our images comes near this; a larger one is a hostile or foreign file.
    constexpr std::size_t kChunkLimit = std::size_t{64} << 20;
    int rc = spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    if (rc == 0) rc = spng_set_image_limits(ctx.get(), w, h);
    if (rc == 0) rc = spng_set_chunk_limits(ctx.get(), kChunkLimit, kChunkLimit);
    // libspng reads from `bytes` in place, so the span must stay valid until the decode is done.
    if (rc == 0) rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    if (rc == 0) rc = spng_get_ihdr(ctx.get(), &ihdr);
    // The limits set above already fail larger images while the header is read, so this test is
    // for smaller ones: with 512x512 expected, a 256x512 file ends here.
    if (rc == 0 && exact && (ihdr.width != w || ihdr.height != h)) {
        fail(error, Concat("the PNG is ", ihdr.width, "x", ihdr.height, ", not the ", w, "x", h, " expected"));
        return std::nullopt;
    }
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
    // SPNG_DECODE_TRNS applies a tRNS chunk, so transparency stored outside an alpha channel also
    // reaches the alpha bytes.
    rc = spng_decode_image(ctx.get(), image.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (rc != 0) {
        fail(error, "cannot decode the PNG", rc);
        return std::nullopt;
    }
    return image;
}

}  // namespace

std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> bytes, std::string* error, int maxSide) {
    return Decode(bytes, maxSide, maxSide, false, error);
}

std::optional<RgbaImage> DecodePngOfSize(std::span<const std::uint8_t> bytes, int width, int height,
                                         std::string* error) {
    return Decode(bytes, width, height, true, error);
}

// Encodes with the default options, so the file is RGB and alpha is not kept. A failed encode
// returns before the write and leaves an existing file alone.
bool SavePng(const std::filesystem::path& path, const RgbaImage& image, std::string* error) {
    std::vector<std::uint8_t> png = EncodePng(image, error);
    if (png.empty()) return false;
    return WriteFileAtomic(path, png, error);
}

std::optional<RgbaImage> LoadPng(const std::filesystem::path& path, std::string* error) {
    std::vector<std::uint8_t> bytes;
    // The cap bounds the compressed bytes; DecodePng's default side limit then bounds the pixels
    // to 8192 * 8192 * 4 bytes, also 256 MiB.
    if (!ReadWholeFile(path, bytes, error, std::size_t{256} << 20)) return std::nullopt;
    return DecodePng(bytes, error);
}

}  // namespace quarry

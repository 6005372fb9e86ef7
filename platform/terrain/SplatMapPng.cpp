/*
 * Converts splat maps between bottom-up texture rows and top-down PNG images through libspng.
 * Encode flips the pixels, compresses them into a library-made buffer and copies that out. Decode
 * sets its limits, checks the header against the expected size, and only then allocates,
 * decompresses and flips back. Both clear their output at the start and stop at the first failing
 * step.
 */
#include "platform/terrain/SplatMapPng.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace quarry {
namespace {

static_assert(sizeof(Color32) == 4, "pixels are copied as packed RGBA bytes");

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// libspng hands the finished PNG over to the caller as malloc memory, so it has to go back through
// free, not delete.
struct BufferDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Turns a libspng return code into a yes-or-no answer, so calls can be chained with || and the
// first nonzero code skips the rest. A null error just drops the text.
bool Failed(int rc, const char* step, std::string* error) {
    if (rc == 0) return false;
    if (error) *error = std::string("PNG ") + step + ": " + spng_strerror(rc);
    return true;
}

// Compression is the slow part of saving a terrain. Weight maps are smooth, so the
// "sub" filter alone at a low level comes within a few percent of the default's size in
// under half its time.
constexpr int kCompressionLevel = 1;
// No chunk of a splat map comes near this; a larger one is a hostile or foreign file.
constexpr std::size_t kChunkLimit = std::size_t{64} << 20;

}  // namespace

bool SplatMapPng::Encode(const Texture2D& texture, std::vector<std::uint8_t>& png, std::string* error) {
    png.clear();
    if (texture.empty()) {
        if (error) *error = "PNG encode: empty texture";
        return false;
    }
    const auto w = static_cast<std::size_t>(texture.width()), h = static_cast<std::size_t>(texture.height());
    // Texture rows run bottom to top, image rows top to bottom.
    std::vector<std::uint8_t> rows(w * h * 4);
    std::span<const Color32> pixels = texture.pixels();
    // Row y lands at h - 1 - y: with h = 3, texture row 0 becomes image row 2. The source offset
    // counts whole pixels and the destination offset bytes, hence the factor 4 on one side only.
    for (std::size_t y = 0; y < h; ++y)
        std::memcpy(rows.data() + (h - 1 - y) * w * 4, pixels.data() + y * w, w * 4);

    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        if (error) *error = "PNG encode: out of memory";
        return false;
    }
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(w);
    ihdr.height = static_cast<std::uint32_t>(h);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // Options and header must be in place before the image is encoded; finalizing also writes the
    // closing chunk, without which the PNG would be incomplete.
    if (Failed(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1), "encode", error) ||
        Failed(spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel), "encode", error) ||
        Failed(spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB), "encode", error) ||
        Failed(spng_set_ihdr(ctx.get(), &ihdr), "encode", error) ||
        Failed(spng_encode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), "encode",
               error)) {
        return false;
    }
    std::size_t length = 0;
    int rc = 0;
    std::unique_ptr<void, BufferDeleter> buffer(spng_get_png_buffer(ctx.get(), &length, &rc));
    if (!buffer || Failed(rc, "encode", error)) {
        if (error && rc == 0) *error = "PNG encode: no output";
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
    png.assign(bytes, bytes + length);
    return true;
}

bool SplatMapPng::Decode(std::span<const std::uint8_t> png, int width, int height, std::vector<Color32>& pixels,
                         std::string* error) {
    pixels.clear();
    // Sizes below 1 are turned away before the casts to unsigned, where -1 would become
    // 4294967295.
    if (width < 1 || height < 1) {
        if (error) *error = "PNG decode: no image size to decode to";
        return false;
    }
    Context ctx(spng_ctx_new(0));
    if (!ctx) {
        if (error) *error = "PNG decode: out of memory";
        return false;
    }
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    // The limits come before the header is read because libspng applies them while parsing: an
    // image wider than w or taller than h already fails at the header step.
    if (Failed(spng_set_image_limits(ctx.get(), w, h), "decode", error) ||
        Failed(spng_set_chunk_limits(ctx.get(), kChunkLimit, kChunkLimit), "decode", error) ||
        Failed(spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR), "decode", error) ||
        Failed(spng_set_png_buffer(ctx.get(), png.data(), png.size()), "decode", error)) {
        return false;
    }
    spng_ihdr ihdr{};
    if (Failed(spng_get_ihdr(ctx.get(), &ihdr), "header", error)) return false;
    // What the limits let through can still be too small, such as 256x256 where 512x512 is
    // expected, so both sides must match exactly.
    if (ihdr.width != w || ihdr.height != h) {
        if (error)
            *error = "PNG is " + std::to_string(ihdr.width) + "x" + std::to_string(ihdr.height) + ", the splat map " +
                     std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    std::size_t size = 0;
    if (Failed(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size), "decode", error)) return false;
    // RGBA8 output takes four bytes a pixel whatever the PNG's own colour type, so 512x512 must
    // give 1048576; the row copies below index by that size.
    if (size != static_cast<std::size_t>(w) * h * 4) {
        if (error) *error = "PNG decode: unexpected image size";
        return false;
    }
    std::vector<std::uint8_t> rows(size);
    if (Failed(spng_decode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_RGBA8, 0), "decode", error))
        return false;
    // Sized only once decoding has succeeded, which keeps pixels empty on every earlier return.
    pixels.resize(static_cast<std::size_t>(w) * h);
    for (std::size_t y = 0; y < h; ++y)
        std::memcpy(pixels.data() + y * w, rows.data() + (h - 1 - y) * w * 4, static_cast<std::size_t>(w) * 4);
    return true;
}

}  // namespace quarry

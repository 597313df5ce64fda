#include "engine/render/PngWriter.h"

#include <algorithm>
#include <cstdio>

#ifdef SNACK_HAVE_ZLIB
#include <zlib.h>

#include <cstdlib>

namespace {
// zlib's fastest level deflates a screenshot in a few milliseconds; stb's own deflate takes tens at any
// quality. Same interface as stb's: the buffer is malloc'd and freed by stb.
unsigned char* DeflateFast(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}
}  // namespace
#define STBIW_ZLIB_COMPRESS DeflateFast
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

bool CheckSize(int width, int height, size_t bytes) {
    if (width <= 0 || height <= 0) {
        Log::Error("PngWriter: image size " + std::to_string(width) + "x" + std::to_string(height) + " is empty");
        return false;
    }
    const size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (bytes < need) {
        Log::Error("PngWriter: " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                   std::to_string(need) + " bytes of RGBA, got " + std::to_string(bytes));
        return false;
    }
    return true;
}

// Rows in PNG order (top first), alpha forced to 255 when asked.
std::vector<uint8_t> Prepare(int width, int height, std::span<const uint8_t> rgba, PngWriter::RowOrder order,
                             bool opaque) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> out(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const int src = order == PngWriter::RowOrder::BottomUp ? height - 1 - y : y;
        std::copy_n(rgba.data() + row * static_cast<size_t>(src), row, out.data() + row * static_cast<size_t>(y));
    }
    if (opaque)
        for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> PngWriter::Encode(int width, int height, std::span<const uint8_t> rgba, RowOrder order,
                                       bool opaque) {
    std::vector<uint8_t> png;
    if (!CheckSize(width, height, rgba.size())) return png;
    const std::vector<uint8_t> rows = Prepare(width, height, rgba, order, opaque);
    // One filter for every row (Paeth: the best all-rounder for flat colours and gradients) instead of
    // trying all five on each row and keeping the smallest, which is most of the encoding time.
    stbi_write_force_png_filter = 4;
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 4, rows.data(), width * 4)) {
        Log::Error("PngWriter: encoding failed");
        png.clear();
    }
    return png;
}

bool PngWriter::Write(const std::string& path, int width, int height, std::span<const uint8_t> rgba,
                      RowOrder order, bool opaque) {
    const std::vector<uint8_t> png = Encode(width, height, rgba, order, opaque);
    if (png.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Error("PngWriter: cannot open '" + path + "' for writing");
        return false;
    }
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        Log::Error("PngWriter: writing '" + path + "' failed");
        return false;
    }
    return true;
}

}  // namespace engine

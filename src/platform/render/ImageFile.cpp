/*
 * Reads and writes images through stb, holding pixels as four bytes each. Load and Decode both
 * hand stb's buffer to Take, which copies it, frees it and flips the rows when asked. SavePng
 * works on its own copy of the pixels and goes through a temporary file. Read failures come back
 * as text in `error`, while SavePng logs its own.
 */
#include "platform/render/ImageFile.h"

#include <cstring>
#include <limits>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/engine/Debug.h"

namespace {

// Swaps rows from the outside in through one spare row. A height of 5 swaps row 0 with 4 and 1
// with 3; the middle row stays.
void FlipRows(std::vector<std::uint8_t>& rgba, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + row * y;
        std::uint8_t* b = rgba.data() + row * (height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

// Takes stb's pixels (null: failed, with stb's reason) into out.
bool Take(stbi_uc* data, int w, int h, bool bottomUp, ImageFile::Image& out, std::string& error, const std::string& what) {
    if (data == nullptr) {
        const char* reason = stbi_failure_reason();
        error = "cannot read " + what + ": " + (reason ? reason : "unknown error");
        return false;
    }
    // `out` changes only past the null check, so a failed read leaves the caller's image as it
    // was.
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    if (bottomUp) FlipRows(out.rgba, w, h);
    return true;
}

} // namespace

bool ImageFile::Size(const std::filesystem::path& file, int& width, int& height, std::string& error) {
    int channels = 0;
    if (stbi_info(file.string().c_str(), &width, &height, &channels) == 0 || width <= 0 || height <= 0) {
        const char* reason = stbi_failure_reason();
        error = "cannot read image " + file.string() + ": " + (reason ? reason : "unknown error");
        return false;
    }
    return true;
}

bool ImageFile::Load(const std::filesystem::path& file, bool bottomUp, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds; `channels` receives the
    // file's own count and goes unused.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    return Take(data, w, h, bottomUp, out, error, "image " + file.string());
}

bool ImageFile::Decode(std::string_view bytes, bool bottomUp, Image& out, std::string& error, std::string_view what) {
    int w = 0, h = 0, channels = 0;
    // stb takes the length as an int, so a larger buffer is refused before the cast below could
    // wrap it.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "cannot read " + std::string(what) + ": no image data";
        return false;
    }
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &w, &h,
                                          &channels, 4);
    return Take(data, w, h, bottomUp, out, error, std::string(what));
}

bool ImageFile::SavePng(const std::filesystem::path& file, int width, int height,
                        const std::vector<std::uint8_t>& rgba, bool bottomUp) {
    // A buffer longer than needed passes, and only its first width * height * 4 bytes are written:
    // a 2 by 2 picture takes 16.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Debug::LogError("SavePng: no pixels for " + file.string());
        return false;
    }
    std::vector<std::uint8_t> rows(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(width) * height * 4);
    if (bottomUp) FlipRows(rows, width, height);
    // Written beside the target and renamed, so a full disk never leaves a cut-off PNG under the real name.
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    if (stbi_write_png(tmp.string().c_str(), width, height, 4, rows.data(), width * 4) == 0) {
        std::error_code ec;
        // Clears away whatever a failed write left; the error_code overload reports a failed
        // removal without throwing.
        std::filesystem::remove(tmp, ec);
        Debug::LogError("SavePng: cannot write " + file.string());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        Debug::LogError("SavePng: cannot write " + file.string());
        return false;
    }
    return true;
}

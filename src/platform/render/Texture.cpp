/*
 * Holds an RGBA8 image on the CPU together with its smaller levels, and counts its changes. The
 * factories that have pixels end in SetPixels, which checks the sizes, replaces the image and its
 * chain together and raises the version, so a reader that remembers the version can tell that the
 * image changed. ReleasePixels frees memory later without touching size or version, so code that
 * needs the bytes has to ask HasPixels and cannot go by Width and Height.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/render/ImageFile.h"

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba) { SetPixels(width, height, std::move(rgba)); }

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, bool mipLevels) {
    ImageFile::Image image;
    std::string error;
    if (!ImageFile::Load(file, true, image, error)) {
        Debug::LogError("Texture: " + error);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    // The chain has to be built before the next line, which moves the pixels out of the image.
    Texture::MipChain mips = mipLevels ? BuildMipChain(image.width, image.height, image.rgba) : MipChain{};
    texture->SetPixels(image.width, image.height, std::move(image.rgba), std::move(mips));
    texture->name = file.stem().string();
    return texture;
}

std::shared_ptr<Texture> Texture::FromBytes(std::string_view bytes, std::string_view what, std::string& error) {
    ImageFile::Image image;
    // Failure goes to the caller through the error text and is not logged here. No mip chain is
    // built on this path.
    if (!ImageFile::Decode(bytes, true, image, error, what)) return nullptr;
    return std::make_shared<Texture>(image.width, image.height, std::move(image.rgba));
}

std::shared_ptr<Texture> Texture::Pending(int width, int height) {
    auto texture = std::make_shared<Texture>();
    // The size is set directly because SetPixels would refuse an image without bytes. The version
    // stays at its first value, so the later SetPixels shows up as a change.
    texture->width_ = std::max(width, 0);
    texture->height_ = std::max(height, 0);
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(const glm::vec4& color, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = ToByte(color.r);
        rgba[i + 1] = ToByte(color.g);
        rgba[i + 2] = ToByte(color.b);
        rgba[i + 3] = ToByte(color.a);
    }
    return std::make_shared<Texture>(width, height, std::move(rgba));
}

// Each pass halves the level before it until both sides are 1: a 5 x 2 image gives 2 x 1, then 1 x
// 1. A 1 x 1 image, or bytes that do not match the size, gives an empty chain.
Texture::MipChain Texture::BuildMipChain(int width, int height, const std::vector<std::uint8_t>& rgba) {
    MipChain chain;
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return chain;
    const std::vector<std::uint8_t>* above = &rgba;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
        std::vector<std::uint8_t> level(static_cast<std::size_t>(nw) * nh * 4);
        const std::uint8_t* src = above->data();
        for (int y = 0; y < nh; ++y) {
            // A side of one pixel averages with itself; an odd side's last row or column drops out.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const std::uint8_t* a = src + (static_cast<std::size_t>(y0) * w + x0) * 4;
                const std::uint8_t* b = src + (static_cast<std::size_t>(y0) * w + x1) * 4;
                const std::uint8_t* c = src + (static_cast<std::size_t>(y1) * w + x0) * 4;
                const std::uint8_t* d = src + (static_cast<std::size_t>(y1) * w + x1) * 4;
                std::uint8_t* out = level.data() + (static_cast<std::size_t>(y) * nw + x) * 4;
                // The bytes add up as ints, so the sum cannot overflow, and the 2 rounds to
                // nearest: 10, 10, 11, 11 gives 44 / 4 = 11.
                for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
        chain.push_back(std::move(level));
        // Taken anew after each push_back, which may move the chain's elements and leave an older
        // pointer dangling.
        above = &chain.back();
        w = nw;
        h = nh;
    }
    return chain;
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba, MipChain mips) {
    // Negative sides count as 0 here, since converted to size_t they would become huge.
    const std::size_t needed = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 4;
    if (width <= 0 || height <= 0 || rgba.size() != needed) {
        Debug::LogError("Texture::SetPixels: " + std::to_string(rgba.size()) + " bytes do not make a " +
                        std::to_string(width) + "x" + std::to_string(height) + " RGBA image");
        // A refused image also drops the previous one, and the version still rises below, so
        // readers notice.
        width_ = height_ = 0;
        pixels_.clear();
    } else {
        width_ = width;
        height_ = height;
        pixels_ = std::move(rgba);
    }
    mips_.clear();
    bool fits = !pixels_.empty();
    for (std::size_t level = 0; fits && level < mips.size(); ++level) {
        const int l = static_cast<int>(level) + 1;
        fits = mips[level].size() == static_cast<std::size_t>(LevelSize(width_, l)) * LevelSize(height_, l) * 4;
    }
    const int levels = static_cast<int>(mips.size());
    // The chain must also reach 1 x 1: a 4 x 2 image needs 2 x 1 and 1 x 1, and a chain that stops
    // at 2 x 1 is dropped.
    if (fits && levels > 0 && LevelSize(width_, levels) == 1 && LevelSize(height_, levels) == 1) mips_ = std::move(mips);
    ++version_;
}

void Texture::ReleasePixels() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    if (!readable) std::vector<std::uint8_t>().swap(pixels_);
    MipChain().swap(mips_);
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    // A pending or released texture has a size but no bytes, so the range check alone would not
    // protect the read.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty()) return glm::vec4(0.0f);
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

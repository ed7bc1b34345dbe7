#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/GpuSlot.h"

// An RGBA8 image that materials sample. Rows are stored bottom row first, so texture coordinate v = 0 is
// the bottom of the picture as it was drawn. Loaded from PNG by resource loaders, or made in code
// (solid colours, generated test images); the renderer uploads it the first time it is drawn and again
// after SetPixels. A texture whose file is still being decoded (Pending) has its size but no pixels
// yet; it draws as plain white until SetPixels hands them over. Once drawn, a texture that is not
// `readable` may give its pixels up (ReleasePixels): it goes on drawing from the renderer's copy.
class Texture {
public:
    enum class Wrap { Repeat, Clamp };
    enum class Filter { Bilinear, Point };

    Texture() = default;
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Reads a PNG (or any format stb_image reads), with its mip levels unless told not to (a picture
    // that is never drawn smaller). A missing or damaged file logs an error and gives null.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, bool mipLevels = true);
    // The same for an image held in memory (a downloaded picture): null with the reason in `error`
    // (which names it by `what`) when the bytes are not an image.
    static std::shared_ptr<Texture> FromBytes(std::string_view bytes, std::string_view what, std::string& error);
    // The size of an image whose pixels come later, through SetPixels.
    static std::shared_ptr<Texture> Pending(int width, int height);
    // A width x height image of one colour (components 0..1).
    static std::shared_ptr<Texture> Solid(const glm::vec4& color, int width = 1, int height = 1);

    // The smaller images of a mipmapped texture, level 1 (half size, rounded down, at least 1) to
    // the 1 x 1 level, each the 2 x 2 average of the level above. Made where the image is decoded
    // (a loader's worker), so that drawing never builds them on the main thread.
    using MipChain = std::vector<std::vector<std::uint8_t>>;
    static MipChain BuildMipChain(int width, int height, const std::vector<std::uint8_t>& rgba);
    // A level's size: the image's own at level 0.
    static int LevelSize(int size, int level) { return std::max(size >> level, 1); }

    // `mips` as BuildMipChain makes them, or none (the renderer then builds them itself when it
    // uploads the texture); a chain that does not fit the image is dropped.
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba, MipChain mips = {});
    const MipChain& MipLevels() const { return mips_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // False while pending (and for an image that could not be made).
    bool HasPixels() const { return !pixels_.empty(); }
    // Frees the mip levels, and the pixels too unless `readable`, keeping the size and the version:
    // a renderer that has them goes on drawing them; one that has not draws plain white until SetPixels.
    void ReleasePixels();
    // Colour at (x, y), y counted from the bottom; outside the image gives transparent black.
    glm::vec4 GetPixel(int x, int y) const;
    std::uint64_t Version() const { return version_; }

    std::string name;
    Wrap wrap = Wrap::Repeat;
    Filter filter = Filter::Bilinear;
    bool mipmaps = true;
    // Kept on the CPU after its upload, for code that reads its pixels (GetPixel) later.
    bool readable = false;

    GpuSlot& Gpu() const { return gpu_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    MipChain mips_;
    std::uint64_t version_ = 1;
    mutable GpuSlot gpu_;
};

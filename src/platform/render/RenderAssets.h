#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Workers.h"
#include "platform/render/ImageFile.h"

class Material;
class Texture;

// Loads textures and materials by resource path ("Textures/SkyBox/3_front", "Materials/Road/Road_0")
// through the engine's Resources, and keeps each one shared while anything holds it, so a hundred pooled
// balls share one material and one texture. The app makes one beside its renderer; without one, loads
// still work, uncached. Components' Load and game code call the static helpers.
//
// Given workers (the app gives the engine's), a texture's file is decoded on them, so a scene that
// loads many images builds in a frame that decodes none: the texture has its size at once (from the
// file's header) and its pixels from the frame in which TakeDecoded finds the decode done; until
// then it draws as plain white. Its mip levels are made on the worker too, so its first draw
// uploads them rather than building them. Without workers a texture is decoded at once, as tests expect.
class RenderAssets {
public:
    RenderAssets();
    ~RenderAssets();
    RenderAssets(const RenderAssets&) = delete;
    RenderAssets& operator=(const RenderAssets&) = delete;

    static RenderAssets* Current();

    // Null (and a log line) when the resource is missing or unreadable.
    static std::shared_ptr<Texture> LoadTexture(std::string_view path);
    static std::shared_ptr<Material> LoadMaterial(std::string_view path);

    void SetWorkers(Workers* workers) { workers_ = workers; }
    // Whether decoded textures come with their mip levels (on by default): only a renderer that
    // draws needs them, and they take a third more memory.
    void SetMipLevels(bool make) { mipLevels_ = make; }
    // Whether a decoded texture gives up its pixels once the renderer has uploaded them (off by
    // default): a window's GL keeps its own copy, and a texture marked `readable` keeps them.
    void SetReleaseAfterUpload(bool release) { releaseAfterUpload_ = release; }
    // A texture loaded elsewhere (the interface's pictures) that gives up its pixels the same way.
    void ReleaseOnceUploaded(const std::shared_ptr<Texture>& texture);
    // Main thread, once a frame before drawing: hands the finished decodes' pixels to their
    // textures (a file that turned out damaged logs an error and stays white), and lets go of
    // the pixels that the last frames uploaded.
    void TakeDecoded();
    // Waits for every decode still running (a screenshot shows every picture), then takes them.
    void FinishDecoding();
    // Decodes still running or not yet handed over.
    size_t PendingCount() const { return pending_.size(); }

private:
    struct Decoded {
        ImageFile::Image image;
        std::vector<std::vector<std::uint8_t>> mips;  // Texture::MipChain
        std::string error;
    };
    struct Pending {
        std::weak_ptr<Texture> texture;
        Workers::Job<Decoded> job;
    };
    std::shared_ptr<Texture> LoadLater(const std::string& file);

    std::map<std::string, std::weak_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::weak_ptr<Material>, std::less<>> materials_;
    RenderAssets* previous_ = nullptr;
    Workers* workers_ = nullptr;
    bool mipLevels_ = true;
    bool releaseAfterUpload_ = false;
    std::vector<Pending> pending_;
    // Decoded, waiting for their first upload to release their pixels.
    std::vector<std::weak_ptr<Texture>> uploading_;
};

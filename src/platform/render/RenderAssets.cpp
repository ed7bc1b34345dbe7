/*
 * Resolves resource paths to shared textures and materials through the most recently created cache
 * still in place, holding them weakly so the cache never keeps one alive. A texture request either
 * decodes at once or, with workers, returns a sized placeholder and queues a job. TakeDecoded
 * later moves finished pixels into the placeholders and, if asked, queues them for release after
 * upload. The maps and both queues are used without locks; the jobs touch none of them.
 */
#include "platform/render/RenderAssets.h"

#include <chrono>
#include <thread>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace {
RenderAssets* current = nullptr;

} // namespace

// Instances nest like a stack, so they must be destroyed in reverse order of creation for the
// right one to become current again.
RenderAssets::RenderAssets() : previous_(current) { current = this; }

RenderAssets::~RenderAssets() { current = previous_; }

RenderAssets* RenderAssets::Current() { return current; }

std::shared_ptr<Texture> RenderAssets::LoadTexture(std::string_view path) {
    RenderAssets* cache = current;
    if (cache) {
        auto it = cache->textures_.find(path);
        // An expired entry counts as a miss and is overwritten below; failed loads are not stored,
        // so the next request tries again.
        if (it != cache->textures_.end())
            if (auto texture = it->second.lock()) return texture;
    }
    const std::string file = Resources::TexturePath(path);
    if (file.empty()) return nullptr;
    auto texture = cache && cache->workers_ ? cache->LoadLater(file) : Texture::LoadFile(file);
    if (!texture) return nullptr;
    texture->name = std::string(path);
    if (cache) cache->textures_[std::string(path)] = texture;
    return texture;
}

std::shared_ptr<Texture> RenderAssets::LoadLater(const std::string& file) {
    int width = 0, height = 0;
    std::string error;
    if (!ImageFile::Size(file, width, height, error)) {
        Debug::LogError("Texture: " + error);
        return nullptr;
    }
    auto texture = Texture::Pending(width, height);
    // The path and mip flag are captured by value, so the job needs neither this object nor the
    // texture while it runs.
    pending_.push_back({texture, workers_->Run<Decoded>([file, mips = mipLevels_](const Workers::StopFlag&) {
                            Decoded out;
                            if (ImageFile::Load(file, true, out.image, out.error) && mips)
                                out.mips = Texture::BuildMipChain(out.image.width, out.image.height, out.image.rgba);
                            return out;
                        },
                        Workers::Priority::Low)});
    return texture;
}

void RenderAssets::TakeDecoded() {
    // Runs before the pending pass, so a texture decoded in this call is first checked in the next
    // one. Pixels go only when the GPU copy has the current version: uploaded 1 against version 2
    // keeps waiting.
    std::erase_if(uploading_, [](const std::weak_ptr<Texture>& weak) {
        const std::shared_ptr<Texture> texture = weak.lock();
        if (!texture) return true;
        if (!texture->Gpu().resource || texture->Gpu().version != texture->Version()) return false;
        texture->ReleasePixels();
        return true;
    });
    std::erase_if(pending_, [this](Pending& p) {
        const std::shared_ptr<Texture> texture = p.texture.lock();
        if (!texture) return true;  // nobody holds it any more; a dropped job not begun never runs
        if (!p.job.done()) return false;
        // A job that yields no result becomes an error here, so its entry still leaves the queue.
        Decoded decoded = p.job.Take().value_or(Decoded{{}, {}, "cannot read image " + texture->name});
        if (!decoded.error.empty()) {
            Debug::LogError("Texture: " + decoded.error);
        } else {
            texture->SetPixels(decoded.image.width, decoded.image.height, std::move(decoded.image.rgba),
                               std::move(decoded.mips));
            ReleaseOnceUploaded(texture);
        }
        return true;
    });
}

void RenderAssets::ReleaseOnceUploaded(const std::shared_ptr<Texture>& texture) {
    if (releaseAfterUpload_ && texture && texture->HasPixels()) uploading_.push_back(texture);
}

std::shared_ptr<Material> RenderAssets::LoadMaterial(std::string_view path) {
    RenderAssets* cache = current;
    if (cache) {
        auto it = cache->materials_.find(path);
        if (it != cache->materials_.end())
            if (auto material = it->second.lock()) return material;
    }
    const std::string file = Resources::MaterialPath(path);
    if (file.empty()) return nullptr;
    // Texture names resolve through the same cache, so materials naming one path share its
    // texture.
    auto material = Material::LoadFile(file, [](const std::string& name) { return LoadTexture(name); });
    if (cache && material) cache->materials_[std::string(path)] = material;
    return material;
}

void RenderAssets::FinishDecoding() {
    // Expired textures are skipped, since nobody needs their result.
    for (Pending& p : pending_) {
        while (!p.texture.expired() && !p.job.done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    TakeDecoded();
}

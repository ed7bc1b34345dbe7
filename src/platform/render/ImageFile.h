#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// PNG reading and writing for textures and screen captures (stb_image, stb_image_write). Pixels are RGBA8;
// `bottomUp` says the first row in memory is the bottom of the picture, as GL reads pixels back.
class ImageFile {
public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    // Returns false and fills `error` when the file is missing or not an image.
    static bool Load(const std::filesystem::path& file, bool bottomUp, Image& out, std::string& error);
    // The same for an image held in memory (a downloaded picture); `what` names it in the error.
    static bool Decode(std::string_view bytes, bool bottomUp, Image& out, std::string& error, std::string_view what = "image");
    // The size from the file's header alone (a few hundred bytes read, nothing decoded); false
    // and `error` as Load's when it is missing or not an image. Safe on any thread, as Load is.
    static bool Size(const std::filesystem::path& file, int& width, int& height, std::string& error);
    // Writes a PNG; false (with the reason logged) when the folder is missing or the disk is full.
    static bool SavePng(const std::filesystem::path& file, int width, int height,
                        const std::vector<std::uint8_t>& rgba, bool bottomUp);
};

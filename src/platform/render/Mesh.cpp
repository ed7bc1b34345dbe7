/*
 * Takes in mesh arrays, repairs or rejects what does not fit together, then stores them with a
 * bounding box. Construction and later changes both go through SetData, so stored indices always
 * point at existing positions.
 */
#include "platform/render/Mesh.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/engine/Debug.h"

Mesh::Mesh(MeshData data, std::string meshName) : name(std::move(meshName)) { SetData(std::move(data)); }

void Mesh::SetData(MeshData data) {
    const std::size_t n = data.positions.size();
    auto check = [&](auto& array, const char* what) {
        if (!array.empty() && array.size() != n) {
            Debug::LogWarning("Mesh " + name + ": " + what + " has " + std::to_string(array.size()) +
                              " entries for " + std::to_string(n) + " positions; dropped");
            array.clear();
        }
    };
    check(data.normals, "normals");
    check(data.uvs, "uvs");
    check(data.colors, "colors");
    if (data.indices.size() % 3 != 0) {
        Debug::LogWarning("Mesh " + name + ": index count is not a multiple of 3; the last triangle is dropped");
        // Integer division rounds down to whole triangles: 7 indices become 7 / 3 * 3 = 6.
        data.indices.resize(data.indices.size() / 3 * 3);
    }
    for (std::uint32_t index : data.indices) {
        if (index >= n) {
            Debug::LogError("Mesh " + name + ": index " + std::to_string(index) + " past " + std::to_string(n) +
                            " vertices; mesh left empty");
            // Only the indices go; positions stay and still shape the bounds. The break is
            // required, as clearing invalidates the loop's iterators.
            data.indices.clear();
            break;
        }
    }
    data_ = std::move(data);
    if (data_.positions.empty()) {
        boundsMin_ = boundsMax_ = glm::vec3(0.0f);
    } else {
        boundsMin_ = boundsMax_ = data_.positions.front();
        for (const glm::vec3& p : data_.positions) {
            boundsMin_ = glm::min(boundsMin_, p);
            boundsMax_ = glm::max(boundsMax_, p);
        }
    }
    // Raised even when data was dropped, so a GPU copy made from the earlier version no longer
    // matches.
    ++version_;
}

// Half the box diagonal, measured from the box's centre: a 2 by 2 by 1 box gives 3 * 0.5 = 1.5.
float Mesh::BoundsRadius() const { return glm::length(boundsMax_ - boundsMin_) * 0.5f; }

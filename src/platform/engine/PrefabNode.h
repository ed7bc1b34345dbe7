#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

// One entry of a template or scene file (an object or a component's settings), read by key with
// a default. A value of the wrong type reads as the default and is logged, so a damaged template
// never takes a frame down. Components get one in Load.
class PrefabNode {
public:
    PrefabNode();
    explicit PrefabNode(const nlohmann::json& json, std::string where = {});

    bool Has(std::string_view key) const;
    std::string GetString(std::string_view key, const std::string& fallback = {}) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    glm::vec2 GetVec2(std::string_view key, glm::vec2 fallback = glm::vec2(0.0f)) const;
    glm::vec3 GetVec3(std::string_view key, glm::vec3 fallback = glm::vec3(0.0f)) const;
    // Colours: [r, g, b] or [r, g, b, a], 0..1.
    glm::vec4 GetVec4(std::string_view key, glm::vec4 fallback = glm::vec4(1.0f)) const;
    std::vector<std::string> GetStrings(std::string_view key) const;
    std::vector<float> GetFloats(std::string_view key) const;
    // A nested entry; an empty node when absent.
    PrefabNode Child(std::string_view key) const;
    // The entries of an array value.
    std::vector<PrefabNode> Children(std::string_view key) const;
    // "@Window/2.Message": a reference to another object of the same file.
    bool IsReference(std::string_view key) const;

    const nlohmann::json& json() const { return *json_; }
    const std::string& where() const { return where_; }

private:
    const nlohmann::json* Find(std::string_view key) const;
    void WrongType(std::string_view key, const char* expected) const;

    const nlohmann::json* json_;
    std::string where_;
};

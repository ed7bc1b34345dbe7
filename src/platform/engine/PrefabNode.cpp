/*
 * Reads a JSON entry by key. The typed getters go through Find, give the fallback (or an empty
 * list) for a missing key, and call WrongType first when the value has another type. A node only
 * points at JSON owned elsewhere, so that JSON must outlive the node and those taken from it by
 * Child and Children; where_ travels along to name the template in warnings.
 */
#include "platform/engine/PrefabNode.h"

#include "platform/engine/Debug.h"

namespace {

const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

} // namespace

PrefabNode::PrefabNode() : json_(&EmptyObject()) {}

PrefabNode::PrefabNode(const nlohmann::json& json, std::string where) : json_(&json), where_(std::move(where)) {}

const nlohmann::json* PrefabNode::Find(std::string_view key) const {
    // A node can wrap a number or a string, for instance an item from Children; every lookup on it
    // then finds nothing.
    if (!json_->is_object()) return nullptr;
    auto it = json_->find(key);
    return it == json_->end() ? nullptr : &*it;
}

void PrefabNode::WrongType(std::string_view key, const char* expected) const {
    Debug::LogWarning("Template " + where_ + ": \"" + std::string(key) + "\" is not " + expected + "; default used");
}

// A key whose value is null counts as present; GetString would then warn and give its fallback.
bool PrefabNode::Has(std::string_view key) const { return Find(key) != nullptr; }

std::string PrefabNode::GetString(std::string_view key, const std::string& fallback) const {
    const auto* v = Find(key);
    if (!v) return fallback;
    if (!v->is_string()) {
        WrongType(key, "a string");
        return fallback;
    }
    return v->get<std::string>();
}

float PrefabNode::GetFloat(std::string_view key, float fallback) const {
    const auto* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number()) {
        WrongType(key, "a number");
        return fallback;
    }
    return v->get<float>();
}

int PrefabNode::GetInt(std::string_view key, int fallback) const {
    const auto* v = Find(key);
    if (!v) return fallback;
    // The parser stores 3.0 as a floating-point number, so it is refused here, while GetFloat
    // accepts both 3 and 3.0.
    if (!v->is_number_integer()) {
        WrongType(key, "an integer");
        return fallback;
    }
    return v->get<int>();
}

bool PrefabNode::GetBool(std::string_view key, bool fallback) const {
    const auto* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        WrongType(key, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

namespace {

// Accepts from minimum to N numbers. On failure out may be half written, as with [1, "x"], so
// callers must return their fallback instead. After a shorter list the tail of out keeps what the
// caller put there.
template <int N>
bool ReadFloats(const nlohmann::json& v, float (&out)[N], int minimum) {
    if (!v.is_array() || static_cast<int>(v.size()) < minimum || static_cast<int>(v.size()) > N) return false;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

} // namespace

glm::vec2 PrefabNode::GetVec2(std::string_view key, glm::vec2 fallback) const {
    const auto* v = Find(key);
    if (!v) return fallback;
    float f[2] = {fallback.x, fallback.y};
    if (!ReadFloats(*v, f, 2)) {
        WrongType(key, "two numbers");
        return fallback;
    }
    return {f[0], f[1]};
}

glm::vec3 PrefabNode::GetVec3(std::string_view key, glm::vec3 fallback) const {
    const auto* v = Find(key);
    if (!v) return fallback;
    float f[3] = {fallback.x, fallback.y, fallback.z};
    if (!ReadFloats(*v, f, 3)) {
        WrongType(key, "three numbers");
        return fallback;
    }
    return {f[0], f[1], f[2]};
}

glm::vec4 PrefabNode::GetVec4(std::string_view key, glm::vec4 fallback) const {
    const auto* v = Find(key);
    if (!v) return fallback;
    // Alpha starts at 1, not at fallback.w: [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1) even when the
    // fallback's alpha is 0.5.
    float f[4] = {fallback.x, fallback.y, fallback.z, 1.0f};
    if (!ReadFloats(*v, f, 3)) {
        WrongType(key, "three or four numbers");
        return fallback;
    }
    return {f[0], f[1], f[2], f[3]};
}

std::vector<std::string> PrefabNode::GetStrings(std::string_view key) const {
    std::vector<std::string> out;
    const auto* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) {
        WrongType(key, "a list");
        return out;
    }
    for (const auto& item : *v) {
        // Items of another type are dropped without a log, so positions can shift: ["a", 3, "b"]
        // gives "a", "b".
        if (item.is_string()) out.push_back(item.get<std::string>());
    }
    return out;
}

std::vector<float> PrefabNode::GetFloats(std::string_view key) const {
    std::vector<float> out;
    const auto* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) {
        WrongType(key, "a list");
        return out;
    }
    for (const auto& item : *v) {
        if (item.is_number()) out.push_back(item.get<float>());
    }
    return out;
}

PrefabNode PrefabNode::Child(std::string_view key) const {
    const auto* v = Find(key);
    // A value that is not an object is treated like a missing one, without a warning.
    if (!v || !v->is_object()) return PrefabNode(EmptyObject(), where_);
    return PrefabNode(*v, where_);
}

std::vector<PrefabNode> PrefabNode::Children(std::string_view key) const {
    std::vector<PrefabNode> out;
    const auto* v = Find(key);
    if (!v || !v->is_array()) return out;
    // Items are not filtered by type, so positions match those in the array.
    for (const auto& item : *v) out.emplace_back(item, where_);
    return out;
}

bool PrefabNode::IsReference(std::string_view key) const {
    const auto* v = Find(key);
    return v && v->is_string() && !v->get_ref<const std::string&>().empty() &&
           v->get_ref<const std::string&>().front() == '@';
}

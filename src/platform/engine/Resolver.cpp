/*
 * Turns an "@path" into an object of the tree under construction. With singleRoot_ the whole path
 * is searched from the one root; otherwise the first segment picks a root by name and the rest is
 * searched below it.
 */
#include "platform/engine/Resolver.h"

#include "platform/engine/Debug.h"

Resolver::Resolver(std::vector<GameObject*> roots, bool singleRoot, std::string where)
    : roots_(std::move(roots)), singleRoot_(singleRoot), where_(std::move(where)) {}

GameObject* Resolver::Object(std::string_view reference) const {
    if (reference.empty() || reference.front() != '@') {
        Debug::LogWarning("Template " + where_ + ": \"" + std::string(reference) + "\" is not a reference (@path)");
        return nullptr;
    }
    // Slashes right after the '@' are dropped, so "@/Window" means the same as "@Window".
    std::string_view path = reference.substr(1);
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    GameObject* found = nullptr;
    if (singleRoot_) {
        if (!roots_.empty() && roots_.front()) {
            if (path.empty()) return roots_.front();
            Transform* t = roots_.front()->transform().Find(path);
            found = t ? &t->gameObject() : nullptr;
        }
    } else {
        const size_t slash = path.find('/');
        // For "@Window/Text" first is "Window" and rest is "Text"; without a slash, first is the
        // whole path.
        const std::string_view first = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (GameObject* root : roots_) {
            if (!root || root->name() != first) continue;
            Transform* t = rest.empty() ? &root->transform() : root->transform().Find(rest);
            // Roots may share a name, so the search moves on when this one lacks the rest of the
            // path.
            if (t) {
                found = &t->gameObject();
                break;
            }
        }
    }
    if (!found) Debug::LogWarning("Template " + where_ + ": nothing at " + std::string(reference));
    return found;
}

GameObject* Resolver::Object(const PrefabNode& node, std::string_view key) const {
    if (!node.Has(key)) return nullptr;
    const std::string ref = node.GetString(key);
    // An empty setting means no reference, so it skips the warning Object would log.
    return ref.empty() ? nullptr : Object(ref);
}

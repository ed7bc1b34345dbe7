#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"

namespace com::Norv::ZevizeZodud {

// The lazy single-instance base of the maker's framework: the advertising and social managers
// are reached through Instance(), which finds one in the scene or makes one on first use.
template <class T>
class SingletonMono : public Component {
public:
    static T& Instance() {
        if (instance_) return *instance_;
        if (T* found = GameObject::FindObjectOfType<T>(true)) {
            instance_ = found;
            return *found;
        }
        T& made = GameObject::Create("[@" + TypeName() + "]").template AddComponent<T>();
        instance_ = &made;
        return made;
    }

    // The class name without its namespaces, as the created object is named after it.
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string name = (status == 0 && demangled) ? demangled.get() : typeid(T).name();
        const auto cut = name.rfind("::");
        return cut == std::string::npos ? name : name.substr(cut + 2);
    }

protected:
    static inline Handle<T> instance_;
};

} // namespace com::Norv::ZevizeZodud

#pragma once
// The application's named resources: textures, templates and other shared assets that
// files refer to by name. A name is only ever a key into this registry, never a path,
// so a name read from a file cannot reach the file system.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace quarry {

class Resources {
public:
    /// What a look-up found: the asset, nothing, or an asset of another kind.
    template <typename T>
    struct Lookup {
        std::shared_ptr<const T> asset;
        /// Set when the name belongs to an asset of another kind.
        bool wrongKind = false;
        /// That other kind, for messages.
        std::string foundKind;
    };

    /// Registers (or replaces) the asset called `name`. A null asset removes the name.
    template <typename T>
    static void Add(std::string name, std::shared_ptr<const T> asset) {
        if (!asset) {
            Remove(name);
            return;
        }
        Put(std::move(name), std::shared_ptr<const void>(asset, asset.get()), typeid(T));
    }

    template <typename T>
    static Lookup<T> Find(std::string_view name) {
        Lookup<T> out;
        const Entry* e = Get(name);
        if (e == nullptr) return out;
        if (*e->type != typeid(T)) {
            out.wrongKind = true;
            out.foundKind = KindName(*e->type);
            return out;
        }
        out.asset = std::static_pointer_cast<const T>(e->asset);
        return out;
    }

    /// The asset called `name` if it is a T; null otherwise.
    template <typename T>
    static std::shared_ptr<const T> Load(std::string_view name) {
        return Find<T>(name).asset;
    }

    static bool Contains(std::string_view name) { return Get(name) != nullptr; }
    static void Remove(std::string_view name);
    static void Clear();
    static int count();

    /// One registered asset (the registry's own bookkeeping).
    struct Entry {
        std::shared_ptr<const void> asset;
        const std::type_info* type;
    };

private:
    static void Put(std::string name, std::shared_ptr<const void> asset, const std::type_info& type);
    static const Entry* Get(std::string_view name);
    static std::string KindName(const std::type_info& type);
};

}  // namespace quarry

#pragma once
// Named content of a world: object templates from assets/templates/NAME.json or
// assets/levels/NAME.json (parsed once, then copied in as often as asked) and any other shared
// resource that a subsystem names (clips, meshes), kept by type and name.

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

class SceneDocument;

class Resources {
public:
    explicit Resources(std::filesystem::path assetsDir);
    ~Resources();

    const std::filesystem::path& AssetsDir() const { return assetsDir_; }

    /// The template of that name, loaded on first use; null (error logged once) when it is
    /// missing or broken.
    const SceneDocument* Template(std::string_view name);
    /// True when a template of that name exists (does not load it).
    bool HasTemplate(std::string_view name) const;

    template <class T>
    void Add(std::string name, std::shared_ptr<T> resource) {
        named_[{std::type_index(typeid(T)), std::move(name)}] = std::move(resource);
    }
    template <class T>
    std::shared_ptr<T> Find(std::string_view name) const {
        auto it = named_.find({std::type_index(typeid(T)), std::string(name)});
        return it == named_.end() ? nullptr : std::any_cast<std::shared_ptr<T>>(it->second);
    }

private:
    /// The file of a template, or empty when there is none.
    std::filesystem::path TemplatePath(std::string_view name) const;

    std::filesystem::path assetsDir_;
    std::map<std::string, std::unique_ptr<SceneDocument>, std::less<>> templates_;
    std::map<std::pair<std::type_index, std::string>, std::any> named_;
};

}  // namespace engine

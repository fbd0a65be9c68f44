#include "engine/render/MeshRenderer.h"

#include <fmt/format.h>

#include "engine/render/FieldError.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/TextureRecipes.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Reusable();
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("meshParams", &MeshRenderer::meshParams);
    t.Field("material", &MeshRenderer::material);
    t.Field("color", &MeshRenderer::color);
    t.Field("shininess", &MeshRenderer::shininess);
    t.Field("emissive", &MeshRenderer::emissive);
    t.Field("texture", &MeshRenderer::texture);
    t.Field("textureScale", &MeshRenderer::textureScale);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Operation("SetMaterial", static_cast<void (MeshRenderer::*)(const std::string&)>(
                                   &MeshRenderer::SetMaterial));
}

void MeshRenderer::OnCreate() {
    ResolveMesh();
    ResolveMaterial();
}

void MeshRenderer::SetMesh(std::string recipe, std::vector<float> params) {
    Result<std::shared_ptr<const Mesh>> found = MeshLibrary::Of(World()).Get(recipe, params);
    if (!found) {
        LogFieldError(*this, "mesh", found.Error());
        return;
    }
    mesh = std::move(recipe);
    meshParams = std::move(params);
    mesh_ = std::move(found).Value();
}

void MeshRenderer::SetMaterial(const std::string& name) {
    const std::optional<MaterialId> id = MaterialLibrary::Of(World()).Find(name);
    if (!id) {
        LogFieldError(
            *this, "material",
            fmt::format("no material \"{}\" in materials.json; kept the current one", name));
        return;
    }
    // The inline fields keep their old values; ResolveMaterial reads them only when the name is
    // empty or not found.
    material = name;
    materialId_ = *id;
}

const std::shared_ptr<const Mesh>& MeshRenderer::SharedMesh() {
    if (!mesh_) {
        ResolveMesh();
    }
    return mesh_;
}

const Material& MeshRenderer::CurrentMaterial() const {
    return MaterialLibrary::Of(World()).Get(materialId_);
}

void MeshRenderer::ResolveMesh() {
    MeshLibrary& library = MeshLibrary::Of(World());
    Result<std::shared_ptr<const Mesh>> found = library.Get(mesh, meshParams);
    if (!found) {
        LogFieldError(*this, "mesh", found.Error() + "; drawn as a box");
        found = library.Get("box", {});
    }
    mesh_ = std::move(found).Value();
}

void MeshRenderer::ResolveMaterial() {
    MaterialLibrary& library = MaterialLibrary::Of(World());
    if (!material.empty()) {
        const std::optional<MaterialId> id = library.Find(material);
        if (id) {
            materialId_ = *id;
            return;
        }
        LogFieldError(*this, "material",
                      fmt::format("no material \"{}\" in materials.json; the inline fields are "
                                  "used",
                                  material));
    }
    // Corrected values go into m alone: a shininess of 1.5 draws as 1.0 while the field still
    // reads 1.5. Emissive has no upper limit, so 3.0 stays 3.0.
    Material m;
    m.color = glm::clamp(color, Color(0.0f), Color(1.0f));
    m.shininess = glm::clamp(shininess, 0.0f, 1.0f);
    m.emissive = glm::max(emissive, Color(0.0f));
    if (!texture.empty() && !TextureRecipes::Exists(texture)) {
        LogFieldError(*this, "texture",
                      fmt::format("no generated texture \"{}\"; drawn without one", texture));
    } else {
        m.texture = texture;
    }
    // NaN fails both comparisons and so takes the else branch, where m keeps its default scale.
    if (textureScale > 0.0f && textureScale <= 1000.0f) {
        m.textureScale = textureScale;
    } else {
        LogFieldError(*this, "textureScale", "must lie in (0, 1000]; 1 used");
    }
    materialId_ = library.Intern(m);
}

}  // namespace engine

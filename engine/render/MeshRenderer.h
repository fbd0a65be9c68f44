#pragma once
// Draws a generated mesh with a material at its object's transform. The mesh is named by
// recipe and parameters; the material by name (assets/materials.json) or, when no name is
// given, by the inline fields. Owned by its GameObject; drawn while it is live.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeBuilder.h"

namespace engine {

class MeshRenderer : public Component {
public:
    static constexpr const char* kTypeName = "MeshRenderer";
    static void Reflect(TypeBuilder<MeshRenderer>& t);

    // ---- tuning fields (scene data) ----
    std::string mesh = "box";             ///< recipe name (see MeshRecipes)
    std::vector<float> meshParams;        ///< recipe parameters; missing ones take defaults
    std::string material;                 ///< named material; empty: the inline fields below
    Color color{0.8f, 0.8f, 0.8f, 1.0f};  ///< inline: sRGB, alpha < 1 is see-through
    float shininess = 0.3f;               ///< inline: 0 matte .. 1 polished
    Color emissive{0.0f};                 ///< inline: self-lit colour
    std::string texture;                  ///< inline: generated texture name, "" none
    float textureScale = 1.0f;            ///< inline: texture repeats per metre
    /// Into the sun's shadow map. What a camera carries (the gun in view) never casts: its
    /// shadow would fall behind the view.
    bool castShadows = true;

    /// Resolves mesh and material; bad data logs one line and falls back (a box, the
    /// default material).
    void OnCreate() override;

    /// Swaps the mesh (recipe and parameters); an unknown recipe logs and keeps the old one.
    void SetMesh(std::string recipe, std::vector<float> params = {});
    /// Swaps to a named material; an unknown name logs and keeps the current one.
    void SetMaterial(const std::string& name);

    /// The mesh drawn, shared with the world's mesh library (its Positions() feed a convex
    /// hull collider). Resolved on first use if the component is not live yet.
    const std::shared_ptr<const Mesh>& SharedMesh();
    /// The material drawn, as an id of the world's MaterialLibrary.
    MaterialId MaterialIdentity() const { return materialId_; }
    const Material& CurrentMaterial() const;

    /// The mesh drawn; null until the component first went live (the renderers' gather).
    const Mesh* ResolvedMesh() const { return mesh_.get(); }

private:
    void ResolveMesh();
    void ResolveMaterial();

    std::shared_ptr<const Mesh> mesh_;
    MaterialId materialId_ = MaterialLibrary::kDefault;
};

}  // namespace engine

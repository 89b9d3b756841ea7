#pragma once
// Draws one mesh at its object's placement: a primitive named by `mesh` and
// scaled to `size`, or a baked mesh given by code. `color` tints the
// material's main colour; an alpha below 1 draws it in the transparent pass,
// sorted by depth. Shown while `visible` and the component and its object are
// active. The material's "_MainTex" and "_DecalTex" slots name generated
// textures that the surface samples; a "_DecalTex" name that is also a
// library material tints the mesh by that material's colour as well, which
// is how a decal's level sets its strength (alpha 0 hides it). The render
// service reads the fields each frame; created only warns about a primitive
// name that draws nothing.
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

namespace torvel {

class MeshRenderer final : public Component {
public:
    std::string mesh = "box";
    Vec3 size{1.0f};  // metres: full extents of the primitive
    Material material;
    Vec4 color{1.0f};
    bool visible = true;
    bool castShadows = true;

    bool isShown() const { return visible && !m_clearedForCamera && isActiveAndEnabled(); }
    void show(bool on) { visible = on; }
    // Hidden while the camera stands inside or against it, apart from
    // `visible`, so that whoever else shows and hides the renderer keeps its say.
    void clearForCamera(bool on) { m_clearedForCamera = on; }

    // The mesh drawn and the scale it is drawn at (size for primitives, 1 for
    // a baked mesh); nothing when the primitive name is unknown.
    std::shared_ptr<const Mesh> drawnMesh() const;
    Vec3 drawnScale() const;
    static constexpr const char* kAlbedoSlot = "_MainTex";
    static constexpr const char* kDecalSlot = "_DecalTex";

    Vec4 drawnColor() const { return material.mainColor() * color * decalTint(); }
    void setMesh(std::shared_ptr<const Mesh> baked) { m_baked = std::move(baked); }
    bool hasBakedMesh() const { return m_baked != nullptr; }

    // The mesh as drawn now, scaled, in the object's own space: what a loose
    // copy of this renderer is given.
    std::shared_ptr<Mesh> bakeMesh() const;

protected:
    void created() override;

private:
    Vec4 decalTint() const;

    std::shared_ptr<const Mesh> m_baked;
    bool m_clearedForCamera = false;
    // The decal texture last looked up and its tint: the library reads a file
    // on first use, and the slot changes seldom.
    mutable std::string m_decalTexture;
    mutable Vec4 m_decalTint{1.0f};
};

} // namespace torvel

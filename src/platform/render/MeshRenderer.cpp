/*
 * Decides what mesh an object shows and at what scale. A baked mesh takes precedence and is used
 * at scale 1; otherwise a shared unit primitive is scaled by size. drawnMesh and drawnScale must
 * be used together, as bakeMesh does.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderFields.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/ComponentType.h"

#include <glm/gtc/matrix_transform.hpp>

namespace torvel {
namespace {

const auto registeredMeshRenderer = ComponentType<MeshRenderer>("MeshRenderer")
                            .field("mesh", &MeshRenderer::mesh)
                            .field("size", &MeshRenderer::size)
                            .field("material", &MeshRenderer::material)
                            .field("color", &MeshRenderer::color)
                            .field("visible", &MeshRenderer::visible)
                            .field("castShadows", &MeshRenderer::castShadows);

} // namespace

void MeshRenderer::created()
{
    if (!m_baked && !Mesh::isPrimitive(mesh))
        Log::warning("MeshRenderer: no primitive \"" + mesh + "\"; nothing is drawn", object().path());
}

std::shared_ptr<const Mesh> MeshRenderer::drawnMesh() const
{
    if (m_baked)
        return m_baked;
    // Only a capsule uses the ratio: size (1, 2, 0.5) gives 2 / 1 = 2. A zero diameter falls back
    // to 1.
    const float diameter = std::max(size.x, size.z);
    return Mesh::primitive(mesh, diameter > 0.0f ? size.y / diameter : 1.0f);
}

Vec3 MeshRenderer::drawnScale() const { return m_baked ? Vec3(1.0f) : size; }

std::shared_ptr<Mesh> MeshRenderer::bakeMesh() const
{
    auto source = drawnMesh();
    if (!source)
        return nullptr;
    // Bakes in the size but not the object's placement.
    return source->transformed(glm::scale(Mat4(1.0f), drawnScale()));
}

Vec4 MeshRenderer::decalTint() const
{
    const std::string& texture = material.texture(kDecalSlot);
    if (texture.empty())
        return Vec4(1.0f);
    // The library is asked only when the texture name changes; a later change to that material's
    // colour is not picked up until then.
    if (texture != m_decalTexture) {
        m_decalTexture = texture;
        const Material* tint = MaterialLibrary::instance().find(texture);
        m_decalTint = tint ? tint->mainColor() : Vec4(1.0f);
    }
    return m_decalTint;
}

} // namespace torvel

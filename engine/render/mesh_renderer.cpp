#include "engine/render/mesh_renderer.h"

#include "engine/core/log.h"
#include "engine/render/render_lists.h"
#include "engine/serialize/fields.h"

namespace ampere {

void MeshRenderer::SetMesh(const std::string& nameOrPath) {
  meshName_ = nameOrPath;
  mesh_ = Mesh::Primitive(nameOrPath);
  if (mesh_) return;
  std::string error;
  mesh_ = Assets::Load<Mesh>(nameOrPath, &error);
  if (!mesh_) {
    Log::Error(Str("missing mesh \"", nameOrPath, "\" wanted by ", object().Path(), ": ", error));
    mesh_ = Mesh::StandIn();
  }
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
  meshName_ = mesh ? mesh->name : "";
  mesh_ = std::move(mesh);
}

void MeshRenderer::Visit(Fields& f) {
  Renderer::Visit(f);
  std::string name = meshName_;
  f("mesh", name)("castShadows", castShadows);
  // An unchanged name skips the lookup, so a mesh set by pointer survives reading fields that do
  // not rename it.
  if (f.reading() && name != meshName_) {
    meshName_ = name;
    mesh_ = Mesh::Primitive(name);
    if (!mesh_) {
      std::string error;
      mesh_ = Assets::Load<Mesh>(name, &error);
      if (!mesh_) {
        Log::Error(Str(f.context().InFile(), "missing mesh \"", name, "\" wanted by ", f.context().objectPath,
                       " (", f.FieldPath("mesh"), "): ", error));
        mesh_ = Mesh::StandIn();
      }
    }
  }
}

void MeshRenderer::OnLive() {
  if (auto* lists = RenderLists::Of(*this)) lists->meshes.Add(this);
}

void MeshRenderer::OnNotLive() {
  if (auto* lists = RenderLists::Of(*this)) lists->meshes.Remove(this);
}

AMPERE_COMPONENT(MeshRenderer);

}  // namespace ampere

#pragma once
// Draws a mesh (a primitive by name, or a mesh file) with the renderer's own material instance.
#include <memory>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace ampere {

class MeshRenderer : public Renderer {
 public:
  // "box", "sphere", ... or a path under assets/ ("meshes/plug.obj").
  const std::string& meshName() const { return meshName_; }
  void SetMesh(const std::string& nameOrPath);
  void SetMesh(std::shared_ptr<Mesh> mesh);
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  // Off for what only receives shadows (a floor, a tray under it): the sun's shadow map then
  // leaves it out, which spares drawing the map's largest surfaces.
  bool castShadows = true;

  void Visit(Fields& f) override;

 protected:
  void OnLive() override;
  void OnNotLive() override;
  void OnFree() override { OnNotLive(); }

 private:
  std::string meshName_ = "box";
  std::shared_ptr<Mesh> mesh_ = Mesh::Primitive("box");
};

}  // namespace ampere

/*
 * Cameras, materials, meshes and line renderers are checked through scenes opened in a TestWorld,
 * without comparing any drawn pixels. Camera points are projected to the screen and back, while
 * material and line properties are written and then read again through the components. The
 * material and mesh tests load their assets from the fixtures folder beside the source, so their
 * expected values depend on those files as well as on the code.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/test_world.h"

namespace ampere::testing {
namespace {

// The folder is found from the path the compiler saw for this source file, so the source tree must
// still be there when the test runs.
TestWorldOptions Fixtures() {
  TestWorldOptions o;
  o.assetDir = std::filesystem::path(__FILE__).parent_path() / "fixtures";
  return o;
}

TEST(Camera, ScreenAndWorldPointsRoundTripAndRaysGoThroughThem) {
  TestWorld w;
  ASSERT_TRUE(w.OpenScene(R"({"objects": [
    {"name": "P", "tag": "MainCamera", "position": [1, 2, -10], "rotation": [10, 20, 0], "components": [{"type": "Camera"}]},
    {"name": "O", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 4}]}]})"));
  ASSERT_EQ(Camera::main(), w.Get<Camera>("P"));
  for (const char* name : {"P", "O"}) {
    Camera* cam = w.Get<Camera>(name);
    for (Vec3 world : {Vec3(0, 0, 0), Vec3(3, -1, 5), Vec3(-2, 4, 1)}) {
      Vec3 screen = cam->WorldToScreenPoint(world);
      // The way back needs the z that WorldToScreenPoint returned: x and y alone fix only a line
      // of sight, not a point on it.
      EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(screen), world), 0, 1e-3) << name;
      Ray ray = cam->ScreenPointToRay(screen);
      Vec3 toPoint = world - ray.origin;
      // For a direction of unit length, the length of the cross product is the distance of the
      // point from the ray's line. It would also be zero for a point behind the origin, which the
      // dot product below rules out.
      EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0, 1e-3) << name;
      EXPECT_GT(glm::dot(toPoint, ray.direction), 0) << name;
    }
  }
  // The centre of the screen looks straight ahead; the orthographic view spans its size.
  Camera* p = w.Get<Camera>("P");
  // Half of the 1080 by 1920 screen each way.
  Ray centre = p->ScreenPointToRay({540, 960, 0});
  EXPECT_NEAR(glm::distance(centre.direction, p->transform().forward()), 0, 1e-5);
  Camera* o = w.Get<Camera>("O");
  // The orthographic size is half the height of the view, so y = 4 lands on the top edge. Half the
  // width is 4 * 1080 / 1920 = 2.25, which lands on the right edge.
  EXPECT_NEAR(o->WorldToScreenPoint({0, 4, 0}).y, 1920, 1e-2);
  EXPECT_NEAR(o->WorldToScreenPoint({4 * 1080.0f / 1920.0f, 0, 0}).x, 1080, 1e-2);
}

TEST(Materials, EachRendererOwnsItsInstanceAndPropertiesGoByName) {
  TestWorld w(Fixtures());
  ASSERT_TRUE(w.OpenScene(R"({"objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "materials/glow.json"}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "material": "materials/glow.json"}]}]})"));
  auto* a = w.Get<MeshRenderer>("A");
  auto* b = w.Get<MeshRenderer>("B");
  EXPECT_EQ(a->mesh(), Mesh::Primitive("sphere"));
  EXPECT_EQ(a->material().color, b->material().color);
  // Both renderers use the same file, so a write through material() must reach A's own copy alone,
  // not B's and not the shared one.
  a->material().color = Color::Black();
  EXPECT_NE(b->material().color, Color::Black()) << "only A changed";
  EXPECT_NE(b->sharedMaterial()->color, Color::Black()) << "nor the file's material";

  Material& m = b->material();
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.emissionEnabled());
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0.5f, 0));
  auto tex = Texture::Solid(Color::White());
  m.SetTexture("_BaseMap", tex);
  // Both names reach the same texture: set as "_BaseMap", read as "_MainTex".
  EXPECT_EQ(m.GetTexture("_MainTex"), tex);
  m.SetTexture("_EmissionMap", tex);
  EXPECT_EQ(m.emissionMap.asset, tex);
  m.SetColor("_EmissionColor", Color::White());
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::White());

  a->material().name = "mine";
  // A is black and has none of the changes made to m, so each match below must come from the copy.
  // The name is the one property that stays.
  a->material().CopyPropertiesFromMaterial(m);
  EXPECT_EQ(a->material().name, "mine");
  EXPECT_EQ(a->material().GetTexture("_BaseMap"), tex);
  EXPECT_FALSE(a->material().emissionEnabled());
  EXPECT_EQ(a->material().color, m.color);
}

TEST(Meshes, FilesLoadAndMissingOnesStandInWithAnError) {
  TestWorld w(Fixtures());
  ASSERT_TRUE(w.OpenScene(R"({"objects": [
    {"name": "Tri", "components": [{"type": "MeshRenderer", "mesh": "meshes/tri.obj"}]},
    {"name": "Gone", "components": [{"type": "MeshRenderer", "mesh": "meshes/gone.obj"}]},
    {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 0, 0]]}]}]})"));
  auto tri = w.Get<MeshRenderer>("Tri")->mesh();
  ASSERT_NE(tri, nullptr);
  // Two triangles of three indices each share two of their corners, hence 4 vertices and not 6.
  EXPECT_EQ(tri->indices.size(), 6u);
  EXPECT_EQ(tri->vertices.size(), 4u);
  // The log must name both the missing file and the object that asked for it; the renderer still
  // gets a mesh, so callers need not handle null.
  EXPECT_TRUE(w.Logged("meshes/gone.obj") && w.Logged("Gone"));
  EXPECT_NE(w.Get<MeshRenderer>("Gone")->mesh(), nullptr);

  auto* line = w.Get<LineRenderer>("Line");
  // Grows the line from two points to three; the new one starts as a copy of the last until it is
  // set.
  line->SetPositionCount(3);
  line->SetPosition(2, {5, 0, 0});
  EXPECT_EQ(line->GetPosition(1), Vec3(1, 0, 0)) << "new points repeat the last";
  EXPECT_EQ(line->GetPosition(2), Vec3(5, 0, 0));
  // An index past the end is logged and changes nothing: the line does not grow to fit it.
  line->SetPosition(7, {1, 1, 1});
  EXPECT_TRUE(w.Logged("point 7"));
  EXPECT_EQ(line->positionCount(), 3);
}

}  // namespace
}  // namespace ampere::testing

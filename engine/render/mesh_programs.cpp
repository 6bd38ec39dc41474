/*
 * Builds and caches one GL program per combination of mesh shader features. Get reduces the
 * feature bits to those that matter, looks them up, and on a miss links the shader bodies behind
 * matching defines, then stores the uniform locations. Building and destruction both call GL, so
 * the context must be current.
 */
#include "engine/render/mesh_programs.h"

#include "engine/render/gl_program.h"

namespace ampere {

MeshPrograms::~MeshPrograms() {
  for (auto& [features, p] : programs_)
    if (p.id) glDeleteProgram(p.id);
}

unsigned MeshPrograms::Normalize(unsigned features) {
  // Clearing these bits lets unlit requests share a program: kTextured | kRim becomes plain
  // kTextured.
  if (!(features & kLit)) features &= ~(kShadowed | kRim);
  return features;
}

const MeshPrograms::Program* MeshPrograms::Get(unsigned features, std::string* error) {
  features = Normalize(features);
  auto it = programs_.find(features);
  // A failed variant stays cached with id 0, so later calls return null at once, without another
  // attempt or a new error text.
  if (it != programs_.end()) return it->second.id ? &it->second : nullptr;
  std::string defines = "#version 300 es\n";
  if (features & kLit) defines += "#define LIT 1\n";
  if (features & kTextured) defines += "#define TEXTURED 1\n";
  if (features & kShadowed) defines += "#define SHADOWED 1\n";
  if (features & kRim) defines += "#define RIM 1\n";
  if (features & kEmission) defines += "#define EMISSION 1\n";
  Program& p = programs_[features];
  p.id = gl::Link((defines + gl::kMeshVsBody).c_str(), (defines + gl::kMeshFsBody).c_str(), error);
  if (!p.id) return nullptr;
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.viewProj = at("uViewProj");
  p.shadowMatrix = at("uShadowMatrix");
  p.base = at("uBase");
  p.emissionMap = at("uEmissionMap");
  p.shadowMap = at("uShadowMap");
  p.toLight = at("uToLight");
  p.lightColor = at("uLightColor");
  p.sky = at("uSky");
  p.ground = at("uGround");
  p.eye = at("uEye");
  p.shadowStrength = at("uShadowStrength");
  p.rimColor = at("uRimColor");
  // Texture units never change: base 0, emission 1, shadow 2.
  glUseProgram(p.id);
  glUniform1i(p.base, 0);
  glUniform1i(p.emissionMap, 1);
  glUniform1i(p.shadowMap, 2);
  return &p;
}

}  // namespace ampere

#pragma once
// The mesh shader in the variants a frame needs: lit or unlit, textured or plain, with the
// sun's shadow, the rim light and an emission map only where they are used. Each variant is
// linked on first use. Software GL runs every instruction of a fragment shader whichever way a
// uniform branch goes, so leaving unused work out of the program is what makes pixels cheap.
#include <GLES3/gl3.h>

#include <map>
#include <string>

namespace ampere {

class MeshPrograms {
 public:
  enum Feature : unsigned {
    kLit = 1,
    kTextured = 2,
    kShadowed = 4,
    kRim = 8,
    kEmission = 16,
  };
  struct Program {
    GLuint id = 0;
    GLint viewProj = -1, shadowMatrix = -1, base = -1, emissionMap = -1, shadowMap = -1, toLight = -1,
          lightColor = -1, sky = -1, ground = -1, eye = -1, shadowStrength = -1, rimColor = -1;
  };

  MeshPrograms() = default;
  ~MeshPrograms();
  MeshPrograms(const MeshPrograms&) = delete;
  MeshPrograms& operator=(const MeshPrograms&) = delete;

  // The program with these features (unlit meshes ignore the lighting ones); null with
  // `error` set when it does not compile.
  const Program* Get(unsigned features, std::string* error = nullptr);
  static unsigned Normalize(unsigned features);

 private:
  std::map<unsigned, Program> programs_;
};

}  // namespace ampere

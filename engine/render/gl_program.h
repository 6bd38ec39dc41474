#pragma once
// Shader programs of the GL renderer: their sources, compiling and linking.
#include <GLES3/gl3.h>

#include <string>

namespace ampere::gl {

// Lit and unlit meshes, drawn instanced: per vertex a position, normal and uv; per instance the
// model and normal matrices, the colour, the uv transform and the emission colour. Without
// their "#version" line: MeshPrograms puts it and the variant's defines before them.
extern const char* const kMeshVsBody;
extern const char* const kMeshFsBody;
// Depth only, for the sun's shadow map (the same instance layout).
extern const char* const kShadowVs;
extern const char* const kShadowFs;
// Lines, particles and the interface: coloured, textured triangles.
extern const char* const kFlatVs;
extern const char* const kFlatFs;

// A linked program, or 0 with `error` set.
GLuint Link(const char* vs, const char* fs, std::string* error);

// Vertex attribute locations shared by the mesh and shadow programs.
enum MeshAttribute : GLuint {
  kPosition = 0,
  kNormal = 1,
  kUv = 2,
  kModel = 3,      // four columns: 3..6
  kNormalMat = 7,  // three columns: 7..9
  kColor = 10,
  kUvTransform = 11,
  kEmission = 12,
};

}  // namespace ampere::gl

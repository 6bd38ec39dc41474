#include "engine/render/gl_program.h"

namespace ampere::gl {

// The mesh program's bodies, after a "#version" line and the variant's defines (LIT,
// TEXTURED, SHADOWED, RIM, EMISSION; see MeshPrograms). Lighting is worked out per vertex:
// the models are smooth and there is no highlight, so per pixel it would only cost time.
// Colours are authored in sRGB: lighting adds them up in linear light (gamma 2 instead of the
// exact curve: within a few percent, and far cheaper), so an unlit or fully lit surface shows
// the colour that was picked. The vertex also turns its light back to sRGB, both as lit and as
// in full shadow, so that a pixel only blends the two by its shadow compare and multiplies in
// its texture (gamma 2 makes that exact: the root of light times texture squared is the root of
// the light times the texture); only a shadow's soft edge is blended in sRGB instead of linear.
const char* const kMeshVsBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUvST;
layout(location = 12) in vec4 iEmission;
uniform mat4 uViewProj;
// The sRGB colour (lit: as the sky, the sun and the rim light it) and its alpha.
out vec4 vColor;
#if defined(TEXTURED) || defined(EMISSION)
out vec2 vUv;
#endif
#ifdef LIT
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
#endif
#ifdef SHADOWED
uniform mat4 uShadowMatrix;
uniform float uShadowStrength;
out vec3 vShadow;
out vec3 vShaded;  // the sRGB colour in full shadow
#endif
#ifdef RIM
uniform vec3 uEye;
uniform vec3 uRimColor;
#endif
#ifdef EMISSION
out vec3 vEmission;
#endif
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
#if defined(TEXTURED) || defined(EMISSION)
  vUv = aUv * iUvST.xy + iUvST.zw;
#endif
#ifdef LIT
  vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
  vec3 albedo = iColor.rgb * iColor.rgb;
  vec3 hemi = albedo * mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 direct = albedo * uLightColor * max(dot(n, uToLight), 0.0);
  vec3 light = hemi + direct;
#ifdef RIM
  float edge = 1.0 - max(dot(n, normalize(uEye - world.xyz)), 0.0);
  light += uRimColor * (edge * edge * edge);
#endif
  vColor = vec4(sqrt(light), iColor.a);
#ifdef SHADOWED
  // The sky is dimmed a little under an object too, so that a shadow never looks cut out.
  vShaded = sqrt(max(light - uShadowStrength * (0.35 * hemi + direct), vec3(0.0)));
  vShadow = (uShadowMatrix * world).xyz;
#endif
#else
  vColor = iColor;
#endif
#ifdef EMISSION
  vEmission = iEmission.rgb;
#endif
}
)";

const char* const kMeshFsBody = R"(
precision mediump float;
in vec4 vColor;
#if defined(TEXTURED) || defined(EMISSION)
in vec2 vUv;
#endif
#ifdef TEXTURED
uniform sampler2D uBase;
#endif
#ifdef SHADOWED
precision highp sampler2DShadow;
uniform sampler2DShadow uShadowMap;
in highp vec3 vShadow;
in vec3 vShaded;
#endif
#ifdef EMISSION
uniform sampler2D uEmissionMap;
in vec3 vEmission;
#endif
out vec4 oColor;
void main() {
  vec4 c = vColor;
#ifdef SHADOWED
  // One filtered compare: it blends the 2 x 2 nearest texels, and the map, fitted to what the
  // cameras see, is fine enough that this fades an edge over about a pixel. (Four compares
  // would soften it further at half again the frame's cost in software GL.)
  c.rgb = mix(vShaded, c.rgb, texture(uShadowMap, vShadow));
#endif
#ifdef TEXTURED
  c *= texture(uBase, vUv);
#endif
#ifdef EMISSION
  c.rgb += vEmission * texture(uEmissionMap, vUv).rgb;
#endif
  oColor = c;
}
)";

const char* const kShadowVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0); }
)";

const char* const kShadowFs = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* const kFlatVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMvp * vec4(aPos, 1.0);
}
)";

const char* const kFlatFs = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = vColor * texture(uTex, vUv); }
)";

namespace {

GLuint Compile(GLenum kind, const char* src, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint Link(const char* vs, const char* fs, std::string* error) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("shaders do not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace ampere::gl

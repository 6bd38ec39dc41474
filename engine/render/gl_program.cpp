#include "engine/render/gl_program.h"

namespace ampere::gl {

const char* const kMeshVs = R"(#version 300 es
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
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec3 vWorld;
out vec3 vShadow;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv * iUvST.xy + iUvST.zw;
  vColor = iColor;
  vEmission = iEmission.rgb;
  vShadow = (uShadowMatrix * world).xyz;
  gl_Position = uViewProj * world;
}
)";

// Colours are authored in sRGB: lighting adds them up in linear light and the result is
// written back as sRGB, so an unlit or fully lit surface shows the colour that was picked.
const char* const kMeshFs = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec3 vWorld;
in vec3 vShadow;
uniform sampler2D uBase;
uniform sampler2D uEmissionMap;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
uniform float uLit;
uniform float uUseEmission;
uniform float uShadowOn;
uniform float uShadowStrength;
uniform float uRim;
uniform vec2 uShadowTexel;
out vec4 oColor;
// Gamma 2 instead of the exact curve: within a few percent, and far cheaper per pixel.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToSrgb(vec3 c) { return sqrt(max(c, vec3(0.0))); }
float Visibility() {
  if (uShadowOn < 0.5 || any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0))))
    return 1.0;
  // Two filtered taps half a texel apart diagonally: each compares a 2 x 2 texel block, so the
  // edge fades over about two texels of a map that is itself coarse enough to look soft.
  vec2 o = uShadowTexel * 0.5;
  float s = texture(uShadowMap, vec3(vShadow.xy - o, vShadow.z));
  s += texture(uShadowMap, vec3(vShadow.xy + o, vShadow.z));
  return s * 0.5;
}
void main() {
  vec4 base = vColor * texture(uBase, vUv);
  vec3 rgb = base.rgb;
  if (uLit > 0.5) {
    vec3 albedo = ToLinear(base.rgb);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, uToLight), 0.0);
    float vis = Visibility();
    vec3 hemi = mix(uGround, uSky, n.y * 0.5 + 0.5) * mix(1.0, vis, 0.35 * uShadowStrength);
    vec3 direct = uLightColor * diffuse * mix(1.0, vis, uShadowStrength);
    vec3 lin = albedo * (hemi + direct);
    if (uRim > 0.0) {
      float edge = 1.0 - max(dot(n, normalize(uEye - vWorld)), 0.0);
      lin += uSky * uRim * edge * edge * edge;
    }
    rgb = ToSrgb(lin);
  }
  if (uUseEmission > 0.5) rgb += vEmission * texture(uEmissionMap, vUv).rgb;
  oColor = vec4(rgb, base.a);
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

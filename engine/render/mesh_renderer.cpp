#include "engine/render/mesh_renderer.h"

namespace ampere {
AMPERE_COMPONENT(MeshRenderer);
}

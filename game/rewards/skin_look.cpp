/*
 * Changes the look of a phone or charger by switching child models on and off or by writing to a
 * material. Each helper does nothing when its target is null, and an index passes through InRange
 * before a list is read, so callers can hand over a stored choice directly. DressPhone picks
 * between the texture route and the model route.
 */
#include "game/rewards/skin_look.h"

namespace ampere::game::skins {

namespace {
bool InRange(int index, size_t size, const std::string& what, const char* list) {
  // With 4 textures, 3 passes while 4 and -1 are logged and refused; an empty list refuses every
  // index.
  if (index >= 0 && static_cast<size_t>(index) < size) return true;
  Log::Warning(Str(what, ": skin ", index, " is not one of the ", size, " ", list));
  return false;
}
}  // namespace

void HideChildren(Transform* parent) {
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->object().SetActive(false);
}

void ShowOnly(Transform* parent, int index, const std::string& what) {
  if (!parent) return;
  HideChildren(parent);
  if (!InRange(index, static_cast<size_t>(parent->childCount()), what, "models")) return;
  parent->GetChild(index)->object().SetActive(true);
}

void SetBaseMap(MeshRenderer* renderer, const std::vector<AssetRef<Texture>>& textures, int index,
                const std::string& what) {
  if (!renderer || !InRange(index, textures.size(), what, "textures")) return;
  renderer->material().SetTexture("_BaseMap", textures[index].asset);
}

void CopyMaterial(Material* into, const std::vector<AssetRef<Material>>& materials, int index,
                  const std::string& what) {
  // A slot in the list can be empty, so its asset is tested before the next line dereferences it.
  if (!into || !InRange(index, materials.size(), what, "materials") || !materials[index].asset) return;
  into->CopyPropertiesFromMaterial(*materials[index].asset);
}

void DressPhone(MeshRenderer* body, const std::vector<AssetRef<Texture>>& textures, Transform* starParent,
                int hotSkin, int starWorn, const std::string& what) {
  if (starWorn == -1)
    SetBaseMap(body, textures, hotSkin, what);
  else
    ShowOnly(starParent, starWorn, what);
}

}  // namespace ampere::game::skins

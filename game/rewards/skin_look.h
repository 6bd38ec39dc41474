#pragma once
// How a skin is put on a phone or a charger, shared by the level's phone and charger and the
// shop previews: the base map on a renderer's own material, one model shown among its
// siblings, a wire material copied in. Every index is checked: one past the authored arrays
// (a stale store, a short template) leaves the look as it is and says so in the log.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace ampere::game::skins {

// Hides every child of `parent` (none when it is absent).
void HideChildren(Transform* parent);
// Hides every child of `parent`, then shows child `index`.
void ShowOnly(Transform* parent, int index, const std::string& what);
// Sets `textures[index]` as the base map of the renderer's own material.
void SetBaseMap(MeshRenderer* renderer, const std::vector<AssetRef<Texture>>& textures, int index,
                const std::string& what);
// Copies every property of `materials[index]` into `into`.
void CopyMaterial(Material* into, const std::vector<AssetRef<Material>>& materials, int index,
                  const std::string& what);

// The phone's look for the phone shop's choice: with no star skin worn (-1) the hot skin's base
// map; otherwise star model `starWorn` and the base map left as it is.
void DressPhone(MeshRenderer* body, const std::vector<AssetRef<Texture>>& textures, Transform* starParent,
                int hotSkin, int starWorn, const std::string& what);

}  // namespace ampere::game::skins

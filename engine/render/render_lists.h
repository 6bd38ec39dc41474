#pragma once
// The world's drawable components, kept as they go live and not live, so that drawing a frame
// reads short lists instead of searching every object. Each list is in creation order.
#include <algorithm>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/system.h"

namespace ampere {

class World;
class Camera;
class Light;
class MeshRenderer;
class LineRenderer;
class Canvas;

// A list of live components of one kind, in creation order; adding twice or removing a
// component that is not there changes nothing.
template <typename T>
class LiveList {
 public:
  void Add(T* c) {
    auto at = std::lower_bound(items_.begin(), items_.end(), c,
                               [](const T* a, const T* b) { return a->sequence() < b->sequence(); });
    if (at != items_.end() && *at == c) return;
    items_.insert(at, c);
  }
  void Remove(T* c) { items_.erase(std::remove(items_.begin(), items_.end(), c), items_.end()); }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

class RenderLists : public System {
 public:
  explicit RenderLists(World&) {}
  LiveList<Camera> cameras;
  LiveList<Light> lights;
  LiveList<MeshRenderer> meshes;
  LiveList<LineRenderer> lines;
  LiveList<Canvas> canvases;

  // The lists of the component's world (null while it belongs to none).
  static RenderLists* Of(const Component& c);
};

}  // namespace ampere

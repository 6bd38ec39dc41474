#pragma once
// The interface part of a frame: every root canvas in sorting order, drawn in screen pixels over
// the scene, batched while texture and clip stay the same. Images may be nine-sliced (corners
// kept, edges and middle stretched); pressed buttons and popping panels are drawn with their
// motion without moving anything in the world.
#include <vector>

namespace ampere {

class World;
class GpuCache;
struct RenderStats;
struct UiDrawItem;

// `items` as CollectUi gives them.
void DrawUi(World& world, const std::vector<UiDrawItem>& items, int width, int height, GpuCache& gpu,
            RenderStats& stats);

// Whether an image at least this opaque covers the whole screen (a win screen's backdrop), so
// that the 3D picture under it barely shows and can be kept from the frame it was covered.
constexpr float kCoveringAlpha = 0.9f;
bool UiCoversScreen(const std::vector<UiDrawItem>& items, int width, int height);

}  // namespace ampere

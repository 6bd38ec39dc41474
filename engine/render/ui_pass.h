#pragma once
// The interface part of a frame: every root canvas in sorting order, drawn in screen pixels over
// the scene, batched while texture and clip stay the same. Images may be nine-sliced (corners
// kept, edges and middle stretched); pressed buttons and popping panels are drawn with their
// motion without moving anything in the world.
namespace ampere {

class World;
class GpuCache;
struct RenderStats;

void DrawUi(World& world, int width, int height, GpuCache& gpu, RenderStats& stats);

}  // namespace ampere

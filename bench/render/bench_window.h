#pragma once
// The render benchmarks' one window (1080 x 1920, hidden), opened on first use; null without a
// GL context.
namespace ampere {
class Window;
Window* BenchWindow();
}  // namespace ampere

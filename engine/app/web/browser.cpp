#include "engine/app/browser.h"

#include <emscripten/emscripten.h>

namespace ampere {
namespace {

// JavaScript inside: clang-format would split its operators.
// clang-format off
// A new tab with no handle back to the game's page (noopener), so the linked site cannot steer it.
EM_JS(void, OpenTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
// clang-format on

}  // namespace

bool OpenInBrowser(const std::string& url) {
  // With noopener the browser tells the page nothing, not even a blocked pop-up.
  OpenTab(url.c_str());
  return true;
}

}  // namespace ampere

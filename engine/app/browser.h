#pragma once
// Shows a web address to the player: the desktop's browser, or a new tab of the page's browser.
#include <string>

namespace ampere {

// `url` is an http(s) address already checked by Application::OpenURL. False (after a warning
// line) when no browser could be reached.
bool OpenInBrowser(const std::string& url);

}  // namespace ampere

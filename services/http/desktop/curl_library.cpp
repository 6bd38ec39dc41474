/*
 * Opens libcurl at run time, looks up each function the HTTP code calls and runs curl's global
 * set-up. All of this happens in the first call to Get. Its outcome is kept in statics, so later
 * calls return the same table or the same error.
 */
#include "services/http/desktop/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace ampere {

const CurlLibrary* CurlLibrary::Get(std::string* why) {
  static std::once_flag once;
  static CurlLibrary lib;
  static const CurlLibrary* loaded = nullptr;
  static std::string error;
  // Requests call this from their own threads; call_once makes the others wait until the first has
  // finished. A failure is not retried.
  std::call_once(once, [] {
    // Kept open for the rest of the run.
    void* so = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!so) {
      const char* e = dlerror();
      error = std::string("cannot open libcurl: ") + (e ? e : "unknown");
      return;
    }
    bool all = true;
    auto bind = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(so, name));
      // Binding goes on after a miss, so the error names the last function not found.
      if (!fn) all = false, error = std::string("libcurl lacks ") + name;
    };
    bind(lib.global_init, "curl_global_init");
    bind(lib.easy_init, "curl_easy_init");
    bind(lib.easy_setopt, "curl_easy_setopt");
    bind(lib.easy_perform, "curl_easy_perform");
    bind(lib.easy_getinfo, "curl_easy_getinfo");
    bind(lib.easy_strerror, "curl_easy_strerror");
    bind(lib.easy_cleanup, "curl_easy_cleanup");
    bind(lib.slist_append, "curl_slist_append");
    bind(lib.slist_free_all, "curl_slist_free_all");
    bind(lib.url, "curl_url");
    bind(lib.url_set, "curl_url_set");
    bind(lib.url_get, "curl_url_get");
    bind(lib.url_cleanup, "curl_url_cleanup");
    bind(lib.free, "curl_free");
    if (!all) return;
    if (lib.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      error = "curl_global_init failed";
      return;
    }
    // Set only after every step worked, so callers never see a half-filled table.
    loaded = &lib;
  });
  if (!loaded && why) *why = error;
  return loaded;
}

}  // namespace ampere

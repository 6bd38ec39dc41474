#pragma once
// libcurl, opened when the first request or URL check needs it instead of with the program: its
// library and the thirty it pulls in (TLS, LDAP, SSH ...) were a third of the time every start
// spent in the dynamic linker, for a feature few runs use.
#include <curl/curl.h>

#include <string>

namespace ampere {

struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_perform) easy_perform;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_url) url;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_free) free;

  // The library, with curl_global_init done; null (and `why` set) when it cannot be opened.
  static const CurlLibrary* Get(std::string* why = nullptr);
};

}  // namespace ampere

// Http::PostJson on libcurl: each request runs on its own worker thread; the main thread polls
// done() and reads the response afterwards.
#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <thread>

#include "platform/http.h"
#include "services/http/desktop/curl_library.h"

namespace ampere {
namespace {

// 8,388,608 bytes. OnData holds the whole body to this limit, not each chunk.
constexpr size_t kMaxBodyBytes = 8 * 1024 * 1024;

// "http" or "https" as the transfer will read the address (lower case), or "" when it cannot.
std::string SchemeOf(const CurlLibrary& lib, const std::string& url) {
  // Stays "" when curl gives no handle or cannot parse the address; Run then treats the request
  // like plain http.
  std::string scheme;
  if (CURLU* u = lib.url()) {
    char* s = nullptr;
    if (lib.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        lib.url_get(u, CURLUPART_SCHEME, &s, 0) == CURLUE_OK)
      scheme = s;
    // The string belongs to curl, so curl's own free must release it, after scheme has copied it.
    // It is still null when parsing failed, which curl_free accepts.
    lib.free(s);
    lib.url_cleanup(u);
  }
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

// One POST and the thread that performs it. The worker alone writes response_, and done_ hands it
// over: until done() returns true, response() must not be read.
class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(std::string url, std::vector<HttpHeader> headers, std::string body, double timeout)
      : url_(std::move(url)), headers_(std::move(headers)), body_(std::move(body)), timeout_(timeout) {
    // Started in the constructor body, when every member is initialised, because Run may use them
    // at once.
    worker_ = std::thread([this] { Run(); });
  }
  ~CurlRequest() override {
    // Set before the join so that OnProgress can end a running transfer. The destructor blocks
    // until Run returns, since the worker still uses this object.
    abort_ = true;
    if (worker_.joinable()) worker_.join();
  }
  // Pairs with the release stores in Run: a caller that sees true also sees everything the worker
  // wrote to response_.
  bool done() const override { return done_.load(std::memory_order_acquire); }
  const HttpResponse& response() const override { return response_; }

 private:
  // May run many times per response, each call adding a chunk. With 8,388,600 bytes held, 8 more
  // are accepted but 9 are refused; returning 0 makes curl fail with CURLE_WRITE_ERROR, which Run
  // turns into the size message. Chunks already appended stay in the body.
  static size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<CurlRequest*>(user);
    size_t n = size * count;
    if (self->response_.body.size() + n > kMaxBodyBytes) return 0;  // ends the transfer
    self->response_.body.append(data, n);
    return n;
  }
  static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CurlRequest*>(user)->abort_ ? 1 : 0;
  }

  // Runs on the worker thread. Every way out stores done_ as its last step; a path that left
  // without it would keep the caller polling forever.
  void Run() {
    const CurlLibrary* lib = CurlLibrary::Get(&response_.error);
    if (!lib) {
      done_.store(true, std::memory_order_release);
      return;
    }
    CURL* curl = lib->easy_init();
    if (!curl) {
      response_.error = "could not start an HTTP request";
      done_.store(true, std::memory_order_release);
      return;
    }
    // Header values are keys and tokens. Over plain http a proxy (http_proxy, all_proxy) would read
    // them in clear, so such a request goes straight to this machine or not at all; over https a
    // proxy only tunnels the encrypted stream.
    bool plain = SchemeOf(*lib, url_) != "https";
    // headers_ holds just the caller's headers, as Content-Type is added later. A request without
    // any may therefore go to another machine over plain http.
    if (plain && !headers_.empty() && !Http::SafeForSecrets(url_)) {
      response_.error = "refusing to send headers over plain http to another machine";
      lib->easy_cleanup(curl);
      done_.store(true, std::memory_order_release);
      return;
    }
    if (plain) lib->easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // slist_append copies each string, so the temporaries may die, but the transfer uses the list
    // itself, which must live until easy_perform returns.
    curl_slist* list = lib->slist_append(nullptr, "Content-Type: application/json");
    for (auto& h : headers_) list = lib->slist_append(list, (h.name + ": " + h.value).c_str());
    // Zeroed so that an empty first character later means curl wrote no details.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    // Curl wants whole milliseconds as a long: 2.5 seconds becomes 2500.
    long timeoutMs = static_cast<long>(timeout_ * 1000);

    lib->easy_setopt(curl, CURLOPT_URL, url_.c_str());
    lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easy_setopt(curl, CURLOPT_POST, 1L);
    // Curl keeps this pointer without copying, so body_ must not change during the transfer. The
    // explicit size lets a body contain zero bytes.
    lib->easy_setopt(curl, CURLOPT_POSTFIELDS, body_.data());
    lib->easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
    lib->easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib->easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect would carry the headers elsewhere
    lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Keeps curl from using signals for timeouts, which do not mix with worker threads.
    lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlRequest::OnData);
    lib->easy_setopt(curl, CURLOPT_WRITEDATA, this);
    // The progress callback is off by default; without this line abort_ would never be read.
    lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlRequest::OnProgress);
    lib->easy_setopt(curl, CURLOPT_XFERINFODATA, this);

    CURLcode code = lib->easy_perform(curl);
    // CURLE_OK means only that an answer arrived. A 404 sets transportOk and also the error "HTTP
    // 404"; a redirect, not being followed, ends as "HTTP 302".
    if (code == CURLE_OK) {
      response_.transportOk = true;
      lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response_.status);
      if (response_.status < 200 || response_.status >= 300)
        response_.error = "HTTP " + std::to_string(response_.status);
    } else if (code == CURLE_WRITE_ERROR) {
      response_.error = "response larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    } else {
      // The buffer names hosts and causes, never the headers (where keys travel).
      response_.error = errorBuffer[0] ? errorBuffer : lib->easy_strerror(code);
    }
    lib->slist_free_all(list);
    lib->easy_cleanup(curl);
    done_.store(true, std::memory_order_release);
  }

  std::string url_;
  std::vector<HttpHeader> headers_;
  std::string body_;
  double timeout_;
  HttpResponse response_;
  std::atomic<bool> done_{false};
  std::atomic<bool> abort_{false};
  std::thread worker_;
};

}  // namespace

// Uses curl's own parser, so the address is read as the transfer will read it. Any https host
// passes; http passes only for the three loopback names, compared whole after lowering, so
// LOCALHOST passes. Without libcurl, or when parsing fails, the answer is false.
bool Http::SafeForSecrets(const std::string& url) {
  // c_str() would end at the zero byte, and curl would judge only the part before it.
  if (url.find('\0') != std::string::npos) return false;
  const CurlLibrary* lib = CurlLibrary::Get();
  if (!lib) return false;
  CURLU* u = lib->url();
  if (!u) return false;
  bool safe = false;
  char* scheme = nullptr;
  char* host = nullptr;
  // CURLU_NON_SUPPORT_SCHEME off: only schemes curl would really use are judged.
  if (lib->url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      lib->url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      lib->url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
    std::string s = scheme, h = host;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    safe = s == "https" || (s == "http" && (h == "127.0.0.1" || h == "localhost" || h == "[::1]"));
  }
  lib->free(scheme);
  lib->free(host);
  lib->url_cleanup(u);
  return safe;
}

std::shared_ptr<HttpRequest> Http::PostJson(const std::string& url, std::vector<HttpHeader> headers,
                                            std::string body, double timeoutSeconds) {
  // Zero or a negative value means 30 seconds here; passed on to curl, a zero would mean no limit.
  if (timeoutSeconds <= 0) timeoutSeconds = 30;
  return std::make_shared<CurlRequest>(url, std::move(headers), std::move(body), timeoutSeconds);
}

}  // namespace ampere

#pragma once
// HTTP for the game: one JSON POST at a time, run off the main thread. The request object is
// polled from the main thread (a routine awaits done()); its response is only read after that.
// https addresses are verified against the system's certificate store.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ampere {

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpResponse {
  bool transportOk = false;  // a complete HTTP answer came back
  long status = 0;           // its status code
  std::string body;
  std::string error;  // why it failed: transport error or "HTTP <status>"; empty on success
  bool ok() const { return transportOk && status >= 200 && status < 300; }
};

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;  // abandons a request still in flight
  virtual bool done() const = 0;
  virtual const HttpResponse& response() const = 0;  // valid once done()
};

struct Http {
  // Starts a POST of `body` with "Content-Type: application/json" plus `headers`. Header values
  // (keys and tokens) never reach the log or the error text. Over plain http a request never
  // goes through a proxy, and one with headers goes only to this machine (else it fails unsent).
  static std::shared_ptr<HttpRequest> PostJson(const std::string& url, std::vector<HttpHeader> headers,
                                               std::string body, double timeoutSeconds = 30);
  // Whether a secret (an API key) may travel to `url`: https to any host, or plain http only to
  // this machine (127.0.0.1, localhost, ::1). The address is parsed as the transfer will parse it,
  // so "http://127.0.0.1:1@evil:80" is judged by its real host.
  static bool SafeForSecrets(const std::string& url);
};

}  // namespace ampere

// HTTP in the web build: a page would need the server's permission (CORS) to post to another
// site, and nothing the game plays needs it, so every request ends at once with a clear error.
#include "engine/core/log.h"
#include "platform/http.h"

namespace ampere {
namespace {

class FailedRequest : public HttpRequest {
 public:
  explicit FailedRequest(std::string error) { response_.error = std::move(error); }
  bool done() const override { return true; }
  const HttpResponse& response() const override { return response_; }

 private:
  HttpResponse response_;
};

}  // namespace

std::shared_ptr<HttpRequest> Http::PostJson(const std::string&, std::vector<HttpHeader>, std::string,
                                            double) {
  Log::Warning("HTTP: the web build sends no requests");
  return std::make_shared<FailedRequest>("HTTP is not available in the web build");
}

}  // namespace ampere

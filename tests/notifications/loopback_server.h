#pragma once
// A one-request HTTP server on 127.0.0.1 for tests: answers the first request with a canned
// reply (or never, to make the client time out) and keeps what it received.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace notifications_test {

class LoopbackServer {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    bool silent = false;  // never answer
  };

  // `host`: the loopback address to listen on (127.0.0.2 stands for a proxy on another host).
  explicit LoopbackServer(Reply reply, uint32_t host = INADDR_LOOPBACK)
      : reply_(std::move(reply)), host_(host) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(host);
    addr.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(listener_, 1);
    socklen_t len = sizeof addr;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }

  std::string base() const {
    in_addr a{htonl(host_)};
    return std::string("http://") + inet_ntoa(a) + ":" + std::to_string(port_);
  }
  const std::string& received() const { return received_; }  // read after the client is done

 private:
  // Waits at most 5 s for each step, so a broken client cannot hang the test.
  bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    for (int i = 0; i < 50 && !stop_; ++i)
      if (poll(&p, 1, 100) > 0) return true;
    return false;
  }

  void Serve() {
    if (!Readable(listener_)) return;
    int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    std::string data;
    size_t headerEnd = std::string::npos, need = 0;
    char buf[4096];
    while (Readable(client)) {
      ssize_t n = recv(client, buf, sizeof buf, 0);
      if (n <= 0) break;
      data.append(buf, static_cast<size_t>(n));
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        auto p = data.find("Content-Length: ");
        need = headerEnd + 4 + (p == std::string::npos ? 0 : std::stoul(data.substr(p + 16)));
      }
      if (headerEnd != std::string::npos && data.size() >= need) break;
    }
    received_ = data;
    if (reply_.silent) {
      while (Readable(client) && recv(client, buf, sizeof buf, 0) > 0) {
      }
    } else {
      std::string out = "HTTP/1.1 " + std::to_string(reply_.status) +
                        " Reply\r\nContent-Type: application/json\r\n" +
                        "Content-Length: " + std::to_string(reply_.body.size()) +
                        "\r\nConnection: close\r\n\r\n" + reply_.body;
      send(client, out.data(), out.size(), MSG_NOSIGNAL);
    }
    close(client);
  }

  Reply reply_;
  uint32_t host_ = INADDR_LOOPBACK;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::string received_;
  std::thread thread_;
};

}  // namespace notifications_test

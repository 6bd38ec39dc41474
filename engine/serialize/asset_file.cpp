#include "engine/serialize/asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

#include "engine/core/world.h"

namespace ampere {
namespace {

// Far above any shipped asset; a larger "file" is a mistake that would only exhaust memory.
constexpr off_t kMaxAssetBytes = off_t(256) << 20;

// Whether `inner` is `outer` or lies below it (both real, absolute paths).
bool Within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty() && std::next(o) == outer.end()) break;  // "dir/" ends in an empty name
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

}  // namespace

std::filesystem::path AssetRoot() {
  return World::current() ? World::current()->assetDir() : std::filesystem::path(AMPERE_DEFAULT_ASSET_DIR);
}

bool ReadAssetFile(const std::filesystem::path& root, const std::filesystem::path& file, std::string& bytes,
                   std::string& error) {
  bytes.clear();
  std::error_code ec;
  std::filesystem::path real = std::filesystem::canonical(file, ec);
  if (ec) {
    error = ec == std::errc::no_such_file_or_directory ? "no such file" : ec.message();
    return false;
  }
  // Content names files inside the folder (Assets::Contained refuses the rest), but a symlink in
  // it may lead anywhere: judged by where it leads. A file code names elsewhere (a tool's, a
  // test's) is read where it is.
  std::filesystem::path named = std::filesystem::absolute(file, ec).lexically_normal();
  std::filesystem::path folder = std::filesystem::absolute(root, ec).lexically_normal();
  if (Within(named, folder)) {
    std::filesystem::path realRoot = std::filesystem::canonical(root, ec);
    if (ec || !Within(real, realRoot)) {
      error = "lies outside the asset folder (it leads to " + real.string() + ")";
      return false;
    }
  }
  // Non-blocking, so a pipe does not wait for a writer; judged by the opened file, not the name.
  int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    error = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    error = "is a folder, not a file";
    ok = false;
  } else if (!S_ISREG(st.st_mode)) {
    error = "is not a regular file (a pipe, a device or a socket)";
    ok = false;
  } else if (st.st_size > kMaxAssetBytes) {
    error = "is larger than " + std::to_string(kMaxAssetBytes >> 20) + " MB";
    ok = false;
  }
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (ok) {
      if (got == bytes.size()) bytes.resize(bytes.size() + 4096);  // the file grew meanwhile
      ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::strerror(errno);
        ok = false;
      } else if (n == 0) {
        break;
      } else {
        got += static_cast<size_t>(n);
        if (got > static_cast<size_t>(kMaxAssetBytes)) {
          error = "is larger than " + std::to_string(kMaxAssetBytes >> 20) + " MB";
          ok = false;
        }
      }
    }
    bytes.resize(ok ? got : 0);
  }
  ::close(fd);
  return ok;
}

}  // namespace ampere

#include "services/publisher/breadcrumb_ring.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <iterator>
#include <mutex>
#include <vector>

namespace ampere::services {
namespace {

struct Ring {
  char lines[BreadcrumbRing::kCapacity][BreadcrumbRing::kLineBytes] = {};
  std::atomic<unsigned> next{0};  // total added; the slot is next % capacity
  char crashFile[4096] = {};
  std::atomic<bool> installed{false};
  std::mutex addMutex;  // writers only; the signal handler never takes it
};
Ring& R() {
  static Ring ring;
  return ring;
}

void WriteAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<size_t>(n);
  }
}

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous[std::size(kFatalSignals)];

// Writes the file, then hands the signal to whoever handled it before (the default action, or a
// sanitizer's report): a fault returns and happens again under the old handler; a signal that
// was sent is raised again.
[[maybe_unused]] void OnFatalSignal(int signalNumber, siginfo_t* info, void*) {
  BreadcrumbRing::WriteCrashFile(signalNumber);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == signalNumber) sigaction(signalNumber, &previous[i], nullptr);
  bool sent = !info || info->si_code <= 0;  // SI_USER, SI_QUEUE, SI_TKILL...
  if (sent || signalNumber == SIGABRT) raise(signalNumber);
}

}  // namespace

void BreadcrumbRing::Add(const std::string& text) {
  Ring& r = R();
  std::lock_guard lock(r.addMutex);
  unsigned slot = r.next.load() % kCapacity;
  char* line = r.lines[slot];
  size_t n = std::min(text.size(), static_cast<size_t>(kLineBytes - 1));
  std::memcpy(line, text.data(), n);
  line[n] = '\0';
  for (size_t i = 0; i < n; ++i)
    if (line[i] == '\n' || line[i] == '\r') line[i] = ' ';
  r.next.store(r.next.load() + 1);
}

std::vector<std::string> BreadcrumbRing::Lines() {
  Ring& r = R();
  std::lock_guard lock(r.addMutex);
  std::vector<std::string> out;
  unsigned total = r.next.load();
  unsigned count = std::min<unsigned>(total, kCapacity);
  for (unsigned i = total - count; i < total; ++i) out.emplace_back(r.lines[i % kCapacity]);
  return out;
}

void BreadcrumbRing::Clear() {
  Ring& r = R();
  std::lock_guard lock(r.addMutex);
  for (auto& line : r.lines) line[0] = '\0';
  r.next.store(0);
}

void BreadcrumbRing::SetCrashFile(const std::filesystem::path& file) {
  Ring& r = R();
  std::string s = file.string();
  if (s.size() >= sizeof(r.crashFile)) s.clear();
  std::memcpy(r.crashFile, s.c_str(), s.size() + 1);
}

bool BreadcrumbRing::WriteCrashFile(int signalNumber) {
  Ring& r = R();
  if (r.crashFile[0] == '\0') return false;
  int fd = ::open(r.crashFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  char header[64] = "crash: signal ";
  size_t len = std::strlen(header);
  char digits[12];
  int d = 0;
  unsigned v = signalNumber < 0 ? 0u : static_cast<unsigned>(signalNumber);
  do {
    digits[d++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 && d < 11);
  while (d > 0) header[len++] = digits[--d];
  header[len++] = '\n';
  WriteAll(fd, header, len);
  unsigned total = r.next.load();
  unsigned count = total < kCapacity ? total : kCapacity;
  for (unsigned i = total - count; i < total; ++i) {
    const char* line = r.lines[i % kCapacity];
    WriteAll(fd, line, ::strnlen(line, kLineBytes - 1));
    WriteAll(fd, "\n", 1);
  }
  ::close(fd);
  return true;
}

void BreadcrumbRing::InstallCrashHandler() {
  if (R().installed.exchange(true)) return;
#if defined(__EMSCRIPTEN__)
  return;  // a page gets no signals: the browser reports its own crashes
#else
  // A stack overflow leaves no stack for the handler: it runs on a stack of its own (on the
  // thread that installs it, the main thread, where the game runs).
  static std::vector<char> altStack(std::max<size_t>(SIGSTKSZ, 64 * 1024));
  stack_t ss{};
  ss.ss_sp = altStack.data();
  ss.ss_size = altStack.size();
  sigaltstack(&ss, nullptr);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigaction(kFatalSignals[i], &action, &previous[i]);
  }
#endif
}

}  // namespace ampere::services

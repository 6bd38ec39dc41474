/*
 * Keeps scheduled notifications as a JSON list in the preference store and delivers them once
 * their time has come. Public methods that use the list call Load first, which rereads it only
 * when the current store has changed; those that change it call Store, which saves at once. Poll
 * does the delivering: it takes due entries off the list, saves, then passes each to the log, the
 * toast hook, an optional notify-send process and the arrival listeners. Those processes are
 * collected by later polls or, at the latest, by the destructor, which waits for them.
 */
#include "services/notifications/desktop_notification_service.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/serialize/json.h"

extern char** environ;

namespace ampere {
namespace {

// Gives the first executable match in PATH order, or an empty string if there is none. Empty
// entries, which a shell reads as the current directory, are skipped.
std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::stringstream dirs(path);
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    std::filesystem::path candidate = std::filesystem::path(dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

}  // namespace

// An unset, empty or unknown value leaves the default, Granted.
DesktopNotificationService::Options DesktopNotificationService::OptionsFromEnvironment() {
  Options o;
  const char* p = std::getenv("AMPERE_NOTIFICATION_PERMISSION");
  std::string mode = p ? p : "";
  if (mode == "ask")
    o.permission = DesktopPermission::AskGranted;
  else if (mode == "denied")
    o.permission = DesktopPermission::Denied;
  else if (mode == "unanswered")
    o.permission = DesktopPermission::Unanswered;
  else if (!mode.empty() && mode != "granted")
    Log::Warning("AMPERE_NOTIFICATION_PERMISSION: unknown value \"" + mode +
                 "\" (expected granted, ask, denied or unanswered); using granted");
  return o;
}

DesktopNotificationService::DesktopNotificationService(Options options) : options_(std::move(options)) {}

DesktopNotificationService::~DesktopNotificationService() {
  for (int pid : children_) waitpid(pid, nullptr, 0);
}

int64_t DesktopNotificationService::Now() const {
  if (options_.nowUnixMs) return options_.nowUnixMs();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool DesktopNotificationService::HasPermission(const std::string&) {
  switch (options_.permission) {
    case DesktopPermission::Granted: return true;
    // Any RequestPermission sets requested_, but only this mode looks at it.
    case DesktopPermission::AskGranted: return requested_;
    case DesktopPermission::Denied:
    case DesktopPermission::Unanswered: return false;
  }
  return false;
}

void DesktopNotificationService::RequestPermission(const std::string& permission) {
  requested_ = true;
  Log::Info("[Notifications] Permission requested: " + permission);
}

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
  channels_[channel.id] = channel;
}

void DesktopNotificationService::Load() {
  // A new store (another world) holds its own pending list.
  if (loaded_ && loadedFrom_ == PrefStore::current()) return;
  // Set before parsing, so an unreadable list is reported once per store and not on every call.
  loaded_ = true;
  loadedFrom_ = PrefStore::current();
  pending_.clear();
  // The stored counter keeps ids of delivered or cancelled notifications from coming back after a
  // restart, and the loop below lifts it past ids still pending: with a counter of 3 and a pending
  // id 7, the next id is 8.
  nextId_ = std::max(1, Prefs::GetInt(kNextIdKey, 1));
  std::string text = Prefs::GetString(kPendingKey, "");
  if (text.empty()) return;
  try {
    JsonRead read = ParseJson(text);
    if (!read.ok()) throw std::runtime_error(read.error);
    Json list = std::move(read.value);
    for (auto& j : list) {
      Pending p;
      // at() throws when id or fireAt is missing; the other fields fall back to empty.
      p.id = j.at("id").get<int>();
      auto& n = p.notification;
      n.channelId = j.value("channel", "");
      n.title = j.value("title", "");
      n.text = j.value("text", "");
      n.smallIcon = j.value("smallIcon", "");
      n.largeIcon = j.value("largeIcon", "");
      n.fireTimeUnixMs = j.at("fireAt").get<int64_t>();
      n.data = j.value("data", "");
      pending_.push_back(std::move(p));
      if (pending_.back().id == INT_MAX) throw std::runtime_error("id: out of range");
      nextId_ = std::max(nextId_, pending_.back().id + 1);
    }
  } catch (const std::exception& e) {
    // One bad entry drops the whole list, even the entries already read. The stored text stays as
    // it is until the next Store.
    pending_.clear();
    Log::Error(std::string("[Notifications] Stored pending notifications (") + kPendingKey +
               ") are unreadable and were dropped: " + e.what());
  }
}

void DesktopNotificationService::Store() {
  Json list = Json::array();
  for (auto& p : pending_) {
    auto& n = p.notification;
    list.push_back({{"id", p.id},
                    {"channel", n.channelId},
                    {"title", n.title},
                    {"text", n.text},
                    {"smallIcon", n.smallIcon},
                    {"largeIcon", n.largeIcon},
                    {"fireAt", n.fireTimeUnixMs},
                    {"data", n.data}});
  }
  // Invalid UTF-8 in a text is replaced here, where the default handler would throw.
  Prefs::SetString(kPendingKey, list.dump(-1, ' ', false, Json::error_handler_t::replace));
  Prefs::SetInt(kNextIdKey, nextId_);
  Prefs::Save();
}

int DesktopNotificationService::Send(const OutgoingNotification& notification) {
  Load();
  int id = nextId_++;
  if (nextId_ <= 0) nextId_ = 1;  // wrapped
  pending_.push_back({id, notification});
  Store();
  return id;
}

void DesktopNotificationService::Cancel(int id) {
  Load();
  auto removed = std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
  if (removed) Store();
}

void DesktopNotificationService::CancelAll() {
  Load();
  pending_.clear();
  Store();
}

void DesktopNotificationService::RemoveDisplayed() {}  // a toast goes by itself

std::optional<ArrivedNotification> DesktopNotificationService::LaunchNotification() { return launch_; }

void DesktopNotificationService::SetOpenedFromNotification(int id) {
  Load();
  ArrivedNotification n{id, ""};
  auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
  // An opened notification leaves the list so that Poll does not deliver it again. An unknown id
  // still counts as a launch, with empty data.
  if (it != pending_.end()) {
    n.data = it->notification.data;
    pending_.erase(it);
    Store();
  }
  launch_ = n;
}

void DesktopNotificationService::SetToastHook(
    std::function<void(const std::string&, const std::string&)> hook) {
  toast_ = std::move(hook);
}

std::vector<DesktopNotificationService::Pending> DesktopNotificationService::pending() {
  Load();
  return pending_;
}

void DesktopNotificationService::Poll() {
  ReapChildren();
  // With no list saved in the current store there is nothing to load, and entries still held from
  // a previous store are not delivered into this one.
  if ((!loaded_ || loadedFrom_ != PrefStore::current()) && !Prefs::HasKey(kPendingKey))
    return;  // nothing sent
  Load();
  int64_t now = Now();
  // Due entries are copied, erased and saved before any callback runs. A hook or listener may then
  // call Send or Cancel without upsetting a loop over pending_, and a crash during delivery does
  // not repeat them after a restart.
  std::vector<Pending> due;
  for (auto& p : pending_)
    if (p.notification.fireTimeUnixMs <= now) due.push_back(p);
  if (due.empty()) return;
  std::erase_if(pending_, [now](const Pending& p) { return p.notification.fireTimeUnixMs <= now; });
  Store();
  for (auto& p : due) {
    Log::Info(
        Str("[Notifications] Delivered ", p.id, ": ", p.notification.title, " - ", p.notification.text));
    if (toast_) toast_(p.notification.title, p.notification.text);
    if (options_.desktopPopups && !Application::isHeadless()) ShowOnDesktop(p.notification);
    RaiseArrival({p.id, p.notification.data});
  }
}

void DesktopNotificationService::ShowOnDesktop(const OutgoingNotification& n) {
  static const std::string program = FindOnPath("notify-send");
  if (program.empty()) return;
  // Texts go as separate arguments, never through a shell.
  std::vector<std::string> args = {program, "--app-name=Ampere", "--", n.title, n.text};
  // These pointers refer into args, which must stay unchanged until the spawn. The "--" argument
  // keeps a title that starts with a dash from being read as an option.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0)
    children_.push_back(pid);
}

void DesktopNotificationService::ReapChildren() {
  // WNOHANG makes waitpid return 0 while the child runs; its pid (collected now) or -1 (no such
  // child) lets the entry go.
  std::erase_if(children_, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace ampere

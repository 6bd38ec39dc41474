// In-memory stand-in for the SQLite store until it lands; replaced by prefs_store.cpp.
#include <map>
#include <variant>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace ampere {

// Holds the values in an ordered map whose variant records each value's type along with the value
// itself.
struct PrefStore::Impl {
  std::filesystem::path file;
  std::map<std::string, std::variant<int, float, std::string>> values;
};

static PrefStore* g_store = nullptr;

// The path is only remembered for file(); nothing is opened or read here.
PrefStore::PrefStore(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) { impl_->file = file; }
PrefStore::~PrefStore() = default;
int PrefStore::GetInt(const std::string& k, int d) const {
  auto it = impl_->values.find(k);
  // The type is tested first because std::get throws on a mismatch. There is no conversion: after
  // SetString("n", "5"), GetInt("n", 7) returns 7.
  return it != impl_->values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : d;
}
float PrefStore::GetFloat(const std::string& k, float d) const {
  auto it = impl_->values.find(k);
  return it != impl_->values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : d;
}
std::string PrefStore::GetString(const std::string& k, const std::string& d) const {
  auto it = impl_->values.find(k);
  return it != impl_->values.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                       : d;
}
// Indexing creates a missing key and replaces an existing value together with its type, so a key
// holds one type at a time.
void PrefStore::SetInt(const std::string& k, int v) { impl_->values[k] = v; }
void PrefStore::SetFloat(const std::string& k, float v) { impl_->values[k] = v; }
void PrefStore::SetString(const std::string& k, const std::string& v) { impl_->values[k] = v; }
bool PrefStore::HasKey(const std::string& k) const { return impl_->values.count(k) > 0; }
// Erasing an absent key does nothing.
void PrefStore::DeleteKey(const std::string& k) { impl_->values.erase(k); }
void PrefStore::DeleteAll() { impl_->values.clear(); }
bool PrefStore::Save() { return true; }
std::vector<PrefEntry> PrefStore::All() const {
  std::vector<PrefEntry> out;
  // std::map iterates in key order, which gives the sorted result without a separate sort.
  for (auto& [k, v] : impl_->values) {
    // Starts as Int; the float and string branches below correct the type. A variant holds one
    // alternative, so just one of the three tests succeeds.
    PrefEntry e{k, PrefType::Int};
    if (auto* i = std::get_if<int>(&v)) e.intValue = *i;
    // The comma operator keeps both assignments under the `if`.
    if (auto* f = std::get_if<float>(&v)) e.type = PrefType::Float, e.floatValue = *f;
    if (auto* s = std::get_if<std::string>(&v)) e.type = PrefType::String, e.stringValue = *s;
    out.push_back(e);
  }
  return out;
}
const std::filesystem::path& PrefStore::file() const { return impl_->file; }
bool PrefStore::healthy() const { return true; }
PrefStore* PrefStore::current() { return g_store; }
// Only the pointer is kept; ownership stays with whoever created the store. Null is accepted and
// means that no store is current.
void PrefStore::SetCurrent(PrefStore* s) { g_store = s; }

// Without a current store the read falls back to the caller's default, the same result as for a
// missing key.
int Prefs::GetInt(const std::string& k, int d) { return g_store ? g_store->GetInt(k, d) : d; }
float Prefs::GetFloat(const std::string& k, float d) { return g_store ? g_store->GetFloat(k, d) : d; }
std::string Prefs::GetString(const std::string& k, const std::string& d) { return g_store ? g_store->GetString(k, d) : d; }
void Prefs::SetInt(const std::string& k, int v) {
  if (g_store) g_store->SetInt(k, v);
}
void Prefs::SetFloat(const std::string& k, float v) {
  if (g_store) g_store->SetFloat(k, v);
}
void Prefs::SetString(const std::string& k, const std::string& v) {
  if (g_store) g_store->SetString(k, v);
}
// With no current store the test stops at the pointer and every key reads as absent.
bool Prefs::HasKey(const std::string& k) { return g_store && g_store->HasKey(k); }
void Prefs::DeleteKey(const std::string& k) {
  if (g_store) g_store->DeleteKey(k);
}
void Prefs::DeleteAll() {
  if (g_store) g_store->DeleteAll();
}
void Prefs::Save() {
  if (g_store) g_store->Save();
}

}  // namespace ampere

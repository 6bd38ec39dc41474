#pragma once
// Resources: typed JSON documents under assets/Resources/. A document names its type in a
// "type" member and holds that type's fields (the same field reflection as scene files):
//   { "type": "NotificationConfig", "enableDebugLogs": true, ... }
// A resource type is any class with a Visit(Fields&) member, registered with
// AMPERE_RESOURCE(T). Paths are relative to Resources/ and have no ".json".
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace ampere {

class Fields;

struct ResourceType {
  std::string name;
  std::function<std::shared_ptr<void>()> create;
  std::function<void(void*, Fields&)> visit;
};

class Resources {
 public:
  // Null (with an error line naming the file and field) when absent, broken or of another type.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadTyped(path, Type<T>()));
  }
  // Every document of type T under a folder (recursively), in path order.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& p : LoadAllTyped(folder, Type<T>())) out.push_back(std::static_pointer_cast<T>(p));
    return out;
  }
  // The first document of type T anywhere under Resources/ (path order); null when none.
  template <class T>
  static std::shared_ptr<T> FindFirst() {
    auto all = LoadAll<T>("");
    return all.empty() ? nullptr : all.front();
  }
  // Paths (relative to Resources/, no extension) of the documents of type T under a folder.
  template <class T>
  static std::vector<std::string> PathsOf(const std::string& folder) {
    return TypedPaths(folder, Type<T>());
  }

  static std::filesystem::path Root();  // <asset dir>/Resources
  static void ClearCache();

  template <class T>
  static const ResourceType& Type();
  static const ResourceType& Register(std::type_index id, ResourceType type);

 private:
  static const ResourceType* Find(std::type_index id);
  static std::shared_ptr<void> LoadTyped(const std::string& path, const ResourceType& type);
  static std::vector<std::shared_ptr<void>> LoadAllTyped(const std::string& folder, const ResourceType& type);
  static std::vector<std::string> TypedPaths(const std::string& folder, const ResourceType& type);
};

template <class T>
const ResourceType& Resources::Type() {
  const ResourceType* t = Find(std::type_index(typeid(T)));
  if (t) return *t;
  return Register(std::type_index(typeid(T)),
                  {typeid(T).name(), [] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
                   [](void* p, Fields& f) { static_cast<T*>(p)->Visit(f); }});
}

template <class T>
bool RegisterResourceType(const char* name) {
  Resources::Register(std::type_index(typeid(T)),
                      {name, [] { return std::static_pointer_cast<void>(std::make_shared<T>()); },
                       [](void* p, Fields& f) { static_cast<T*>(p)->Visit(f); }});
  return true;
}

}  // namespace ampere

#define AMPERE_RESOURCE_NAMED(T, NAME)                                                         \
  [[maybe_unused]] static const bool AMPERE_CONCAT(ampere_resource_registered_, __COUNTER__) = \
      ::ampere::RegisterResourceType<T>(NAME)
#define AMPERE_RESOURCE(T) AMPERE_RESOURCE_NAMED(T, #T)
#ifndef AMPERE_CONCAT
#define AMPERE_CONCAT_INNER(a, b) a##b
#define AMPERE_CONCAT(a, b) AMPERE_CONCAT_INNER(a, b)
#endif

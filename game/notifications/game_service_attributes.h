#pragma once
// Markers of the publisher's service framework. Nothing in the game reads them; they declare
// how a module would be found and started by that framework.
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Olvane::GameServices {

struct GameServiceAttribute {
  explicit GameServiceAttribute(std::string moduleName) : ModuleName(std::move(moduleName)) {}
  const std::string ModuleName;
};

struct DependsOnAttribute {
  explicit DependsOnAttribute(std::vector<std::type_index> dependencies)
      : Dependencies(std::move(dependencies)) {}
  const std::vector<std::type_index> Dependencies;
};

struct InitAttribute {};
struct InstallationIdAttribute {};
struct RemoteConfigAttribute {};
struct InjectAttribute {};

struct KestoFileAttribute {
  KestoFileAttribute(std::string feature, std::string filename)
      : Feature(std::move(feature)), Filename(std::move(filename)) {}
  const std::string Feature;
  const std::string Filename;
};

// A module's declarations: specialised next to the module.
template <class Module>
struct GameServiceDeclaration;

}  // namespace Olvane::GameServices

// Every button the game ships pulses when pressed: each one carries MyButtonClick (the shared
// prefabs/Button.json brings it along). Walks every scene and template file on disk, so a new
// screen is checked the day it is added. A template instance cannot drop components, so
// checking each template file once covers every place it is used.
#include <algorithm>
#include <fstream>

#include "game/settings/my_button_click.h"
#include "tests/game_flow/flow_fixture.h"

namespace ampere::game {
namespace {

bool HasComponent(const Json& object, const char* type) {
  auto it = object.find("components");
  if (it == object.end() || !it->is_array()) return false;
  return std::any_of(it->begin(), it->end(),
                     [&](const Json& c) { return c.is_object() && c.value("type", "") == type; });
}

void CollectBare(const Json& object, const std::string& where, std::vector<std::string>& out, int& buttons) {
  if (!object.is_object()) return;
  std::string path = where + "/" + object.value("name", object.value("template", "?"));
  if (HasComponent(object, "Button")) {
    ++buttons;
    if (!HasComponent(object, "MyButtonClick")) out.push_back(path);
  }
  if (auto it = object.find("children"); it != object.end() && it->is_array())
    for (const Json& child : *it) CollectBare(child, path, out, buttons);
}

TEST_F(FlowTest, EveryShippedButtonCarriesItsPulse) {
  const std::filesystem::path assets = W()->assetDir();
  std::vector<std::string> bare;
  int buttons = 0, files = 0;
  for (const char* folder : {"scenes", "prefabs"})
    for (auto& e : std::filesystem::directory_iterator(assets / folder)) {
      if (e.path().extension() != ".json") continue;
      std::string file = std::string(folder) + "/" + e.path().filename().string();
      std::ifstream in(e.path());
      Json doc = Json::parse(in, nullptr, false);
      ASSERT_FALSE(doc.is_discarded()) << file;
      ++files;
      if (doc.contains("root")) CollectBare(doc["root"], file + ":", bare, buttons);
      if (auto it = doc.find("objects"); it != doc.end() && it->is_array())
        for (const Json& o : *it) CollectBare(o, file + ":", bare, buttons);
    }
  EXPECT_GT(files, 2);
  EXPECT_GT(buttons, 0) << "the walk saw the shipped buttons";
  std::sort(bare.begin(), bare.end());
  EXPECT_EQ(bare, std::vector<std::string>{}) << "buttons without MyButtonClick";
}

// The shared button, placed with overrides as new screens place it, is pressed like any other.
TEST_F(FlowTest, TheSharedButtonTakesItsBindingFromThePlacingFile) {
  ASSERT_TRUE(W().OpenScene(R"({"objects": [{"name": "Canvas",
    "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
    "children": [
      {"name": "Label", "components": [{"type": "RectTransform", "anchoredPosition": [0, 600]},
                                       {"type": "Text", "text": "for sale"}]},
      {"template": "prefabs/Button.json", "name": "Buy", "overrides": [
        {"path": ".", "component": "Text", "fields": {"text": "BUY"}},
        {"path": ".", "component": "Button", "fields": {"onClick": [
          {"target": "Canvas/Label", "component": "Text", "operation": "SetText", "arg": "bought"}]}}]}]}]})"));
  ASSERT_NE(W().Get<MyButtonClick>("Canvas/Buy"), nullptr);
  ASSERT_TRUE(W().PlayScript("click Canvas/Buy\nwait 0.1\n"));
  EXPECT_EQ(TextOf("Canvas/Label"), "bought");
  EXPECT_EQ(TextOf("Canvas/Buy"), "BUY");
}

}  // namespace
}  // namespace ampere::game

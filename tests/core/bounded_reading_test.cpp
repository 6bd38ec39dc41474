// Outside JSON and the numbers in it: deep nesting, numbers no double holds, numbers that do not
// fit the field they are read into.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/app/application.h"
#include "engine/serialize/assets.h"
#include "engine/serialize/fields.h"
#include "engine/serialize/json.h"
#include "engine/serialize/scene_loader.h"
#include "engine/serialize/template.h"
#include "tests/support/test_world.h"

namespace ampere {
namespace {

TEST(BoundedReading, EveryBadDocumentIsAnErrorThatSaysWhere) {
  // 200,000 characters here and 300,001 in the object below, far past the depth limit, so the
  // reader has to stop on the way down and not after it has followed the whole nesting.
  const std::string deepArray = std::string(100000, '[') + std::string(100000, ']');
  const std::string deepObject = [] {
    std::string s;
    for (int i = 0; i < 50000; ++i) s += R"({"c":)";
    return s + "1" + std::string(50000, '}');
  }();
  // Sits exactly on the limit; the third case adds one pair of brackets and must fail. The
  // expected messages spell the limit as 128, so a change to kJsonMaxDepth needs them changed too.
  const std::string justDeepEnough = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
  // Byte positions count from 1. In {"a" 1} the stray 1 is byte 6; 1e400 is reported at its last
  // digit, byte 37; input that stops after 8 bytes is reported at byte 9, one past its end.
  struct Case {
    std::string text;
    const char* error;  // nullptr: reads fine
  } cases[] = {
      {R"({"a":[1,2,{"b":true}]})", nullptr},
      {justDeepEnough, nullptr},
      {"[" + justDeepEnough + "]", "nested deeper than 128 levels in [0]"},
      {deepArray, "nested deeper than 128 levels"},
      {deepObject, "nested deeper than 128 levels in c.c.c"},
      {R"({"missions":[{"date":1},{"date":1e400}]})",
       "number out of range (does not fit a double) at byte 37 in missions[1].date"},
      {R"({"a":-1e999})", "number out of range"},
      {R"({"a":[1,)", "unexpected end of input; expected '[', '{', or a literal at byte 9 in a[1]"},
      {R"({"a" 1})", "at byte 6"},
      {"", "at byte 1"},
      {"\xff\xfe", "at byte 1"},
      {R"({"a":"\ud800"})", "in a"},
  };
  for (const Case& c : cases) {
    // Cut to 60 characters because the deep inputs would flood the failure output.
    SCOPED_TRACE(c.text.substr(0, 60));
    JsonRead read = ParseJson(c.text);
    if (!c.error) {
      EXPECT_TRUE(read.ok()) << read.error;
      // The limited reader must give the same document as the plain parser when nothing is wrong.
      EXPECT_EQ(read.value.dump(), Json::parse(c.text).dump());
    } else {
      EXPECT_FALSE(read.ok());
      EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
      // A failed read hands back null, never the part that was read before the error.
      EXPECT_TRUE(read.value.is_null());
    }
  }
}

struct Numbers {
  int layer = 0;
  int count = 3;
  unsigned char small = 0;
  float speed = 1;
  long long big = 0;
  std::vector<int> list;
  Vec3 at{};
  // Only layer and count pass a range of their own; the other fields are bounded by what their
  // type can hold.
  void Visit(Fields& f) {
    f("layer", layer, 0, 31)("count", count, 0, 1000)("small", small)("speed", speed)("big", big)("list",
                                                                                                  list);
    f("at", at);
  }
};

TEST(BoundedReading, NumbersMustFitTheirFieldAndItsRange) {
  // The type's limits are checked before the field's range. 1099511627776 is 2^40, whose low 32
  // bits are 0, so cutting it to an int first would give a layer that passes 0 to 31. Likewise
  // 1e300 and 1e39 fit a double but not a float, whose largest value is about 3.4e38.
  struct Case {
    const char* json;
    const char* error;  // nullptr: reads fine
  } cases[] = {
      {R"({"layer": 31, "count": 0, "small": 255, "speed": -3.4e38, "big": -9223372036854775808})", nullptr},
      {R"({"layer": 1099511627776})",
       "field \"layer\": expected a whole number from -2147483648 to 2147483647"},
      {R"({"layer": 32})", "field \"layer\": expected a value from 0 to 31, found 32"},
      {R"({"count": -1})", "field \"count\": expected a value from 0 to 1000, found -1"},
      {R"({"small": 256})", "field \"small\""},
      {R"({"small": -1})", "field \"small\""},
      {R"({"speed": 1e300})", "field \"speed\": number out of range"},
      {R"({"big": 18446744073709551615})", "field \"big\""},
      {R"({"big": 1e19})", "field \"big\""},
      {R"({"list": [1, 4294967296]})", "field \"list[1]\""},
      {R"({"at": [0, 1e39, 0]})", "field \"at\": number out of range"},
      {R"({"count": 2.5})", "expected a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Json doc = Json::parse(c.json);
    FieldContext ctx;
    Numbers n;
    Fields f(Fields::Mode::Read, doc, ctx);
    if (!c.error) {
      EXPECT_NO_THROW(n.Visit(f));
      // These values belong to the one case that reads fine; a second such case would need its
      // own.
      EXPECT_EQ(n.layer, 31);
      EXPECT_EQ(n.small, 255);
      EXPECT_EQ(n.big, LLONG_MIN);
      continue;
    }
    try {
      n.Visit(f);
      // Reached only when Visit returns normally, which for a bad number is itself the failure.
      ADD_FAILURE() << "read without an error";
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST(BoundedReading, AssetPathsStayInsideTheAssetFolder) {
  // The second path starts inside the folder but climbs one level more than it went down. The last
  // needs its length of 19 given, because a string built from the bare literal would end at the
  // zero byte and become the harmless prefabs/a.json.
  const std::string outside[] = {"../build.json", "prefabs/../../etc/passwd", "/etc/passwd", "",
                                 std::string("prefabs/a.json\0.png", 19)};
  for (const std::string& path : outside) {
    SCOPED_TRACE(path);
    std::string error;
    EXPECT_EQ(Assets::Load<Template>(path, &error), nullptr);
    EXPECT_NE(error.find("must name a file inside the asset folder"), std::string::npos) << error;
  }
  std::string error;
  // Dots alone are no reason to refuse: this path leaves prefabs and comes straight back.
  EXPECT_TRUE(Assets::Contained("prefabs/../prefabs/x.json", error));
}

TEST(BoundedReading, CountsAndLimitsInScenesAreRangeChecked) {
  struct Case {
    const char* component;
    const char* field;
  } cases[] = {
      {R"({"type": "ParticleSystem", "bursts": [{"count": -5}]})",
       "field \"bursts[0].count\": expected a value from 0"},
      {R"({"type": "ParticleSystem", "maxParticles": -1})", "field \"maxParticles\""},
      {R"({"type": "RacastReflect", "maxPoints": -1})", "field \"maxPoints\": expected a value from 1 to 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    testing::TestWorld w({.withStore = false});
    std::string error;
    // Wraps the component in a one-object scene, so the error can be checked for all three parts
    // of the location: file, object and field.
    std::string scene = std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}";
    EXPECT_FALSE(SceneLoader::Of(*w).OpenSceneFromString(scene, "level.json", &error));
    EXPECT_NE(error.find("level.json"), std::string::npos) << error;
    EXPECT_NE(error.find("object \"A\""), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
}

TEST(BoundedReading, AnAddressCannotForgeLogLines) {
  testing::TestWorld w({.withStore = false});
  EXPECT_FALSE(Application::OpenURL("https://example.com/\n[error] forged line"));
  auto errors = w.Errors();
  // Stops the test if nothing was logged, since the lines below read errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].find('\n'), std::string::npos);
  // The line break must show up as the four visible characters \x0a, which keeps the entry on one
  // line and the address readable.
  EXPECT_NE(errors[0].find("https://example.com/\\x0a[error] forged line"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace ampere

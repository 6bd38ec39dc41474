#pragma once
// Small scenes for the ball puzzle tests.
#include <string>

namespace ampere::game {

// A basket ("Basket", count `count`, its bar "Basket/Bar") under a level controller, `balls`
// kinematic balls "Balls/B0"... (coloured or grey), a destroy zone "Zone", the maze space with
// its outside parent "Outside", and an enemy "Enemy" with a hidden child "Skull".
inline std::string BasketScene(int count, int balls, bool coloured, bool pinMode = false) {
  std::string list;
  for (int i = 0; i < balls; ++i) {
    if (i) list += ",";
    list += R"({ "name": "B)" + std::to_string(i) + R"(", "tag": "Ball", "position": [)" +
            std::to_string(i * 2) +
            R"(, 5, 0], "components": [ { "type": "SphereCollider", "radius": 0.15 },
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
        { "type": "mazeBallScript", "startColor": )" +
            (coloured ? "true" : "false") + R"(, "fT": "/Basket", "colors": ["#FF0000", "#00FF00"] } ] })";
  }
  std::string colors = R"(["#000000")";
  for (int i = 1; i <= 10; ++i) colors += std::string(R"(, "#00000)") + "0123456789A"[i] + "\"";
  colors += "]";
  return R"({ "name": "S", "objects": [
    { "name": "UI", "components": [{ "type": "UIManager" }] },
    { "name": "Basket", "components": [
        { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2] },
        { "type": "MeshRenderer", "materials": [{ "color": "#FFFFFF" }] },
        { "type": "FillTrigger", "count": )" +
         std::to_string(count) +
         R"(, "ballParent": "/Balls", "chargeScale": "/Basket/Bar", "fillmesh": "/Basket",
          "colors": )" +
         colors + R"( } ],
      "children": [ { "name": "Bar" } ] },
    { "name": "Balls", "children": [ )" +
         list + R"( ] },
    { "name": "Outside" },
    { "name": "Space", "position": [0, 50, 0], "components": [
        { "type": "BoxCollider", "isTrigger": true }, { "type": "MazeSpaceTrigger", "ballsOutParent": "/Outside" } ] },
    { "name": "Zone", "position": [0, -50, 0], "components": [
        { "type": "BoxCollider", "isTrigger": true },
        { "type": "DestroyTrigger", "fillTrigger": "/Basket", "isPullThePin": )" +
         (pinMode ? "true" : "false") + R"( } ] },
    { "name": "Enemy", "tag": "Enemy", "position": [30, 0, 0], "components": [{ "type": "BoxCollider" }],
      "children": [ { "name": "Skull", "active": false } ] } ] })";
}

}  // namespace ampere::game

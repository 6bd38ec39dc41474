#pragma once
// JSON for the engine and the game: nlohmann's ordered variant keeps documents' member order.
#include <nlohmann/json.hpp>

namespace ampere {
using Json = nlohmann::ordered_json;
}

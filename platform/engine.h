#pragma once
// The engine as the game reaches it: objects, behaviours, scenes, time, input, the preference
// store, resources, the log, random numbers, application notices, and the components the game
// drives (UI values, materials). Game code includes this (and the other platform/ headers),
// never SDL, Bullet, GL, SQLite or curl.
#include "engine/app/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/serialize/assets.h"
#include "engine/serialize/fields.h"
#include "engine/serialize/template.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

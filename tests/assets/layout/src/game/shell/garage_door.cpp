// A game source that reaches into the engine: the layout check must name both includes.
#include <vector>
#include "engine/physics/internal/physics_world.h"
#include <sqlite3.h>

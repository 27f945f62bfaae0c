#pragma once
// A public engine header that pulls in a third-party header.
#include <btBulletDynamicsCommon.h>

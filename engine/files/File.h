// The file interface now lives with the other base classes in engine/core;
// this header keeps the older include path working.
#pragma once

#include "engine/core/File.h"

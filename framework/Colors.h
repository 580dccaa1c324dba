#pragma once
// Colour sets of the framework (being written).
#include "framework/Types.h"

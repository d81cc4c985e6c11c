#pragma once
#include "core/DisplayMetrics.h"  // the display metrics live at the framework's base

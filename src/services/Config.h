#pragma once
#include "core/Config.h"  // Config lives at the framework's base

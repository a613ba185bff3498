#pragma once
// Wrong way: the engine reaches up into a window.
#include "windows/Page.h"
#include "Row.h"

#pragma once
// Wrong way: the engine reaches up into a window.
#include "Row.h"
#include "windows/Page.h"

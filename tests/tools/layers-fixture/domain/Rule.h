#pragma once
// Wrong way: a domain rule that asks through a message box.
#include "engine/Store.h"
#include <QMessageBox>

#pragma once

#include "i18n/MsgLangRes.h"

// The English message tables built into the program; language files replace their texts.
namespace BuiltInMessages {
// The login window's own table.
MsgLangRes loginWindow();
// The main window's table, which serves the whole program once signed in.
MsgLangRes mainWindow();
} // namespace BuiltInMessages

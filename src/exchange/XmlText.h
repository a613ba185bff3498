#pragma once

#include <QString>
#include <QStringView>

// Text an XML file can hold: the characters XML 1.0 forbids (control characters other than tab,
// line feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF) are left out.
QString xmlSafe(QStringView text);

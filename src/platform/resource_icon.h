#pragma once

#include <QIcon>
#include <QString>

namespace velmar {

// The icon of a picture among the program's resources: BASE.png, with BASE@2x.png beside it for
// screens of twice the resolution. Nothing is read when the icon is made; each file is read once,
// when a picture of its size is first asked for (a tool bar shows only the first on most screens).
QIcon resourceIcon(const QString& base);

}  // namespace velmar

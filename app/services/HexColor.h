#pragma once

#include <QColor>
#include <QString>

// A colour from a hexadecimal text: "RGB", "RRGGBB" or "AARRGGBB", with or
// without a leading "#" or "0x". Characters that are neither letters nor
// digits are first cut from both ends; the length of what remains picks the
// layout, and any other length gives opaque black. Never fails.
QColor colorFromHex(const QString &hex);

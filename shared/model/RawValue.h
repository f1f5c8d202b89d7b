#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Enumerations with text raw values declare, next to the enumeration:
//   QString toRaw(E value);
//   template<> std::optional<E> fromRaw<E>(QStringView raw);
// fromRaw matches the raw values exactly (case-sensitive) and gives none for
// any other text. The generic JSON reader uses fromRaw<E> to read enum keys.
template<typename E> std::optional<E> fromRaw(QStringView raw);

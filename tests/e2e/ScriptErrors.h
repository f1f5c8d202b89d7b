#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The script errors in what the application printed: a QML TypeError,
// ReferenceError, "is not a function", "Cannot read property", a binding
// that found no property or assigned undefined, a symbol name without a
// glyph. Each as "File.qml:line: message" (the file without its folder),
// or the printed line itself where it names no file. Any of them fails the
// test that drove the application, as the user would meet a screen that
// half works.
namespace ScriptErrors {

QStringList find(const QByteArray &output);

// One line's error as find() lists it; empty when the line is none.
QString describe(const QString &line);

} // namespace ScriptErrors

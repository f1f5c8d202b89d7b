#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What SymbolIcon draws: the Material Icons font, loaded once from the file
// that Debian installs, and the glyph of a symbol name. A name the table
// does not know is reported once on the console and drawn as a neutral
// empty circle.
class SymbolGlyphs : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Empty when the font file could not be loaded (reported once).
    Q_PROPERTY(QString family READ family CONSTANT)

public:
    explicit SymbolGlyphs(QObject *parent = nullptr);

    static QString fontFile();

    QString family() const { return m_family; }
    Q_INVOKABLE QString glyph(const QString &name);

private:
    QString m_family;
    QSet<QString> m_reported;
};

#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// How the subtitle appearance card draws the stored choices: the colour a
// value is painted in, the sizes of the preview text and of the size
// buttons' letter, the opacity percentage and the entries of each colour
// menu. Texts take the interface language as an argument, so a binding that
// passes it follows a language change.
class SubtitleStyle : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList fontSizes READ fontSizes CONSTANT)
    Q_PROPERTY(QStringList bufferLevels READ bufferLevels CONSTANT)
    Q_PROPERTY(QStringList textColors READ textColors CONSTANT)
    Q_PROPERTY(QStringList backgroundColors READ backgroundColors CONSTANT)
    Q_PROPERTY(QStringList outlineColors READ outlineColors CONSTANT)
    Q_PROPERTY(QStringList refreshIntervals READ refreshIntervals CONSTANT)

public:
    using QObject::QObject;

    // White, yellow, green, cyan, black; semi-transparent black is drawn as
    // black and transparent as clear. Unknown values are drawn clear.
    Q_INVOKABLE static QColor drawnColor(const QString &color);
    // 9, 12, 16, 21 points; 12 for an unknown size.
    Q_INVOKABLE static int previewPointSize(const QString &size);
    // 12, 16, 20, 24 points; 16 for an unknown size.
    Q_INVOKABLE static int buttonGlyphSize(const QString &size);
    // The caption background's opacity: none for a transparent background.
    Q_INVOKABLE static double captionBackgroundOpacity(const QString &background, double opacity);
    // The opacity in whole percent, truncated: 0.29 reads "28%".
    Q_INVOKABLE static QString percentText(double opacity);
    // Where the caption sits in the preview: 0 top, 1 centre, 2 bottom.
    Q_INVOKABLE static int captionSlot(const QString &position);

    // Display names in the given language ("tr" Turkish, else English).
    Q_INVOKABLE static QString colorName(const QString &color, const QString &language);
    Q_INVOKABLE static QString fontSizeName(const QString &size, const QString &language);
    Q_INVOKABLE static QString bufferLevelName(const QString &level, const QString &language);
    Q_INVOKABLE static QString refreshIntervalName(const QString &interval, const QString &language);
    // The symbol of a buffer level's button.
    Q_INVOKABLE static QString bufferLevelSymbol(const QString &level);

    static QStringList fontSizes();
    static QStringList bufferLevels();
    // The menus' entries in their order.
    static QStringList textColors();
    static QStringList backgroundColors();
    static QStringList outlineColors();
    static QStringList refreshIntervals();
};

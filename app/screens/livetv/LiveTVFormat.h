#pragma once

#include <QLocale>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The small rules by which the live TV screen writes what it shows: the
// category icons, channel initials and numbers, counts, the size of the
// inline player, the progress of the programme on air, durations and clock
// times. Pure functions; the QML singleton offers the ones views call.
class LiveTVFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The symbol of a category by the first keyword its lower-cased name
    // contains ("spor", "haber", "film", "sinema", "çocuk", "müzik",
    // "belgesel", "ulusal"); "folder.fill" otherwise.
    static QString categoryIconName(const QString &categoryName);
    // Up to three initials of the words of a name without its "HD" marks;
    // the first three characters of the name when no word is left.
    static QString initials(const QString &name);
    // At least three digits, zero-padded; negative numbers as "000".
    static QString channelNumber(qint64 number);
    // A count with the locale's digit grouping.
    static QString groupedCount(qint64 count, const QLocale &locale);

    // The inline player's frame for a detail column of `columnWidth`.
    static QSizeF playerSize(double columnWidth);

    // How far `now` is into a programme, 0 to 1 (a span of a second or
    // less counts as one second).
    static double progressFraction(double start, double end, double now);
    // The fraction as a whole percentage, truncated.
    static int progressPercent(double fraction);
    // The length of a programme in whole minutes, truncated; 0 when it ends
    // before it starts.
    static qint64 durationMinutes(double start, double end);
    // A timestamp (seconds since 1970) as the locale's short time, in the
    // local time zone.
    static QString clockTime(double timestamp, const QLocale &locale);
    static QString clockTime(double timestamp) { return clockTime(timestamp, QLocale()); }

    // For views: a count grouped as `language` ("tr" or "en") writes it;
    // views pass LocalizationManager.language, so the text follows a switch.
    // The player's frame for a column width.
    Q_INVOKABLE QString count(qint64 value, const QString &language) const;
    Q_INVOKABLE QSizeF playerFrame(double columnWidth) const { return playerSize(columnWidth); }
    // A text shown in capitals, by the one caption rule (CaptionCase): a
    // category "US | Entertainment" stays "US | ENTERTAINMENT" in Turkish.
    Q_INVOKABLE QString upper(const QString &text) const;
};

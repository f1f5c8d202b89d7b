#pragma once

#include "shared/model/Series.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The series catalogue as list mode holds it: one entry per stream id (the
// first, in catalogue order), grouped by title key and counted per category
// id. Pure; built off the main thread.
struct SeriesGroups
{
    QList<Series> series;
    QHash<QString, QList<Series>> byNormalizedTitle;
    QHash<QString, qint64> countByCategory;

    // Deduplicates, groups and counts.
    static SeriesGroups build(const QList<Series> &series);

    // Keeps the first series of each stream id; the order stays.
    static QList<Series> deduplicate(const QList<Series> &series);
    // Title key -> series in catalogue order; empty keys left out.
    static QHash<QString, QList<Series>> groupByNormalizedTitle(const QList<Series> &series);
    // Category id -> series: a series counts once under its `categoryId`
    // and under the decimal text of each number of `categoryIds`.
    static QHash<QString, qint64> countByCategoryId(const QList<Series> &series);

    // Whether a series belongs to a category id: its `categoryId` equals the
    // text, or the text is a whole number (optional sign, digits, fits 64
    // bits) that `categoryIds` holds.
    static bool belongsTo(const Series &series, const QString &categoryId);
    // The number a category id text stands for, if any.
    static std::optional<qint64> categoryNumber(const QString &categoryId);
};

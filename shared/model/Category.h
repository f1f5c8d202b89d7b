#pragma once

#include "shared/model/RawValue.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// One category of live channels, films or series. Compares and hashes by
// `id` alone. `id` is fixed once the record exists.
struct Category
{
    enum class CategoryType {
        channel, // "channel"
        movie, // "movie"
        series, // "series"
    };

    QString id;
    QString categoryId;
    QString categoryName;
    std::optional<qint64> parentId;
    CategoryType categoryType = CategoryType::channel;

    static Category fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const Category &a, const Category &b) { return a.id == b.id; }
};

QString toRaw(Category::CategoryType type);
template<> std::optional<Category::CategoryType> fromRaw<Category::CategoryType>(QStringView raw);

inline size_t qHash(const Category &category, size_t seed = 0) noexcept
{
    return qHash(category.id, seed);
}

template<> struct std::hash<Category>
{
    size_t operator()(const Category &category) const noexcept { return qHash(category.id); }
};

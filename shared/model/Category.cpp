/*
 * Converts Category records to and from JSON objects, and maps CategoryType to its raw text and
 * back. fromJson requires every key except parentId, reads the type through requiredEnum, and
 * passes the finished record to TextBounds::bound before returning it. toJson writes the same keys
 * with JsonWriter, writing parentId with putOptional. The type's JSON form is the text that toRaw
 * and fromRaw agree on.
 */
#include "shared/model/Category.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/model/TextBounds.h"

using namespace Qt::StringLiterals;

QString toRaw(Category::CategoryType type)
{
    switch (type) {
    case Category::CategoryType::channel:
        return u"channel"_s;
    case Category::CategoryType::movie:
        return u"movie"_s;
    case Category::CategoryType::series:
        return u"series"_s;
    }
    // Reached only with a value outside the three enumerators, such as one cast from an integer,
    // and gives an empty string.
    return {};
}

template<> std::optional<Category::CategoryType> fromRaw<Category::CategoryType>(QStringView raw)
{
    if (raw == u"channel")
        return Category::CategoryType::channel;
    if (raw == u"movie")
        return Category::CategoryType::movie;
    if (raw == u"series")
        return Category::CategoryType::series;
    // Matching is exact and case-sensitive, so "Movie" or " movie" gives nullopt.
    return std::nullopt;
}

Category Category::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    Category category;
    category.id = r.requiredString("id"_L1);
    category.categoryId = r.requiredString("categoryId"_L1);
    category.categoryName = r.requiredString("categoryName"_L1);
    category.parentId = r.optionalInt("parentId"_L1);
    category.categoryType = r.requiredEnum<CategoryType>("categoryType"_L1);
    TextBounds::bound(category);
    return category;
}

QJsonObject Category::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id)
        .put("categoryId"_L1, categoryId)
        .put("categoryName"_L1, categoryName)
        .putOptional("parentId"_L1, parentId)
        .put("categoryType"_L1, categoryType);
    return w.take();
}

#pragma once

#include "shared/model/Category.h"
#include "shared/services/AppLanguage.h"

#include <QAbstractListModel>
#include <QHash>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The rows of the film library's genre rail: "All" first, then one row per
// film category in the order given. Roles:
//   categoryId  empty for "All"
//   title       "Tümü" / "All", else the category's name as stored
//   icon        "rectangle.stack.fill" for "All", else the genre's symbol
//   countText   the row's count with the locale's grouping
//   selected    the row of the chosen genre (or "All" when none)
class MovieCategoryRailModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the film library")

public:
    enum Role { CategoryIdRole = Qt::UserRole + 1, TitleRole, IconRole, CountTextRole, SelectedRole };

    struct State
    {
        QList<Category> categories;
        QHash<QString, qint64> counts;
        qint64 total = 0;
        std::optional<QString> selected;
        AppLanguage language = AppLanguage::turkish;
    };

    explicit MovieCategoryRailModel(QObject *parent = nullptr);

    // Takes a new state: a changed list of genres rebuilds the rows, any
    // other change updates them in place.
    void setState(State state);
    const State &state() const { return m_state; }

    // The count a row shows: the total for "All" (none), else the genre's
    // entry of the counts, 0 when it has none.
    qint64 countFor(const std::optional<QString> &categoryId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    State m_state;
};

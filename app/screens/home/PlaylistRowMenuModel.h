#pragma once

#include "shared/services/AppLanguage.h"

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The entries of a dashboard row's "…" menu, in order: edit, then delete,
// which is destructive. Titles follow `language` ("tr" or "en").
//
// Roles: `action` ("edit", "delete"), `title`, `destructive`.
class PlaylistRowMenuModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)

public:
    enum Role {
        ActionRole = Qt::UserRole + 1,
        TitleRole,
        DestructiveRole,
    };

    explicit PlaylistRowMenuModel(QObject *parent = nullptr);

    QString language() const { return toRaw(m_language); }
    void setLanguage(const QString &code);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void languageChanged();

private:
    AppLanguage m_language = AppLanguage::turkish;
};

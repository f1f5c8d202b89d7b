#pragma once

#include <QQmlPropertyMap>
#include <QtQml/qqmlregistration.h>

class LocalizationManager;
class QJSEngine;
class QQmlEngine;

// The interface texts for the views, by the raw value of their key:
// `Texts.refreshingTitle`, `Texts["movies_count"]`. Every value follows the
// localisation manager's language, so bindings change with it at once.
class Texts : public QQmlPropertyMap
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Texts(LocalizationManager &localization, QObject *parent = nullptr);

    // The engine's instance, bound to the shared localisation manager.
    static Texts *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    // A count with its word by the raw value of the word's plural key, in
    // the current language: `Texts.counted(1, "listCountSuffix")` is
    // "1 LIST" in English. An unknown key gives the grouped count alone.
    // `word` is the key's current text, `Texts.listCountSuffix`: reading it
    // in the binding makes the binding follow a change of language.
    Q_INVOKABLE QString counted(qint64 count, const QString &pluralKey, const QString &word = QString()) const;

private:
    void refresh();

    LocalizationManager &m_localization;
};

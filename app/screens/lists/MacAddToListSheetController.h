#pragma once

#include "MacListContentRef.h"
#include "MacListEditorModel.h"
#include "MacListsModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>

class MacListStore;

// The add-to-list sheet for one film, series or channel: every list with a
// mark for the item, a click toggles it, and a new list can be made with the
// item already in it. Changes are stored at once.
class MacAddToListSheetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MacListsModel *lists READ lists CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY contentChanged)
    Q_PROPERTY(MacListEditorModel *editor READ editor NOTIFY editorChanged)
    // The language of the rows' texts.
    Q_PROPERTY(bool turkish READ turkish WRITE setTurkish NOTIFY turkishChanged)

public:
    explicit MacAddToListSheetController(MacListStore &store, QObject *parent = nullptr);
    // Over the shared store.
    explicit MacAddToListSheetController(QObject *parent = nullptr);

    MacListsModel *lists() { return &m_lists; }
    QString title() const { return m_content.title; }
    QString icon() const { return m_content.icon; }
    MacListEditorModel *editor() const { return m_editor; }
    bool turkish() const { return m_lists.turkish(); }
    void setTurkish(bool turkish);

    void setContent(const MacListContentRef &content);
    // The presenters' ways to name the item.
    Q_INVOKABLE void setMovie(qint64 streamId, const QString &title);
    Q_INVOKABLE void setSeries(qint64 streamId, const QString &title);
    Q_INVOKABLE void setChannel(const QString &channelId, const QString &title);

    Q_INVOKABLE void toggle(const QString &listId);
    Q_INVOKABLE void startNewList();
    Q_INVOKABLE void closeEditor();

signals:
    void contentChanged();
    void editorChanged();
    void turkishChanged();

private:
    void createList();

    MacListStore &m_store;
    MacListsModel m_lists;
    MacListContentRef m_content;
    QPointer<MacListEditorModel> m_editor;
};

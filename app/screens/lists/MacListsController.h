#pragma once

#include "MacListEditorModel.h"
#include "MacListResolution.h"
#include "MacListSectionModel.h"
#include "MacListsModel.h"

#include "app/shell/NavigationManager.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class MacListStore;

// The lists screen: which list is shown, the editor and delete panels, and the
// lookup of the shown list's items in the active playlist. Lookups run off the
// main thread; only the newest one's result is shown.
class MacListsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MacListsModel *lists READ lists CONSTANT)
    Q_PROPERTY(MacListSectionModel *movies READ movies CONSTANT)
    Q_PROPERTY(MacListSectionModel *series READ series CONSTANT)
    Q_PROPERTY(MacListSectionModel *channels READ channels CONSTANT)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedListId READ selectedListIdText NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedNote READ selectedNote NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedIcon READ selectedIcon NOTIFY selectionChanged)
    Q_PROPERTY(QColor selectedAccent READ selectedAccent NOTIFY selectionChanged)
    Q_PROPERTY(int selectedMovieCount READ selectedMovieCount NOTIFY selectionChanged)
    Q_PROPERTY(int selectedSeriesCount READ selectedSeriesCount NOTIFY selectionChanged)
    Q_PROPERTY(int selectedChannelCount READ selectedChannelCount NOTIFY selectionChanged)
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(int selectedItemCount READ selectedItemCount NOTIFY selectionChanged)
    Q_PROPERTY(MacListEditorModel *editor READ editor NOTIFY editorChanged)
    Q_PROPERTY(bool isDeleting READ isDeleting NOTIFY deletingChanged)
    Q_PROPERTY(QString deletingName READ deletingName NOTIFY deletingChanged)
    Q_PROPERTY(int deletingItemCount READ deletingItemCount NOTIFY deletingChanged)
    // The rail's count of lists and the delete panel's sentence, with their
    // counts in plain digits.
    Q_PROPERTY(QString listCountText READ listCountText NOTIFY countTextsChanged)
    Q_PROPERTY(QString deletingCountText READ deletingCountText NOTIFY countTextsChanged)
    Q_PROPERTY(bool turkish READ turkish WRITE setTurkish NOTIFY turkishChanged)
    // Some stored list data could not be read (it is kept aside): shown until
    // dismissed, once.
    Q_PROPERTY(bool showsUnreadableNotice READ showsUnreadableNotice NOTIFY unreadableNoticeChanged)

public:
    // Looks a request up and calls back on the main thread.
    using Resolver
        = std::function<void(const MacListResolution::Request &, std::function<void(MacListResolution)>)>;

    MacListsController(MacListStore &store, Resolver resolver, QObject *parent = nullptr);
    // Over the shared store, looking ids up in the active playlist's indexes.
    explicit MacListsController(QObject *parent = nullptr);
    ~MacListsController() override;

    MacListsModel *lists() { return &m_lists; }
    MacListSectionModel *movies() { return &m_movies; }
    MacListSectionModel *series() { return &m_series; }
    MacListSectionModel *channels() { return &m_channels; }

    // The list shown: the chosen one while it exists, else the first.
    const MacUserList *selectedList() const;
    bool hasSelection() const { return selectedList() != nullptr; }
    QString selectedListIdText() const;
    QString selectedName() const;
    QString selectedNote() const;
    QString selectedIcon() const;
    QColor selectedAccent() const;
    int selectedMovieCount() const;
    int selectedSeriesCount() const;
    int selectedChannelCount() const;
    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    int selectedItemCount() const;
    std::optional<QUuid> chosenListId() const { return m_selectedListId; }

    MacListEditorModel *editor() const { return m_editor; }
    bool isDeleting() const { return m_deleting.has_value(); }
    QString deletingName() const { return m_deleting ? m_deleting->shownName() : QString(); }
    int deletingItemCount() const { return m_deleting ? int(m_deleting->itemCount()) : 0; }
    QString listCountText() const;
    QString deletingCountText() const;
    bool turkish() const { return m_turkish; }
    void setTurkish(bool turkish);

    bool showsUnreadableNotice() const;

    Q_INVOKABLE void appear();
    Q_INVOKABLE void dismissUnreadableNotice();
    Q_INVOKABLE void selectList(const QString &listId);
    Q_INVOKABLE void startNewList();
    Q_INVOKABLE void editSelectedList();
    Q_INVOKABLE void closeEditor();
    Q_INVOKABLE void askDeleteSelectedList();
    Q_INVOKABLE void cancelDelete();
    Q_INVOKABLE void confirmDelete();
    // Removes the item of the row from the shown list (found or missing).
    Q_INVOKABLE void removeMovie(int row);
    Q_INVOKABLE void removeSeries(int row);
    Q_INVOKABLE void removeChannel(int row);
    // Opens a found item: a film or series page, or the channel in live TV.
    Q_INVOKABLE void openMovie(int row);
    Q_INVOKABLE void openSeries(int row);
    Q_INVOKABLE void openChannel(int row);

signals:
    void selectionChanged();
    void editorChanged();
    void deletingChanged();
    void turkishChanged();
    void countTextsChanged();
    void navigationChanged();
    void unreadableNoticeChanged();

private:
    void handleListsChange();
    void resolveSelectedContent();
    void applyResolved(quint64 generation, const MacListResolution &resolution);
    void setSelectedListId(std::optional<QUuid> id);
    void openEditor(MacUserList draft, bool isNew);
    void saveEditor();
    void removeFromSelected(const MacListContentRef &item);

    MacListStore &m_store;
    QPointer<NavigationManager> m_navigation;
    Resolver m_resolver;
    MacListsModel m_lists;
    MacListSectionModel m_movies { MacListSectionModel::Kind::movies };
    MacListSectionModel m_series { MacListSectionModel::Kind::series };
    MacListSectionModel m_channels { MacListSectionModel::Kind::channels };
    std::optional<QUuid> m_selectedListId;
    QPointer<MacListEditorModel> m_editor;
    std::optional<MacUserList> m_deleting;
    MacListResolution m_resolved;
    quint64 m_generation = 0;
    bool m_turkish = true;
    // Shared with pending lookups: false once the controller is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

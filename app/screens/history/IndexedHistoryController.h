#pragma once

#include "HistoryIndexLookup.h"
#include "KindHistoryController.h"

#include "shared/persistence/StorageService.h"

#include <QHash>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

// The history screen of a kind whose entries open a record of the kind's
// index (films, series): the index lookup of the listed entries and, failing
// that, the records its library view model has loaded. `Kind` names the
// record, the view model and how to read, load and present them.
template<typename Kind>
class IndexedHistoryController : public KindHistoryController
{
public:
    using Record = typename Kind::Record;
    using ViewModel = typename Kind::ViewModel;

    ~IndexedHistoryController() override = default;

    ViewModel *viewModel() const { return m_viewModel.get(); }
    // The records found by the newest applied lookup.
    const QHash<qint64, Record> &indexed() const { return m_indexed; }

    // The record behind an entry: the lookup's first, then the view model's.
    std::optional<Record> resolve(const WatchHistoryItem &entry) const
    {
        const std::optional<qint64> id = HistoryIndexLookup::streamId(entry.itemId);
        if (!id)
            return std::nullopt;
        if (const auto it = m_indexed.constFind(*id); it != m_indexed.constEnd())
            return *it;
        // The whole list in list mode, the pages read so far in paged mode.
        return HistoryIndexLookup::firstWithStreamId<Record>(
            *id, { &Kind::loaded(*m_viewModel), &m_viewModel->visibleItems() });
    }

protected:
    IndexedHistoryController(Dependencies dependencies, QObject *parent)
        : KindHistoryController(Kind::itemType, std::move(dependencies), parent)
        , m_viewModel(std::make_unique<ViewModel>(context(), true, std::nullopt))
    {
        followLibrary(m_viewModel.get());
    }

    void loadLibrary() override { Kind::load(*m_viewModel); }

    bool startLookup(quint64 generation) override
    {
        QList<qint64> ids;
        for (const WatchHistoryItem &entry : listed()) {
            if (const std::optional<qint64> id = HistoryIndexLookup::streamId(entry.itemId))
                ids.append(*id);
        }
        const std::optional<QString> file = ids.isEmpty() ? std::nullopt : Kind::indexFile(storage());
        if (!file) {
            m_indexed.clear();
            return false;
        }
        QCoro::Task<> lookup = lookUp(generation, *file, std::move(ids));
        Q_UNUSED(lookup);
        return true;
    }

    bool openEntry(const WatchHistoryItem &entry, NavigationManager &navigation) override
    {
        const std::optional<Record> record = resolve(entry);
        if (record)
            Kind::present(navigation, *record);
        return record.has_value();
    }

    NavigationItem libraryItem() const override { return Kind::libraryItem; }

private:
    QCoro::Task<> lookUp(quint64 generation, QString file, QList<qint64> ids)
    {
        QPointer<QObject> self(this);
        QCoro::Task<QHash<qint64, Record>> read = runner().run(BackgroundRunner::Priority::userInitiated,
            [file, ids] { return Kind::lookUp(file, ids); });
        QHash<qint64, Record> found = co_await read;
        // Only the newest lookup is applied, and none once the screen is gone.
        if (!self || !isCurrentLookup(generation))
            co_return;
        m_indexed = std::move(found);
        lookupApplied();
    }

    std::unique_ptr<ViewModel> m_viewModel;
    QHash<qint64, Record> m_indexed;
};

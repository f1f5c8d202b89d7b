#pragma once

#include "shared/providers/M3UEntryBuilder.h"
#include "shared/providers/M3UPlaylistData.h"

#include <memory>
#include <optional>
#include <vector>

class QThreadPool;

// The finishing steps of a parse: joins the compact channel and film
// records of the runs in playlist order (`memory` holds them and the
// series lines' texts, and is kept with them), orders the series lines
// into compact series numbered from `nextNumber` (on the pool's threads
// and the calling one when a pool is given), and makes the three category
// lists (one category per group, sorted by group text in code point order
// after canonical composition, each with a new id).
//
// The runs are taken one by one, in playlist order, as they are read (so
// that joining them need not wait for the last one); finish() then makes
// the series and the lists. Not thread-safe: one thread at a time.
class M3UPlaylistAssembler
{
public:
    M3UPlaylistAssembler();
    ~M3UPlaylistAssembler();
    M3UPlaylistAssembler(const M3UPlaylistAssembler &) = delete;
    M3UPlaylistAssembler &operator=(const M3UPlaylistAssembler &) = delete;

    // The next run of the playlist.
    void add(M3UBatchResult batch);
    // Everything added, once.
    M3UPlaylistData finish(qint64 nextNumber, std::optional<QString> epgURL,
        std::shared_ptr<const void> memory, QThreadPool *pool = nullptr);

    // All runs at once.
    static M3UPlaylistData assemble(std::vector<M3UBatchResult> batches, qint64 nextNumber,
        std::optional<QString> epgURL, std::shared_ptr<const void> memory, QThreadPool *pool = nullptr);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

#pragma once

#include "shared/providers/M3UEntryBuilder.h"
#include "shared/providers/M3UPlaylistData.h"

#include <optional>
#include <vector>

class QThreadPool;

// The finishing steps of a parse: makes the channel and film records of the
// runs in playlist order, in place in the final lists (on the pool's
// threads and the calling one when a pool is given), gathers the series lines into series numbered from
// `nextNumber`, and makes the three category lists (one category per group,
// sorted by group text in code point order after canonical composition,
// each with a new id).
class M3UPlaylistAssembler
{
public:
    static M3UPlaylistData assemble(std::vector<M3UBatchResult> batches, qint64 nextNumber,
        std::optional<QString> epgURL, QThreadPool *pool = nullptr);
};

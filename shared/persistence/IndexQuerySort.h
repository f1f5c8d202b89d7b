#pragma once

// Sort orders of the index stores' page reads.

// Channels: the provider's order, or by folded name either way (ties in the
// provider's order).
enum class ChannelQuerySort {
    position,
    nameAscending,
    nameDescending,
};

// Films: the provider's order, newest "added" first, by rating either way,
// or by name; ties always in the provider's order.
enum class MovieQuerySort {
    recommended,
    newest,
    ratingDesc,
    ratingAsc,
    nameAZ,
};

// Series: as for films; "newest" reads "added", else "lastModified".
enum class SeriesQuerySort {
    recommended,
    newest,
    ratingDesc,
    ratingAsc,
    nameAZ,
};

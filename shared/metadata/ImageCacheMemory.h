#pragma once

#include "CostBoundedCache.h"

#include <QString>

// The address layer of the image cache: which addresses have a verified copy
// on disk, by cache key, with the file's path and a cost (the file's size in
// bytes). Bounded by a number of entries and a total cost; the least recently
// used entries go first when a bound is passed. Safe for use from any thread.
//
// The decoded pixels are kept by the view layer (app/kit DecodedImages), by
// file and displayed size, so this layer stays free of any image type.
class ImageCacheMemory : public CostBoundedCache<QString>
{
public:
    using CostBoundedCache<QString>::CostBoundedCache;
};

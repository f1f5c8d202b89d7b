#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringView>

#include <array>
#include <atomic>
#include <utility>
#include <vector>

class QThreadPool;

// One copy of each text that the programmes of a guide repeat (titles,
// descriptions, times), shared by the parsers that read the pieces of one
// document on several threads: a title met in a thousand programmes is held
// once. Each different text has a number of its own (0, 1, 2, ... in the
// order the texts were first met), by which the programmes refer to it.
// Texts are never removed; the pool ends with the document's parse (the
// programmes keep their shared copies).
//
// Thread-safe, but for takeTexts().
class XMLTVTextPool
{
public:
    XMLTVTextPool();
    XMLTVTextPool(const XMLTVTextPool &) = delete;
    XMLTVTextPool &operator=(const XMLTVTextPool &) = delete;

    // The pooled copy of `text` (made on its first call): equal texts give
    // copies that share one buffer.
    QString intern(QStringView text);
    // The number of `text` (pooled on its first call).
    quint32 indexOf(QStringView text);

    // The number of different texts held.
    qsizetype size() const;

    // Names this pool's numbering: no two pools, nor one pool before and
    // after its texts are taken, share a serial. Readers that remember
    // numbers of a pool between pieces check it first.
    quint64 serial() const { return m_serial.load(std::memory_order_acquire); }

    // Every text by its number; the pool is empty after. Call it when no
    // other thread uses the pool.
    QList<QString> takeTexts();

    // Every text one after another in one buffer, text i from starts[i] to
    // starts[i + 1] (the texts' total size must fit 32 bits); the pool is
    // empty after. The copying and freeing run on `threads` too (none: all
    // on the calling thread). Call it when no other thread uses the pool.
    struct Flat
    {
        QString data;
        QList<quint32> starts;
    };
    Flat takeFlat(QThreadPool *threads);

    // Every text where the pool holds it: text i is texts[i], a view into
    // one of `blocks` (which own the characters), without a copy; the pool
    // is empty after. Call it when no other thread uses the pool.
    struct Blocks
    {
        QList<QString> blocks;
        QList<QStringView> texts;
    };
    Blocks takeBlocks();

private:
    static constexpr size_t shardCount = 256;
    // A shard's texts lie one after another in blocks of its own, which
    // grow from small (a short guide keeps little) to a size that the heap
    // serves without a mapping of its own: no allocation per text, and the
    // texts stay where they were written for as long as the blocks live.
    static constexpr qsizetype firstBlockChars = 1024;
    static constexpr qsizetype largestBlockChars = 32 * 1024;
    struct Text
    {
        const char16_t *data = nullptr; // in blocks[block]
        quint32 size = 0;
        quint32 index = 0;
        quint32 block = 0;
    };
    // A shard's texts and an open-addressing table over them that keeps
    // each text's hash beside its place: a look-up reads a text only when
    // the whole hash matches (a large table of texts is mostly cache
    // misses otherwise). A cache line each: threads that lock neighbouring
    // shards do not contend for one line.
    struct alignas(64) Shard
    {
        struct Slot
        {
            size_t hash = 0;
            const QChar *data = nullptr; // the text's characters (they never move)
            quint32 size = 0;
            quint32 position = 0; // into `texts`, plus one; 0: free
        };
        mutable QMutex mutex;
        std::vector<Text> texts;
        std::vector<Slot> table; // a power of two, at most half used
        std::vector<QString> blocks;
        char16_t *cursor = nullptr; // the free end of the last block
        qsizetype room = 0; // characters free there
        qsizetype nextBlockChars = firstBlockChars;
    };
    // Copies `text` into the shard's blocks.
    static Text store(Shard &shard, QStringView text);
    // The text as a string that shares its block.
    static QString shared(const Shard &shard, const Text &text);
    static void clear(Shard &shard);
    // Calls `read` with the text's entry, under its shard's lock.
    template<typename Read> auto find(QStringView text, Read &&read);
    static void grow(Shard &shard);

    // A new serial, once the texts (and their numbers) are gone.
    void renumber();

    std::array<Shard, shardCount> m_shards;
    std::atomic<quint32> m_next { 0 };
    std::atomic<quint64> m_serial { 0 };
};

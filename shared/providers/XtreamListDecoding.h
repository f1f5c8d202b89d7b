#pragma once

#include "shared/platform/EagerMemory.h"
#include "shared/providers/XtreamFieldRules.h"
#include "shared/providers/XtreamJson.h"

#include <QArrayDataPointer>
#include <QByteArray>
#include <QList>

#include <new>

#include <atomic>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Lenient decoding of a provider list answer into response records R (R has
// `static std::optional<R> decode(XtreamJsonValue)`), each turned into an Out
// in place by `fill(R &&record, Out &target, XtreamTextPool &pool)`.
//
// The answer must be a JSON list: anything else (an error object, an HTML
// login page, truncated JSON) gives nothing, which the client reports as a
// decoding error, so a broken answer never replaces a cached catalogue with
// an empty one. Elements that do not decode (a record that fails, a number
// or text in place of an object) are skipped; the others keep their order.
// A non-empty list of which no element decodes gives nothing too; only "[]"
// is an empty catalogue.
//
// `bodySanitized` says the caller asked for the provider clean-up: the
// records then see the cleaned-up values. Without it, a list whose elements
// all decode as received is returned as received, and only otherwise are the
// elements read again from the cleaned-up answer.
//
// The list is read one element at a time (the clean-up too), so a catalogue
// of tens of megabytes never exists as a whole tree; a large cleaned-up list
// is read by several threads, each on its own stretch of the list. If the clean-up meets a
// number it cannot write (infinite or not a number), the clean-up of the
// whole answer is dropped and the elements are read as received.
namespace XtreamListDetail {

// A list with elements of which none decodes (numbers, texts, objects that
// name nothing) is no catalogue: an empty list in its place would replace
// the cached one.
inline bool nothingDecoded(qsizetype read, qsizetype decoded)
{
    return read > 0 && decoded == 0;
}

// Elements read before the list is sized.
constexpr qsizetype kSample = 32;

template<typename Out>
void reserveFor(
    QList<Out> &out, qsizetype totalBytes, qsizetype position, qsizetype sampled, qsizetype sampledBytes)
{
    const double perElement = double(qMax<qsizetype>(sampledBytes, 1)) / double(qMax<qsizetype>(sampled, 1));
    const double expected = double(out.size()) + double(totalBytes - position) / perElement * 1.1 + 16;
    const double ceiling = 4.0 * double(totalBytes) / double(sizeof(Out)) + 16;
    const qsizetype capacity = qsizetype(qMin(expected, ceiling));
    if (capacity <= out.capacity())
        return;
    out.reserve(capacity);
    EagerMemory::backNow(out.data() + out.size(), std::size_t(capacity - out.size()) * sizeof(Out));
}

// Lists at least this large are read by several threads.
constexpr qsizetype kParallelBytes = qsizetype(2) << 20;
// How many stretches a list of `bytes` is read in (1: not in parallel).
int parallelStretches(qsizetype bytes);
// Runs work(0) … work(n - 1) at once, work(0) on the calling thread, and
// waits for all.
void runParallel(int n, const std::function<void(int)> &work);

template<typename R> std::optional<R> decodeRecord(XtreamJsonValue value, XtreamTextPool &pool)
{
    if constexpr (std::is_invocable_v<decltype(&R::decode), XtreamJsonValue, XtreamTextPool *>)
        return R::decode(value, &pool);
    else
        return R::decode(value);
}

// The cleaned-up reading of a large list by several threads. The list is
// cut at candidate element starts; a cut is trusted only when the stretch
// before it ends exactly there, which proves it an element boundary.
// Nothing when that fails, when the list is malformed or when the clean-up
// meets a number it cannot write: the caller then reads the list in one
// pass, which decides those cases.
template<typename R, typename Out, typename Fill>
std::optional<QList<Out>> decodeInParallel(const QByteArray &bytes, Fill &fill)
{
    const int wanted = parallelStretches(bytes.size());
    if (wanted < 2)
        return std::nullopt;
    const QByteArrayView head = XtreamJsonListReader::firstElementHead(bytes);
    std::vector<qsizetype> starts { 0 };
    for (int k = 1; k < wanted; ++k) {
        const qsizetype from = qMax(bytes.size() / wanted * k, starts.back() + 1);
        const qsizetype start = XtreamJsonListReader::findElementStart(bytes, from, head);
        if (start < 0)
            break;
        if (start > starts.back())
            starts.push_back(start);
    }
    const int n = int(starts.size());
    if (n < 2)
        return std::nullopt;
    auto stopOf = [&](int i) { return i + 1 < n ? starts[std::size_t(i) + 1] : qsizetype(-1); };

    // 1. Count the elements of each stretch and check the cuts (a quick
    // skim; the decoding below reads every element fully).
    std::vector<qsizetype> counts(std::size_t(n), 0);
    std::vector<char> landed(std::size_t(n), 0);
    runParallel(n, [&](int i) {
        bool ok = false;
        counts[std::size_t(i)]
            = XtreamJsonListReader::countElements(bytes, starts[std::size_t(i)], stopOf(i), ok);
        landed[std::size_t(i)] = ok;
    });
    std::vector<qsizetype> offsets(std::size_t(n), 0);
    qsizetype total = 0;
    for (int i = 0; i < n; ++i) {
        if (!landed[std::size_t(i)])
            return std::nullopt;
        offsets[std::size_t(i)] = total;
        total += counts[std::size_t(i)];
    }

    // 2. Storage for the whole list, backed by memory now. Each thread
    // constructs its own elements in place (so every element is touched once,
    // by the thread that fills it); the list takes the storage over once all
    // are constructed. (QList's own storage type, as QList(DataPointer) takes.)
    QArrayDataPointer<Out> storage(QTypedArrayData<Out>::allocate(total), 0);
    if (total > 0 && !storage.data())
        return std::nullopt;
    EagerMemory::backNow(storage.data(), std::size_t(total) * sizeof(Out));
    Out *items = storage.data();

    // 3. Each stretch decodes into its own part of the list. Every slot gets
    // an element, also when the stretch stops early.
    std::vector<char> keep(std::size_t(total), 1);
    std::atomic<bool> unwritable = false;
    std::atomic<bool> broken = false;
    runParallel(n, [&](int i) {
        XtreamJsonListReader reader(bytes, starts[std::size_t(i)], stopOf(i));
        XtreamJsonDocument element;
        XtreamTextPool pool;
        const qsizetype end = offsets[std::size_t(i)] + counts[std::size_t(i)];
        qsizetype index = offsets[std::size_t(i)];
        while (index < end && !unwritable.load(std::memory_order_relaxed) && reader.next(element)) {
            Out *item = new (items + index) Out();
            if (!element.sanitize()) {
                unwritable = true;
                ++index;
                break;
            }
            if (auto record = decodeRecord<R>(element.root(), pool))
                fill(std::move(*record), *item, pool);
            else
                keep[std::size_t(index)] = 0;
            ++index;
        }
        const bool complete = index == end;
        for (; index < end; ++index)
            new (items + index) Out();
        // The skim checks brackets only; the full reading must agree.
        if (!unwritable && (!complete || reader.next(element) || !reader.landed()))
            broken = true;
    });
    storage.size = total;
    QList<Out> out(std::move(storage));
    if (unwritable || broken)
        return std::nullopt;

    // 4. Close the gaps of the elements that did not decode.
    qsizetype kept = 0;
    items = out.data();
    for (qsizetype r = 0; r < total; ++r) {
        if (!keep[std::size_t(r)])
            continue;
        if (kept != r)
            items[kept] = std::move(items[r]);
        ++kept;
    }
    out.resize(kept);
    if (nothingDecoded(total, kept))
        return std::nullopt; // the one-pass reading decides
    return out;
}

} // namespace XtreamListDetail

template<typename R, typename Out, typename Fill>
std::optional<QList<Out>> decodeListLeniently(const QByteArray &bytes, bool bodySanitized, Fill &&fill)
{
    using XtreamListDetail::kSample;
    using XtreamListDetail::reserveFor;
    // One pass; `skipFailures` false stops at the first element that does
    // not decode.
    enum class Pass { Complete, ElementFailed, NotFinite, NotAList };
    qsizetype elementsRead = 0;
    auto run = [&](bool sanitize, bool skipFailures, QList<Out> &out) -> Pass {
        out.clear();
        elementsRead = 0;
        XtreamJsonListReader reader(bytes);
        if (!reader.isList())
            return Pass::NotAList;
        XtreamJsonDocument element;
        XtreamTextPool pool;
        qsizetype sampled = 0, sampledBytes = 0;
        while (reader.next(element)) {
            ++elementsRead;
            if (sampled < kSample) {
                // Catalogue elements are alike: once a few are read, size the
                // list for the rest, so it is not moved again and again as
                // it grows (never beyond a few times the answer's size).
                sampledBytes += reader.lastElementSize();
                if (++sampled == kSample || reader.position() == bytes.size())
                    reserveFor(out, bytes.size(), reader.position(), sampled, sampledBytes);
            }
            if (sanitize && !element.sanitize())
                return Pass::NotFinite;
            std::optional<R> record = XtreamListDetail::decodeRecord<R>(element.root(), pool);
            if (!record) {
                if (!skipFailures)
                    return Pass::ElementFailed;
                continue;
            }
            fill(std::move(*record), out.emplaceBack(), pool);
        }
        return reader.failed() ? Pass::NotAList : Pass::Complete;
    };

    if (bodySanitized && bytes.size() >= XtreamListDetail::kParallelBytes) {
        if (auto list = XtreamListDetail::decodeInParallel<R, Out>(bytes, fill))
            return list;
    }
    QList<Out> out;
    if (!bodySanitized) {
        const Pass raw = run(false, false, out);
        if (raw == Pass::Complete)
            return out;
        if (raw == Pass::NotAList)
            return std::nullopt;
    }
    Pass pass = run(true, true, out);
    if (pass == Pass::NotFinite)
        pass = run(false, true, out);
    if (pass != Pass::Complete || XtreamListDetail::nothingDecoded(elementsRead, out.size()))
        return std::nullopt;
    return out;
}

// The records alone, without conversion.
template<typename R>
std::optional<QList<R>> decodeListLeniently(const QByteArray &bytes, bool bodySanitized = false)
{
    return decodeListLeniently<R, R>(
        bytes, bodySanitized, [](R &&r, R &target, XtreamTextPool &) { target = std::move(r); });
}

#pragma once

#include "shared/providers/XtreamJson.h"

#include <QByteArray>
#include <QList>

#include <optional>
#include <type_traits>
#include <utility>

// Lenient decoding of a provider list answer into response records R (R has
// `static std::optional<R> decode(XtreamJsonValue)`), each converted on the
// fly by `convert` (R&& -> Out).
//
// The answer must be a JSON list: anything else (an error object, an HTML
// login page, truncated JSON) gives nothing, which the client reports as a
// decoding error, so a broken answer never replaces a cached catalogue with
// an empty one. Elements that do not decode (a record that fails, a number
// or text in place of an object) are skipped; the others keep their order.
//
// `bodySanitized` says the caller asked for the provider clean-up: the
// records then see the cleaned-up values. Without it, a list whose elements
// all decode as received is returned as received, and only otherwise are the
// elements read again from the cleaned-up answer.
//
// The list is read one element at a time (the clean-up too), so a catalogue
// of tens of megabytes never exists as a whole tree. If the clean-up meets a
// number it cannot write (infinite or not a number), the clean-up of the
// whole answer is dropped and the elements are read as received.
template<typename R, typename Convert>
auto decodeListLeniently(const QByteArray &bytes, bool bodySanitized, Convert &&convert)
    -> std::optional<QList<std::invoke_result_t<Convert, R &&>>>
{
    using Out = std::invoke_result_t<Convert, R &&>;

    // One pass; `skipFailures` false stops at the first element that does
    // not decode. Returns nothing on a syntax error or a non-list answer.
    enum class Pass { Complete, ElementFailed, NotFinite, NotAList };
    auto run = [&](bool sanitize, bool skipFailures, QList<Out> &out) -> Pass {
        out.clear();
        XtreamJsonListReader reader(bytes);
        if (!reader.isList())
            return Pass::NotAList;
        XtreamJsonDocument element;
        while (reader.next(element)) {
            if (sanitize && !element.sanitize())
                return Pass::NotFinite;
            auto record = R::decode(element.root());
            if (!record) {
                if (!skipFailures)
                    return Pass::ElementFailed;
                continue;
            }
            out.append(convert(std::move(*record)));
        }
        return reader.failed() ? Pass::NotAList : Pass::Complete;
    };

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
    if (pass != Pass::Complete)
        return std::nullopt;
    return out;
}

// The records alone, without conversion.
template<typename R>
std::optional<QList<R>> decodeListLeniently(const QByteArray &bytes, bool bodySanitized = false)
{
    return decodeListLeniently<R>(bytes, bodySanitized, [](R &&r) { return std::move(r); });
}

#pragma once

// Helpers shared by the Xtream client tests.

#include "shared/providers/APIError.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/providers/XtreamJson.h"
#include "tests/support/FakeXtreamPanel.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <variant>

namespace xtreamtest {

// Records the waits between attempts and returns at once.
struct WaitLog
{
    QMutex mutex;
    QList<std::chrono::milliseconds> waits;

    QList<std::chrono::milliseconds> all()
    {
        QMutexLocker lock(&mutex);
        return waits;
    }
};

inline QCoro::Task<> recordWait(std::shared_ptr<WaitLog> log, std::chrono::milliseconds duration)
{
    {
        QMutexLocker lock(&log->mutex);
        log->waits.append(duration);
    }
    co_return;
}

inline XtreamAPIService::Options virtualClockOptions(const std::shared_ptr<WaitLog> &log,
    std::chrono::milliseconds requestTimeout = std::chrono::seconds(10),
    std::chrono::milliseconds resourceTimeout = std::chrono::seconds(10))
{
    XtreamAPIService::Options options;
    options.sleeper = [log](std::chrono::milliseconds d) { return recordWait(log, d); };
    options.requestTimeout = requestTimeout;
    options.resourceTimeout = resourceTimeout;
    return options;
}

// QCoro 0.8's waitFor never returns when the awaited task throws, so the
// tests wait for a wrapper that catches.
template<typename T> QCoro::Task<std::variant<T, std::exception_ptr>> captured(QCoro::Task<T> task)
{
    // No co_return inside the try block: GCC 12 then never resumes the
    // waiting loop when the task throws.
    std::variant<T, std::exception_ptr> outcome;
    try {
        outcome = co_await task;
    } catch (...) {
        outcome = std::current_exception();
    }
    co_return outcome;
}

// Runs the task to its end; its value, or rethrows what it threw.
template<typename T> T await(QCoro::Task<T> task)
{
    auto outcome = QCoro::waitFor(captured(std::move(task)));
    if (auto *error = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*error);
    return std::move(std::get<T>(outcome));
}

// Runs the task to its end and returns the APIError it threw, if any.
template<typename T> std::optional<APIError> errorOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const APIError &e) {
        return e;
    }
    return std::nullopt;
}

// The JSON value `json` as a member of a one-member document.
struct JsonHolder
{
    QByteArray bytes;
    XtreamJsonDocument doc;

    explicit JsonHolder(const QByteArray &json, bool sanitize = false)
        : bytes("{\"v\":" + json + "}")
    {
        if (!doc.parse(bytes))
            throw std::runtime_error("test fixture is not JSON: " + json.toStdString());
        if (sanitize)
            doc.sanitize();
    }
    XtreamJsonValue value() const { return doc.root().member("v"); }
};

// A whole JSON document.
struct JsonDoc
{
    QByteArray bytes;
    XtreamJsonDocument doc;

    explicit JsonDoc(const QByteArray &json, bool sanitize = false)
        : bytes(json)
    {
        if (!doc.parse(bytes))
            throw std::runtime_error("test fixture is not JSON: " + json.toStdString());
        if (sanitize)
            doc.sanitize();
    }
    XtreamJsonValue root() const { return doc.root(); }
};

} // namespace xtreamtest

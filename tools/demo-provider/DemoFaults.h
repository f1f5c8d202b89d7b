#pragma once

#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

// What part of the provider a misbehaviour hits.
enum class DemoScope {
    All,
    Account, // player_api.php without an action
    Api, // player_api.php actions
    Playlist, // get.php and the plain .m3u
    Guide, // xmltv.php and the plain guide files
    Streams, // live, film and episode streams, HLS segments
};

// One misbehaviour, written as MODE[@SCOPE][:COUNT]:
//   MODE   401, 403 or any 5xx status; "slow" or "slow=MS" (the normal
//          answer after MS milliseconds, 3000 by default); "drop" (half of
//          the answer, then the connection is closed); "truncate" (the
//          answer cut in half; on the guide the gzip file, so the client
//          sees a truncated gzip stream)
//   SCOPE  all (default), account, api, playlist, guide, streams
//   COUNT  how many requests it hits (default: every one)
// e.g. "503@api:2", "slow=5000@guide", "drop@streams", "truncate@guide".
struct DemoFault
{
    enum class Kind { None, Status, Slow, Drop, Truncate };

    Kind kind = Kind::None;
    int status = 0; // Kind::Status
    int delayMs = 0; // Kind::Slow
    DemoScope scope = DemoScope::All;
    int remaining = -1; // -1: every request

    // The fault a rule describes, or nullopt with `error` set.
    static std::optional<DemoFault> parse(const QString &rule, QString *error = nullptr);
    bool hits(DemoScope requestScope) const { return scope == DemoScope::All || scope == requestScope; }
};

// The misbehaviours in force, shared by the server's threads. Rules are
// tried in the order they were added; the first that hits a request's
// scope applies (and uses up one of its count).
class DemoFaults
{
public:
    void add(const DemoFault &fault);
    void clear();
    bool isEmpty() const;
    // The fault for one request of `scope` (Kind::None when none applies).
    DemoFault take(DemoScope scope);

private:
    mutable QMutex m_mutex;
    QList<DemoFault> m_faults;
};

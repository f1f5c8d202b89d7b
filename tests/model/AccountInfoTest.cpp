/*
 * Checks how AccountInfo reads a panel's account answer. expiryDate() and expiryDateFromText()
 * turn the exp_date text, given as decimal seconds, into a moment or into nothing. fromJson()
 * reads the snake_case keys and accepts numbers and texts alike for several fields, while toJson()
 * writes back only the fields that are set. Decodes that must fail are checked through
 * DecodeFailure rows, each naming the expected JsonDecodeError kind and key path.
 */
#include "shared/model/AccountInfo.h"
#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Kind = JsonDecodeError::Kind;

namespace {

// One row of the expiry table: the exp_date text to feed in, and the milliseconds since the epoch
// expected from it.
struct ExpiryCase
{
    const char *text;
    std::optional<qint64> msecs; // none: no date
};

TEST(AccountInfo, ExpiryDateFromDecimalSeconds)
{
    // Counted in seconds; each expectation multiplies it by 1000 because the comparison is made on
    // toMSecsSinceEpoch().
    constexpr qint64 newYear2025 = 1735689600;
    // Accepted forms include a leading plus, a fraction ("1735689600.5" gives newYear2025 * 1000 +
    // 500) and an exponent (1.7356896e9 is exactly 1735689600 seconds); "-1" gives -1000.
    // Whitespace anywhere, a trailing letter or a comma as decimal mark gives no date. So do
    // values whose milliseconds exceed qint64, whose limit is near 9.2e18; 1e300 seconds is far
    // beyond that.
    const ExpiryCase cases[] = {
        { "1735689600", newYear2025 * 1000 },
        { "1735689600.5", newYear2025 * 1000 + 500 },
        { "+1735689600", newYear2025 * 1000 },
        { "1.7356896e9", newYear2025 * 1000 },
        { "0", 0 },
        { "-1", -1000 },
        { "4102444800", qint64(4102444800) * 1000 }, // 2100-01-01
        // Not a number, or not only a number.
        { "abc", std::nullopt },
        { "", std::nullopt },
        { " 1735689600", std::nullopt },
        { "\t1735689600", std::nullopt },
        { "\n1735689600", std::nullopt },
        { "1735689600 ", std::nullopt },
        { "1735689600\r", std::nullopt },
        { "1735689600Z", std::nullopt },
        { "1735689600,5", std::nullopt },
        { "17356 89600", std::nullopt },
        // No representable moment.
        { "inf", std::nullopt },
        { "-infinity", std::nullopt },
        { "nan", std::nullopt },
        { "1e400", std::nullopt },
        { "1e300", std::nullopt },
        { "-1e300", std::nullopt },
        { "99999999999999999999", std::nullopt },
    };
    for (const ExpiryCase &c : cases) {
        // Labels any failure with the quoted input, so the failing row can be told apart from the
        // many others in the loop.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        AccountInfo info;
        info.expDate = QString::fromLatin1(c.text);
        const std::optional<QDateTime> date = info.expiryDate();
        if (c.msecs) {
            // ASSERT ends the test on failure, so the dereference below never runs on an empty
            // optional.
            ASSERT_TRUE(date.has_value());
            EXPECT_EQ(date->toMSecsSinceEpoch(), *c.msecs);
        } else {
            // The streamed message is evaluated only when the check fails, that is, when a date
            // was produced. Dereferencing date here is therefore guarded; the message shows the
            // unexpected moment.
            EXPECT_FALSE(date.has_value()) << date->toString(Qt::ISODateWithMs).toStdString();
        }
    }
    // A default-constructed AccountInfo has no exp_date, which must also give no date.
    EXPECT_FALSE(AccountInfo().expiryDate().has_value());
    // A character after a NUL does not slip past the check.
    EXPECT_FALSE(AccountInfo::expiryDateFromText(u"1735689600"_s + QChar(0) + u"9"_s).has_value());
    // A trailing non-ASCII character is rejected as well; the whole text must be the number.
    EXPECT_FALSE(AccountInfo::expiryDateFromText(u"1735689600٠"_s).has_value());
}

TEST(AccountInfo, ReadsTheProvidersSnakeCaseKeys)
{
    // The camelCase duplicates "expDate" and "activeCons" are not read: the checks below find the
    // snake_case values "1735689600" and 2, not "1" and 9.
    const AccountInfo info = AccountInfo::fromJson(jsonObject(R"({"username": "ali", "auth": 1,
        "exp_date": "1735689600", "active_cons": 2, "allowed_output_formats": ["m3u8", "ts"],
        "expDate": "1", "activeCons": 9})"));
    EXPECT_EQ(info.username, u"ali"_s);
    EXPECT_EQ(info.auth, 1);
    EXPECT_EQ(info.expDate, u"1735689600"_s);
    EXPECT_EQ(info.activeCons, 2);
    EXPECT_EQ(info.allowedOutputFormats, (QStringList { u"m3u8"_s, u"ts"_s }));
    // Keys absent from the input stay nullopt rather than becoming empty texts.
    EXPECT_FALSE(info.password.has_value());
    EXPECT_FALSE(info.message.has_value());
    EXPECT_FALSE(info.status.has_value());
    EXPECT_FALSE(info.isTrial.has_value());
    EXPECT_FALSE(info.createdAt.has_value());
    EXPECT_FALSE(info.maxConnections.has_value());

    AccountInfo onlyStatus;
    onlyStatus.status = u"Active"_s;
    // A record holding only status writes a single key.
    EXPECT_EQ(sortedKeys(onlyStatus.toJson()), QStringList { u"status"_s });

    AccountInfo full = AccountInfo::fromJson(jsonObject(R"({"exp_date": "1", "is_trial": "0",
        "created_at": "2", "max_connections": "3", "active_cons": 4})"));
    // The written keys are the same snake_case names that fromJson() reads.
    EXPECT_EQ(sortedKeys(full.toJson()),
        sorted({ u"exp_date"_s, u"is_trial"_s, u"created_at"_s, u"max_connections"_s, u"active_cons"_s }));
}

TEST(AccountInfo, TakesNumbersAndTextsAlike)
{
    // Panels send these fields now as numbers, now as texts; a real login
    // answer must not fail over it.
    const AccountInfo numbers = AccountInfo::fromJson(jsonObject(R"({"username": 12345, "password": 678,
        "auth": "1", "exp_date": 1735689600, "is_trial": 0, "active_cons": " 2 ",
        "created_at": 1700000000, "max_connections": 1})"));
    // Numbers arrive as their decimal text, so 12345 becomes "12345". The texts "1" and " 2 "
    // become the integers 1 and 2; surrounding spaces are accepted here, although expiry parsing
    // rejects them.
    EXPECT_EQ(numbers.username, u"12345"_s);
    EXPECT_EQ(numbers.password, u"678"_s);
    EXPECT_EQ(numbers.auth, 1);
    EXPECT_EQ(numbers.expDate, u"1735689600"_s);
    EXPECT_EQ(numbers.expiryDate(), QDateTime::fromSecsSinceEpoch(1735689600, Qt::UTC));
    EXPECT_EQ(numbers.isTrial, u"0"_s);
    EXPECT_EQ(numbers.activeCons, 2);
    EXPECT_EQ(numbers.createdAt, u"1700000000"_s);
    EXPECT_EQ(numbers.maxConnections, u"1"_s);

    // A fraction stays a fraction; a text that is no whole number is absent
    // (as the provider clean-up makes it null).
    const AccountInfo odd = AccountInfo::fromJson(
        jsonObject(R"({"exp_date": 1735689600.5, "auth": "yes", "active_cons": "", "max_connections": -0})"));
    // The number keeps its fraction when turned into text.
    EXPECT_EQ(odd.expDate, u"1735689600.5"_s);
    // "yes" and "" are texts that are no whole number, so these fields stay absent instead of
    // failing the decode.
    EXPECT_FALSE(odd.auth.has_value());
    EXPECT_FALSE(odd.activeCons.has_value());
    EXPECT_EQ(odd.maxConnections, u"0"_s);
}

TEST(AccountInfo, RejectsValuesOfAnotherJsonType)
{
    // A fraction or a Boolean for auth is a type mismatch, while a non-numeric text only leaves it
    // absent. The path of a list element carries its index, as in allowed_output_formats[1].
    const DecodeFailure failures[] = {
        { "auth as Boolean", R"({"auth": true})", Kind::typeMismatch, "auth" },
        { "auth as fraction", R"({"auth": 1.5})", Kind::typeMismatch, "auth" },
        { "exp_date as object", R"({"exp_date": {}})", Kind::typeMismatch, "exp_date" },
        { "max_connections as list", R"({"max_connections": [2]})", Kind::typeMismatch, "max_connections" },
        { "formats as text", R"({"allowed_output_formats": "ts"})", Kind::typeMismatch,
            "allowed_output_formats" },
        { "format as number", R"({"allowed_output_formats": ["ts", 3]})", Kind::typeMismatch,
            "allowed_output_formats[1]" },
        { "is_trial as Boolean", R"({"is_trial": false})", Kind::typeMismatch, "is_trial" },
        { "status as number", R"({"status": 1})", Kind::typeMismatch, "status" },
    };
    for (const DecodeFailure &f : failures)
        expectDecodeFailure<AccountInfo>(f);
    // A JSON null is read as absent, not as a type mismatch.
    const AccountInfo nulls = AccountInfo::fromJson(jsonObject(R"({"auth": null, "exp_date": null})"));
    EXPECT_FALSE(nulls.auth.has_value());
    EXPECT_FALSE(nulls.expDate.has_value());
}

} // namespace

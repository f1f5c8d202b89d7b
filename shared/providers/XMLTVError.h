#pragma once

#include "shared/model/ZumliError.h"

#include <QString>

// The failures of a programme-guide download that the guide service names
// itself. Texts are Turkish:
//   httpError(status)    "EPG sunucusu cevap vermedi (HTTP <status>)."
//   parseFailed(message) "EPG dosyası okunamadı: <message>"
//   tooManyProgrammes(limit) "EPG dosyası çok büyük: <limit> programdan fazlası var."
class XMLTVError : public ZumliError
{
public:
    enum class Kind { httpError, parseFailed, tooManyProgrammes };
    // What is wrong with a guide that does not parse, so that it can be
    // worded in the interface language: the reader's own message is English.
    enum class ParseFault {
        malformed, // not well-formed XML, wrongly encoded text, an element past its length limit
        incomplete, // the document ends before its root element is closed
        unknown, // the reader said nothing
    };

    static XMLTVError httpError(int statusCode);
    static XMLTVError parseFailed(const QString &message, ParseFault fault);
    static XMLTVError tooManyProgrammes(qint64 limit);

    Kind kind() const { return m_kind; }
    // The status of httpError; 0 for the others.
    int statusCode() const { return m_statusCode; }
    // The parser's message of parseFailed; empty for the others.
    QString parserMessage() const { return m_parserMessage; }
    // What is wrong with the document of parseFailed; unknown for the others.
    ParseFault parseFault() const { return m_parseFault; }
    // The programme limit of tooManyProgrammes; 0 for the others.
    qint64 limit() const { return m_limit; }
    // The same text as message().
    QString errorDescription() const { return message(); }

private:
    XMLTVError(Kind kind, int statusCode, QString parserMessage, ParseFault fault = ParseFault::unknown);
    XMLTVError(Kind kind, qint64 limit);

    Kind m_kind;
    int m_statusCode = 0;
    QString m_parserMessage;
    ParseFault m_parseFault = ParseFault::unknown;
    qint64 m_limit = 0;
};

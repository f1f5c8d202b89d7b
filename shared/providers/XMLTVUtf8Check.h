#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Checks, piece by piece, that the bytes of an XML text are well-formed
// UTF-8 when the text is UTF-8 (no declaration of another encoding, no
// UTF-16 or UTF-32 byte-order mark or zero bytes at its start). The
// encoding is judged from the text's first bytes (its XML declaration);
// a sequence may be split between two pieces.
//
// QXmlStreamReader reports such bytes only when it decodes them at the right
// moment (the report can be replaced by a "premature end" of a text that is
// still arriving, after which the rest of the decoded piece is silently
// dropped), so the guide's readers check themselves.
class XMLTVUtf8Check
{
public:
    // Qt's own text for such content.
    static const QString &message();

    // False once an ill-formed sequence has been seen (it stays false).
    bool add(QByteArrayView bytes);
    // False when the text ends inside a sequence (or was ill-formed).
    bool finish();

    // The length of the well-formed prefix of `bytes`, and in `incomplete`
    // the length of a valid but unfinished sequence at its end (0 when
    // none). Well-formed when prefix + incomplete == bytes.size().
    static qsizetype wellFormedPrefix(QByteArrayView bytes, qsizetype *incomplete);

private:
    enum class State { undecided, checking, off, failed };
    void decide(bool final);
    bool check(QByteArrayView bytes);

    State m_state = State::undecided;
    QByteArray m_head; // the first bytes, while the encoding is not known
    QByteArray m_carry; // an unfinished sequence at the end of the last piece
};

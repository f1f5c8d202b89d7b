#pragma once

#include <QByteArray>
#include <QtGlobal>

class QIODevice;

// The bytes of one answer, taken out of the reply as they arrive, into one
// array: sized by the announced length when there is one, else doubled as
// needed. The reply then never holds the whole answer in pieces beside the
// joined copy, and a large array asks for huge pages, so a catalogue of tens
// of megabytes is not faulted in one small page at a time.
class XtreamAnswerBody
{
public:
    // The length the answer announces (none: 0 or less); an announcement
    // past `limit` is not trusted with memory.
    void expect(qint64 announced, qint64 limit);
    // Takes every byte `source` has ready.
    void take(QIODevice &source);
    qint64 size() const { return m_size; }
    // The bytes taken so far; the body is empty afterwards.
    QByteArray release();

private:
    void makeRoom(qint64 needed);

    QByteArray m_bytes;
    qint64 m_size = 0;
};

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

// A quick reader for the common shape of a guide: UTF-8 markup made of
// elements, attributes, text with the five predefined entities and
// character references, CDATA sections and comments, between two children
// of the root element (or up to the root's end tag and trailing blanks).
// It reports the elements the guide reads ("programme", "title", "desc")
// and the text inside them to a Handler, as QXmlStreamReader would report
// them.
//
// Anything it does not know for certain to be well-formed (a byte that is
// not well-formed UTF-8, a control character, an unknown entity, a
// processing instruction, a declaration, a name beyond ASCII, an element
// closed by another name, a duplicate attribute, ...) stops it: scan()
// returns false and the caller reads the same bytes with the full reader,
// which gives the result or the error the document deserves. So the scanner
// may refuse more than XML does, never accept less.
class XMLTVPieceScanner
{
public:
    enum class Tag { programme, title, desc, other };

    class Handler
    {
    public:
        virtual ~Handler() = default;
        // For a "programme" start tag, `channel`, `start` and `stop` are its
        // attributes (null views when absent); empty for other tags.
        virtual void elementStarted(
            Tag tag, const QString *channel, const QString *start, const QString *stop)
            = 0;
        virtual void elementEnded(Tag tag) = 0;
        // Whether the text met now is wanted (decoding costs).
        virtual bool wantsText() const = 0;
        virtual void characters(QStringView text) = 0;
    };

    // `rootName` is the name of the document's root element, open when
    // `content` starts (depth 1). `last`: the content ends the document
    // (the root must close in it, only blanks after); otherwise the content
    // must end between two children of the root.
    XMLTVPieceScanner(QByteArrayView rootName, Handler &handler);

    // False when the content is not of the shape the scanner knows.
    bool scan(QByteArrayView content, bool last);

    // Whether `bytes` are well-formed UTF-8 without control characters
    // (other than tab, line feed, carriage return), DEL or the two
    // non-characters U+FFFE and U+FFFF.
    static bool plainUtf8(QByteArrayView bytes);

private:
    bool scanStartTag();
    bool scanEndTag();
    bool scanText();
    bool scanComment();
    bool scanCdata();
    // Decodes a reference starting at m_at ('&'), appending its character
    // to `out` when given; false when it is not a predefined entity or a
    // character reference to an allowed character.
    bool reference(QString *out);
    static Tag tagOf(QByteArrayView name);
    static void appendUtf8(QString &out, const char *data, qsizetype size);

    QByteArray m_rootName;
    Handler &m_handler;
    const char *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_at = 0;
    std::vector<QByteArrayView> m_open; // names of the open elements below the root
    bool m_rootClosed = false;
    QString m_text;
    QString m_channel;
    QString m_start;
    QString m_stop;
};

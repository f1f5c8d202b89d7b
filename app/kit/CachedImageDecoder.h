#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QSize>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class DecodedImages;

// The decoding step of the cached image view: turns the local file the
// image cache delivered into the address of its picture decoded at the
// displayed size.
//
// A picture in memory (DecodedImages) is published during the same call
// that asks for it, with `fromMemory` set (the view may draw it without
// waiting: the provider answers from memory);
// otherwise `imageUrl` is empty (the view shows its placeholder) until the
// pool has decoded it. Each new file or box supersedes the decode under way:
// a late picture of an older request is kept in memory but never shown. A
// remote address (no disk copy could be written) is passed through for the
// view to load itself. A file that does not decode raises `undecodable`.
//
// Made by QML, it decides nothing before `start()`: the view calls it once
// everything around it is complete (its anchors applied), so the first box
// is the displayed one. Deciding at the decoder's own completion, the view
// still had its implicit size: the picture published then resized the view,
// which changed the box inside the same publication.
class CachedImageDecoder : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QUrl fileUrl READ fileUrl WRITE setFileUrl NOTIFY fileUrlChanged)
    Q_PROPERTY(QSize box READ box WRITE setBox NOTIFY boxChanged)
    // Corners of this radius (pixels of the box) cut out of the picture,
    // which is then cut to the box as well (DecodedImages::decode).
    Q_PROPERTY(int cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(QUrl imageUrl READ imageUrl NOTIFY imageUrlChanged)
    Q_PROPERTY(bool fromMemory READ fromMemory NOTIFY imageUrlChanged)
    Q_PROPERTY(bool decoding READ isDecoding NOTIFY decodingChanged)

public:
    explicit CachedImageDecoder(QObject *parent = nullptr);
    CachedImageDecoder(DecodedImages &images, QObject *parent = nullptr);

    QUrl fileUrl() const { return m_fileUrl; }
    void setFileUrl(const QUrl &url);
    QSize box() const { return m_box; }
    void setBox(QSize box);
    int cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(int radius);
    QUrl imageUrl() const { return m_imageUrl; }
    bool fromMemory() const { return m_fromMemory; }
    bool isDecoding() const { return m_decoding; }

    void classBegin() override { }
    void componentComplete() override;
    Q_INVOKABLE void start();

signals:
    void fileUrlChanged();
    void boxChanged();
    void cornerRadiusChanged();
    void imageUrlChanged();
    void decodingChanged();
    void undecodable();

private:
    void update();
    void publish(const QUrl &url, bool fromMemory);
    void setDecoding(bool decoding);

    DecodedImages &m_images;
    QUrl m_fileUrl;
    QSize m_box { 0, 0 };
    int m_cornerRadius = 0;
    QUrl m_imageUrl;
    bool m_fromMemory = false;
    bool m_decoding = false;
    bool m_complete = true;
    quint64 m_generation = 0;
};

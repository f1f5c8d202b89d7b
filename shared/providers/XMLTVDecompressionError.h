#pragma once

#include "shared/model/ZumliError.h"

#include <QString>

// A compressed ("gz") guide that could not be inflated. Texts are Turkish,
// like the other guide errors:
//   corrupt   "EPG dosyasının sıkıştırması açılamadı: <detail>"
//   truncated "EPG dosyasının sıkıştırması açılamadı: dosya eksik."
//   tooLarge  "EPG dosyası açıldığında çok büyük: <limit> MB sınırı aşıldı."
class XMLTVDecompressionError : public ZumliError
{
public:
    enum class Kind {
        corrupt, // not gzip data, or damaged
        truncated, // the data ended inside the compressed stream
        tooLarge, // inflating gave more bytes than the limit allows
    };

    static XMLTVDecompressionError corrupt(const QString &detail);
    static XMLTVDecompressionError truncated();
    static XMLTVDecompressionError tooLarge(qint64 limitBytes);

    Kind kind() const { return m_kind; }
    // The limit of tooLarge, in bytes; 0 otherwise.
    qint64 limitBytes() const { return m_limitBytes; }

private:
    XMLTVDecompressionError(Kind kind, QString message, qint64 limitBytes = 0);

    Kind m_kind;
    qint64 m_limitBytes = 0;
};

#include "CountText.h"

#include "LocalizationManager.h"

QString CountText::grouped(qint64 count, AppLanguage language)
{
    const QChar separator = language == AppLanguage::turkish ? QChar(u'.') : QChar(u',');
    QString digits = QString::number(count < 0 ? -count : count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return count < 0 ? u'-' + digits : digits;
}

QString CountText::counted(qint64 count, LocalizedKey word, AppLanguage language)
{
    return grouped(count, language) + u' ' + LocalizationManager::text(word, language);
}

QString CountText::numbered(LocalizedKey word, qint64 number, AppLanguage language)
{
    const QString text = LocalizationManager::text(word, language);
    if (language == AppLanguage::turkish)
        return QString::number(number) + QStringLiteral(". ") + text;
    return text + u' ' + QString::number(number);
}

QString CountText::percent(qint64 value, AppLanguage language)
{
    const QString number = QString::number(value);
    return language == AppLanguage::turkish ? u'%' + number : number + u'%';
}

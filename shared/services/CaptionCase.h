#pragma once

#include <QString>

// The one rule by which captions, badges and counters are written in
// capitals: the default Unicode case mapping, whatever the interface
// language ("i" becomes "I" in Turkish too, and a foreign name such as
// "Entertainment" keeps its plain capitals). Texts whose capitals belong to
// the language (such as "DİZİ") are written so in the text tables instead.
class CaptionCase
{
public:
    static QString upper(const QString &text);
};

#include "render/preparetext.h"

#include "model/texttrim.h"

namespace veve {

QString toFullWidth(const QString& s)
{
    QString out(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        out[i] = QChar(c > 0x80 ? c : static_cast<char16_t>(c + 0xFEE0));
    }
    return out;
}

QString PreparedText::cell(int i) const
{
    const QChar c = s.at(i);
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
        return s.mid(i, 2);
    if (c.isLowSurrogate() && i > 0 && s.at(i - 1).isHighSurrogate())
        return QString(); // the second half of the character drawn in the cell before
    return QString(c);
}

PreparedText prepareText(const QString& text)
{
    PreparedText p;
    p.s = toFullWidth(trimBlanks(text));
    p.n = static_cast<int>(p.s.size());
    return p;
}

} // namespace veve

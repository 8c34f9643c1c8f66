#include "render/preparetext.h"

#include "design/texttrim.h"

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

PreparedText prepareText(const QString& text)
{
    PreparedText p;
    p.s = toFullWidth(trimBlanks(text));
    p.n = static_cast<int>(p.s.size());
    return p;
}

} // namespace veve

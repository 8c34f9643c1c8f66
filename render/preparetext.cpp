#include "render/preparetext.h"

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
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 0x20)
        --e;
    PreparedText p;
    p.s = toFullWidth(text.mid(b, e - b));
    p.n = static_cast<int>(p.s.size());
    return p;
}

} // namespace veve

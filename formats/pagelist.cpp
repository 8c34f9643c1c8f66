/*
 * Parses a page selection into either a keyword kind or a list of inclusive page ranges. It then
 * resolves that selection against a document's page count into sorted, distinct page numbers
 * counted from 1. parse keeps the trimmed text for messages and checks only syntax. Whether the
 * pages exist is decided in resolve, so one parsed list serves documents of any length. Both
 * report usage failures naming the option given, or a generic name when the option is empty.
 */
#include "formats/pagelist.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace veve {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::PageList)
};

// Far beyond any document qpdf would read; keeps the arithmetic in range.
constexpr int MostPages = 100000000;

// A page number is a whole number from 1 to MostPages with no sign. " 7 " and "007" pass as 7;
// "+3", "0", "x" and "" give 0, which the callers treat as invalid.
int pageNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 && n <= MostPages && !text.trimmed().startsWith(u'+') ? n : 0;
}

QString named(const QString& option)
{
    return option.isEmpty() ? Text::tr("the page list") : option;
}

} // namespace

Expected<PageList> PageList::parse(const QString& text, const QString& option)
{
    PageList list;
    list.text_ = text.trimmed();
    // Keywords match regardless of case, so "ALL" and "Last" are accepted.
    const QString word = list.text_.toLower();
    static const std::pair<const char*, Kind> words[] = {{"last", Kind::Last},
                                                         {"all", Kind::All},
                                                         {"none", Kind::None},
                                                         {"odd", Kind::Odd},
                                                         {"even", Kind::Even}};
    for (const auto& [name, kind] : words) {
        if (word == QLatin1String(name)) {
            list.kind_ = kind;
            return list;
        }
    }
    list.kind_ = Kind::Numbers;
    const auto bad = [&] {
        return fail(Failure::usage(Text::tr("%1 needs last, all, none, odd, even or page numbers "
                                            "and ranges such as 1,3-5, got \"%2\"")
                                       .arg(named(option), text),
                                   option));
    };
    // Each comma-separated part is a page or a first-last range, so "1,3-5" gives (1,1) and (3,5).
    // "5-3", "1-2-3", "-3" and the empty part in "1,,2" are all refused.
    for (const QString& part : list.text_.split(u',')) {
        const QStringList ends = part.split(u'-');
        if (ends.size() > 2)
            return bad();
        const int first = pageNumber(ends.front());
        const int last = ends.size() == 2 ? pageNumber(ends.back()) : first;
        if (first == 0 || last == 0 || last < first)
            return bad();
        list.ranges_.emplace_back(first, last);
    }
    return list;
}

Expected<std::vector<int>> PageList::resolve(int count, const QString& option) const
{
    std::vector<int> pages;
    switch (kind_) {
    case Kind::Last:
        pages.push_back(count);
        break;
    case Kind::None:
        break;
    case Kind::All:
    case Kind::Odd:
    case Kind::Even:
        // One loop covers three kinds: All steps by 1 from 1, Odd by 2 from 1, Even by 2 from 2.
        // For a count of 5, Even gives 2 and 4.
        for (int p = kind_ == Kind::Even ? 2 : 1; p <= count; p += kind_ == Kind::All ? 1 : 2)
            pages.push_back(p);
        break;
    case Kind::Numbers:
        for (const auto& [first, last] : ranges_) {
            // Only the range's end is checked against the count, since parse already ensured that
            // first is at least 1 and no greater than last.
            if (last > count)
                return fail(Failure::usage(
                    Text::tr("%1 names page %2, beyond the last page of the %3-page document")
                        .arg(named(option))
                        .arg(last)
                        .arg(count),
                    option));
            for (int p = first; p <= last; ++p)
                pages.push_back(p);
        }
        // Overlapping and repeated ranges are merged here: "3-5,4,1" resolves to 1, 3, 4, 5.
        std::sort(pages.begin(), pages.end());
        pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
        break;
    }
    // An empty result is an error for every kind but none. For example, even on a one-page
    // document gives no page.
    if (pages.empty() && kind_ != Kind::None)
        return fail(Failure::usage(Text::tr("%1 \"%2\" names no page of the %3-page document")
                                       .arg(named(option), text_)
                                       .arg(count),
                                   option));
    return pages;
}

} // namespace veve

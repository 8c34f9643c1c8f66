#include "store/designmapping.h"

#include "model/texttrim.h"

#include <cmath>

namespace veve {

namespace {

QString columnOf(const ParamSpec& s)
{
    return QString::fromLatin1(s.key);
}

// The mantissa digits and the decimal exponent of |v| with 15 significant digits:
// |v| ~= digits x 10^(exponent - 14).
struct Decimal15 {
    qint64 digits = 0;
    int exponent = 0;
};

Decimal15 decimal15(double v)
{
    // QString::number ignores the C locale, so the separator is always "."
    const QString text = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde+XX
    const qsizetype e = text.indexOf(u'e');
    Decimal15 d;
    for (qsizetype i = 0; i < e; ++i) {
        if (text.at(i).isDigit())
            d.digits = d.digits * 10 + text.at(i).digitValue();
    }
    d.exponent = text.mid(e + 1).toInt();
    return d;
}

} // namespace

double roundLibraryNumber(double stored)
{
    if (!std::isfinite(stored) || stored == 0)
        return 0;
    const Decimal15 d = decimal15(stored);
    const int shift = d.exponent - 13; // tenths = digits x 10^shift
    const double sign = stored < 0 ? -1.0 : 1.0;
    if (shift >= 0) // no digit below the tenths: the 15-digit form itself
        return sign * QString::number(std::fabs(stored), 'e', 14).toDouble();
    if (shift < -15) // below 0.05 in magnitude
        return 0;
    qint64 divisor = 1;
    for (int i = 0; i < -shift; ++i)
        divisor *= 10;
    qint64 tenths = d.digits / divisor;
    if (2 * (d.digits % divisor) >= divisor) // a tie goes away from zero
        ++tenths;
    if (tenths == 0)
        return 0; // no negative zero
    // tenths < 2^53, so the division gives the double nearest the decimal.
    return sign * (static_cast<double>(tenths) / 10.0);
}

QList<ColumnValue> designColumns(const SealDesign& design)
{
    QList<ColumnValue> columns;
    for (const ParamSpec& s : paramTable()) {
        switch (s.kind) {
        case ParamKind::Text:
            columns.append({columnOf(s), design.string(s.param)});
            break;
        case ParamKind::Length:
        case ParamKind::Integer:
            columns.append({columnOf(s), design.number(s.param)});
            break;
        case ParamKind::Choice:
            columns.append({columnOf(s), design.choice(s.param)});
            break;
        case ParamKind::Face:
            // A blank face would wipe the name a replaced row had; leave the column instead.
            if (!trimBlanks(design.string(s.param)).isEmpty())
                columns.append({columnOf(s), design.string(s.param)});
            break;
        }
    }
    return columns;
}

void readDesignColumns(const QSqlRecord& row, DesignModel& model)
{
    for (const ParamSpec& s : paramTable()) {
        const QVariant v = row.value(columnOf(s));
        switch (s.kind) {
        case ParamKind::Text:
            model.writeText(s.param, v.isNull() ? QString() : v.toString());
            break;
        case ParamKind::Length:
        case ParamKind::Integer:
            model.writeNumber(s.param, v.isNull() ? 0.0 : roundLibraryNumber(v.toDouble()));
            break;
        case ParamKind::Choice:
            model.writeChoice(s.param, v.isNull() ? 0 : v.toInt());
            break;
        case ParamKind::Face: {
            const QString name = v.isNull() ? QString() : trimBlanks(v.toString());
            if (!name.isEmpty())
                model.writeFace(s.param, name);
            break;
        }
        }
    }
}

QString columnType(ParamKind kind)
{
    switch (kind) {
    case ParamKind::Length:
    case ParamKind::Integer:
        return QStringLiteral("REAL");
    case ParamKind::Choice:
        return QStringLiteral("INTEGER");
    case ParamKind::Face:
    case ParamKind::Text:
        break;
    }
    return QStringLiteral("TEXT");
}

} // namespace veve

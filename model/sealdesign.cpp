#include "model/sealdesign.h"

#include <QtGlobal>

namespace veve {

SealDesign::SealDesign()
{
    for (const ParamSpec& s : paramTable()) {
        const int i = index(s.param);
        if (s.isString())
            strings_[i] = QString::fromUtf8(s.initialText);
        else
            numbers_[i] = s.initial;
    }
}

bool SealDesign::setNumber(Param p, double v)
{
    const ParamSpec& s = paramSpec(p);
    Q_ASSERT(s.isNumber());
    const double held = normaliseNumber(s, v);
    if (held == numbers_[index(p)])
        return false;
    numbers_[index(p)] = held;
    return true;
}

bool SealDesign::setChoice(Param p, int item)
{
    const ParamSpec& s = paramSpec(p);
    Q_ASSERT(s.kind == ParamKind::Choice);
    const double held = normaliseChoice(s, item);
    if (held == numbers_[index(p)])
        return false;
    numbers_[index(p)] = held;
    return true;
}

bool SealDesign::setString(Param p, const QString& v)
{
    Q_ASSERT(paramSpec(p).isString());
    if (strings_[index(p)] == v)
        return false;
    strings_[index(p)] = v;
    return true;
}

} // namespace veve

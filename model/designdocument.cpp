/*
 * Compares two documents field by field, taking only the opaque RGB of the colour; random states
 * and notices are ignored.
 */
#include "model/designdocument.h"

namespace veve {

bool sameContent(const DesignDocument& a, const DesignDocument& b)
{
    return a.drawStyle == b.drawStyle && a.design == b.design && a.colour.rgb() == b.colour.rgb() &&
           a.frosting == b.frosting && a.block == b.block && a.effects == b.effects &&
           a.figure == b.figure;
}

} // namespace veve

#include "render/random.h"

namespace veve {

Random& processRandom()
{
    static Random r;
    return r;
}

} // namespace veve

#include "render/random.h"

namespace veve {

Random& processRandom()
{
    // One per thread: batch workers render side by side, each row from a defined state.
    thread_local Random r;
    return r;
}

} // namespace veve

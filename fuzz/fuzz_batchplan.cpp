// A batch table and its plan.

#include "fuzz/fuzzchecks.h"
#include "fuzz/fuzzsetup.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    veve::fuzz::setUpFuzzing(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    veve::fuzz::require(veve::fuzz::checkBatchPlan(input));
    return 0;
}

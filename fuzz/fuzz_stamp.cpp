// PDF documents stamped with qpdf as the decoder does it, in this process so that the fuzzer
// sees qpdf and our side of it and applies its own limits.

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
    veve::fuzz::require(veve::fuzz::checkStamp(input));
    return 0;
}

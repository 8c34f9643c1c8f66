#pragma once

#include <QString>

namespace veve::fuzz {

/// Once per fuzzer, from LLVMFuzzerInitialize: an offscreen application for Qt's readers and
/// painters, Qt's warnings dropped (every damaged input would print one), and decoding either
/// in this process (the fuzzer sees the decoders and applies its own limits) or in veve-decoder
/// as in the programs.
void setUpFuzzing(bool isolationInProcess);

/// Stops the fuzzer on a broken property, so that it keeps the input as a finding.
void require(const QString& broken);

} // namespace veve::fuzz

#pragma once

#include "decode/decoderhost.h"
#include "decode/documentprotocol.h"

#include <QByteArray>

#include <variant>

namespace veve {

/// The pages of an untrusted PDF document, read in veve-decoder under its limits.
std::variant<DocumentPages, DocumentFailure> readDocumentPages(const QByteArray& document,
                                                               const DecodeLimits& limits = {});

/// The document with the order's seals on its pages, written in veve-decoder under its limits.
std::variant<QByteArray, DocumentFailure> stampInDecoder(const QByteArray& document,
                                                         const StampOrder& order,
                                                         const DecodeLimits& limits = {});

} // namespace veve

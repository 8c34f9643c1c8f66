#pragma once

#include "decode/decoderhost.h"
#include "decode/documentprotocol.h"
#include "model/failure.h"

#include <QByteArray>

namespace veve {

/// Why a document could not be read, in the user's words; `file` names it (else "the
/// document").
Failure documentFailure(const DocumentFailure& failure, const QString& file = {});

/// The pages of an untrusted PDF document, read in veve-decoder under its limits. `file` names
/// the document in the failure's message.
Expected<DocumentPages> readDocumentPages(const QByteArray& document, const QString& file = {},
                                          const DecodeLimits& limits = {});

/// The document with the order's seals on its pages, written in veve-decoder under its limits.
Expected<QByteArray> stampInDecoder(const QByteArray& document, const StampOrder& order,
                                    const QString& file = {}, const DecodeLimits& limits = {});

} // namespace veve

#pragma once

#include <QByteArray>
#include <QString>

// What each fuzz target checks on one input, shared by the fuzzers and the corpus replay test.
// Each returns what broke, or an empty string when the input was handled as promised.
namespace veve::fuzz {

/// The raster figure readers through the decoding guard; the first byte picks BMP, JPEG,
/// GIF, ICO or PNG, the rest is the file.
QString checkFigure(const QByteArray& input);

/// The WMF and EMF readers; the first byte picks WMF or EMF, the rest is the file.
QString checkMetafile(const QByteArray& input);

/// A picture column of the design library, read as a figure and as a thumbnail.
QString checkStoredPicture(const QByteArray& input);

/// The command line of veve-render, one argument between NUL bytes, and the input whole as a
/// design name printed by --list.
QString checkCommandLine(const QByteArray& input);

/// A design file (.veve): refused with a message, or a design within every range that reads
/// back the same after writing.
QString checkDesignFile(const QByteArray& input);

/// A batch table and its plan: the first byte picks the batch's options (labels, strips, a
/// trace), the rest is the table. Every row is counted (planned, refused or skipped), every
/// planned file lies directly in the out folder, and no two rows share a file.
QString checkBatchPlan(const QByteArray& input);

/// A PDF document stamped with a small seal on every page and across the right edges:
/// refused with a message, or a document of as many pages as it had.
QString checkStamp(const QByteArray& input);

} // namespace veve::fuzz

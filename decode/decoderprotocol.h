#pragma once

#include <QImage>
#include <QtGlobal>

#include <optional>

// What veve and its veve-decoder say to each other. The decoder finds the socket and the two
// shared memory files at fixed descriptors; the request lies in the first, the answer goes into
// the second, and the socket carries only the request's header and the answer's size.

namespace veve::decoder {

constexpr int SocketFd = 3;
constexpr int RequestFd = 4;
constexpr int AnswerFd = 5;

/// The program's argument for a decoder that prepares its one request before its sandbox
/// closes (metafiles: libwmf's fonts, the EMF converter), answers it and ends.
constexpr char OnceArgument[] = "--once";
/// The program's argument for the page renderer: a warm decoder that draws PDF pages only, and
/// whose sandbox lets it open files read-only (the faces a document does not embed).
constexpr char PagesArgument[] = "--pages";

/// What the tests make a decoder do right after the sandbox is in place and the request's
/// limits are set, so that each format's path shows the limits and the filter hold.
enum class TestAction : quint32 {
    None,
    Crash,
    Spin,
    Alloc,
    Open,
    Block,
    Kill,
    Terminate,
    Sleep,
    Write
};

struct RequestHeader {
    quint64 size;
    quint64 capacity;
    qint64 extraMemoryBytes;
    qint64 cpuSeconds;
    quint32 testAction;
    quint32 reserved;
};

// The request's first byte: what the bytes after it are.
constexpr char Picture = 'P';  // format length (4 bytes), Qt's format name, the file's bytes
constexpr char Wmf = 'W';      // the file's bytes
constexpr char Emf = 'E';      // the file's bytes
constexpr char Drawing = 'S';  // an EMF converted: frame size, view box and the SVG's bytes
constexpr char Answered = 'A'; // prepared into its answer: the bytes after it are the answer

// The answer: 'I' and a picture (see figurereader.cpp), or 'E', one of these and the details.
constexpr char RefusedScans = 'S';
constexpr char RefusedSize = 'Z';
constexpr char ReaderFailed = 'R';
constexpr char RefusedUnfilled = 'U';
constexpr char WmfFailed = 'W';
constexpr char EmfFailed = 'M';

/// Why libwmf gave no picture; worded by the program that asked.
enum class WmfError : qint32 {
    NoMemory,
    EndsEarly,
    TooSlow,
    Device,
    Damaged,
    NoStart,
    NoPng,
    NoPicture
};

/// Why an EMF gave no picture; worded by the program that asked.
enum class EmfError : qint32 {
    Damaged,
    NoConverter,
    NoFolder,
    NoCopy,
    NoStart,
    TooSlow,
    Failed,
    NoDrawing,
    DrawingTooLarge,
    DrawingUnreadable
};

/// The picture in an answer that starts with 'I', over the answer's bytes (not copied).
std::optional<QImage> pictureIn(const QByteArray& answer);

} // namespace veve::decoder

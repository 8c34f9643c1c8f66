/*
 * Reads an outside file, or standard input, whole into memory under a byte limit. readInputFile
 * opens the path without blocking and checks with fstat that it is a regular file. It then hands
 * the descriptor to readBounded, which sizes its first buffer from the reported size but grows it
 * only by what read returns. Standard input, where "-" may name it, goes to readBounded directly
 * with no size hint. Each failure comes back as a message that names the file.
 */
#include "formats/inputfile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veve {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Reads to the end, or one byte past maxBytes; the buffer grows with what arrives, not with
// what the file says.
Expected<QByteArray> readBounded(int fd, const QString& name, qint64 expected, qint64 maxBytes)
{
    QByteArray bytes;
    qsizetype used = 0;
    // The +1 lets the read that finds the end land in a spare byte instead of forcing growth. A
    // file that fstat reports as 100000 bytes gets a 100001-byte buffer, and the read after its
    // data returns 0. Standard input, with expected 0, starts at 64 KiB. The clamp's bounds are
    // ordered only when maxBytes is at least 65535.
    bytes.resize(qsizetype(std::clamp<qint64>(expected + 1, 1 << 16, maxBytes + 1)));
    for (;;) {
        if (used == bytes.size()) {
            // The buffer is capped at maxBytes + 1, so a full buffer past the limit means too much
            // arrived; that one surplus byte is the proof.
            if (used > maxBytes)
                break;
            bytes.resize(qsizetype(std::min<qint64>(qint64(used) * 2, maxBytes + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + used, size_t(bytes.size() - used));
        // A read interrupted by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(QStringLiteral("cannot read %1: %2").arg(name, systemError(errno)), name);
        if (n == 0)
            break;
        used += n;
    }
    if (used > maxBytes)
        return fail(QStringLiteral("%1 is larger than %2 MiB").arg(name).arg(maxBytes >> 20), name);
    bytes.truncate(used);
    bytes.squeeze();
    return bytes;
}

} // namespace

Expected<QByteArray> readInputFile(const QString& path, qint64 maxBytes,
                                   StandardInput standardInput)
{
    const bool fromStdin = standardInput == StandardInput::AsDash;
    if (fromStdin && path == QLatin1String("-"))
        return readBounded(STDIN_FILENO, QStringLiteral("standard input"), 0, maxBytes);
    // Without O_NONBLOCK, opening a FIFO without a writer would wait for one for ever.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(QStringLiteral("cannot read %1: %2").arg(path, systemError(errno)), path);
    struct stat st {};
    // The result is held in a variable so that the descriptor is closed once, whichever branch
    // sets it.
    Expected<QByteArray> result = QByteArray();
    if (::fstat(fd, &st) != 0)
        result = fail(QStringLiteral("cannot read %1: %2").arg(path, systemError(errno)), path);
    else if (!S_ISREG(st.st_mode))
        result = fail(fromStdin ? QStringLiteral("%1 is not a regular file; give - to read "
                                                 "standard input")
                                      .arg(path)
                                : QStringLiteral("%1 is not a regular file").arg(path),
                      path);
    else
        result = readBounded(fd, path, qint64(st.st_size), maxBytes);
    ::close(fd);
    return result;
}

} // namespace veve

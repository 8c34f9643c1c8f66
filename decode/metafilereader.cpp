/*
 * Reads Windows and enhanced metafiles by sending them to a separate decoder process, then turns
 * its answer into an opaque picture or a worded failure. readMetafile prefixes the file's bytes
 * with a one-byte kind and runs that request through DecoderHost::metafiles() under the given
 * limits. It hands the answer to metafileFrom while the answer is still valid. metafileFrom tells
 * a picture answer ('I') from a coded refusal ('E' plus a subtype byte), and wmfReason and
 * emfReason word the codes in the translator's context, so each failure names the file and its
 * kind of metafile.
 */
#include "decode/metafilereader.h"

#include "decode/decoderhost.h"
#include "decode/decoderprotocol.h"

#include <QCoreApplication>
#include <QDataStream>

#include <optional>

namespace veve {

using namespace decoder;

namespace {

// Gives lupdate and the translator the context of these messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::FigureReader)
};

// The processor limit is libwmf's own (it stops at MetafileCpuSeconds); the decoder's is a
// second beyond.
const DecodeLimits MetafileLimits{qint64(1) << 30, MetafileCpuSeconds + 1, MetafileStallMs};

Unexpected failure(const QString& message)
{
    return fail(message);
}

// Each refusal of a Windows metafile is worded the same way: the file's name, then the reason
// after a colon.
Unexpected wmfFailure(const QString& fileName, const QString& reason)
{
    return failure(Text::tr("Cannot read the Windows metafile \"%1\": %2").arg(fileName, reason));
}

Unexpected emfFailure(const QString& fileName, const QString& reason)
{
    return failure(Text::tr("Cannot read the enhanced metafile \"%1\": %2").arg(fileName, reason));
}

// The code arrives as a raw qint32 cast to WmfError, so it may hold any value; Damaged, and any
// value outside the enumeration, leave the switch and get the generic damaged-file reason.
QString wmfReason(WmfError error)
{
    switch (error) {
    case WmfError::NoMemory:
        return Text::tr("out of memory");
    case WmfError::EndsEarly:
        return Text::tr("the file ends too early");
    case WmfError::TooSlow:
        return Text::tr("drawing used more than %1 seconds of processor time")
            .arg(MetafileCpuSeconds);
    case WmfError::Device:
        return Text::tr("the drawing device failed");
    case WmfError::NoStart:
        return Text::tr("libwmf could not be started");
    case WmfError::NoPng:
        return Text::tr("libwmf was built without PNG output");
    case WmfError::NoPicture:
        return Text::tr("libwmf produced no picture");
    case WmfError::Damaged:
        break;
    }
    return Text::tr("the file is damaged or not a Windows metafile");
}

// detail and number are read only by the cases that print them. For example, Failed with number 2
// and detail "bad header" reads "emf2svg-conv failed (exit code 2): bad header"; with an empty
// detail the colon is left out. Unknown codes fall through to the generic reason.
QString emfReason(EmfError error, const QString& detail, qint32 number)
{
    switch (error) {
    case EmfError::Damaged:
        break;
    case EmfError::NoConverter:
        return Text::tr("the converter emf2svg-conv is not installed (Debian package emf2svg)");
    case EmfError::NoFolder:
        return Text::tr("no temporary folder: %1").arg(detail);
    case EmfError::NoCopy:
        return Text::tr("cannot write a temporary copy: %1").arg(detail);
    case EmfError::NoStart:
        return Text::tr("cannot start emf2svg-conv: %1").arg(detail);
    case EmfError::TooSlow:
        return Text::tr("emf2svg-conv used more than %1 seconds of processor time and was "
                        "stopped")
            .arg(MetafileCpuSeconds);
    case EmfError::Failed:
        return Text::tr("emf2svg-conv failed (exit code %1)%2")
            .arg(number)
            .arg(detail.isEmpty() ? QString() : QStringLiteral(": ") + detail);
    case EmfError::NoDrawing:
        return Text::tr("emf2svg-conv wrote no drawing");
    case EmfError::DrawingTooLarge:
        return Text::tr("the converted drawing is too large");
    case EmfError::DrawingUnreadable:
        return Text::tr("the converted drawing cannot be read");
    }
    return Text::tr("the file is damaged or not an enhanced metafile");
}

// The decoder's answer for a metafile: the picture, a size refused, or libwmf's or the
// converter's refusal, worded here where the translations are.
Expected<QImage> metafileFrom(const QByteArray& answer, const QString& fileName, bool wmf)
{
    // Picks the wording by kind, so that every refusal below names the same kind of file as the
    // request.
    const auto refuse = [&](const QString& reason) {
        return wmf ? wmfFailure(fileName, reason) : emfFailure(fileName, reason);
    };
    if (answer.startsWith('I')) {
        const std::optional<QImage> picture = pictureIn(answer);
        if (!picture)
            return refuse(Text::tr("the decoder gave no picture"));
        // The picture's size is checked here, in the host, whatever the decoder checked before
        // sending it.
        if (Expected<void> fits = figureSizeFits(picture->size(), fileName); !fits)
            return fail(std::move(fits).error());
        QImage figure = opaqueOnWhite(*picture);
        const auto* bits = reinterpret_cast<const char*>(figure.constBits());
        // The answer is valid only while the callback runs. If opaqueOnWhite handed back an image
        // whose bits still point into the answer's bytes, that image would dangle afterwards.
        // Comparing the bits' address with the answer's range detects this and forces a deep copy.
        if (bits >= answer.constData() && bits < answer.constData() + answer.size())
            figure = figure.copy(); // already in its final format: nothing copied it yet
        return figure;
    }
    // An 'E' answer carries a second byte that picks which fields follow after the two-byte head;
    // the stream reads them in place without copying. Answers shorter than two bytes, or with an
    // unknown second byte, fall through to the generic refusal.
    if (answer.size() >= 2 && answer[0] == 'E') {
        QDataStream ds(QByteArray::fromRawData(answer.constData() + 2, answer.size() - 2));
        qint32 code = 0;
        // The decoder reports only the size it refused; asking figureSizeFits again makes the
        // message the same one the host gives for a picture that is too large.
        if (answer[1] == RefusedSize) {
            QSize size;
            ds >> size;
            return fail(figureSizeFits(size, fileName).error());
        }
        if (answer[1] == WmfFailed) {
            ds >> code;
            return wmfFailure(fileName, wmfReason(WmfError(code)));
        }
        if (answer[1] == EmfFailed) {
            QString detail;
            qint32 number = 0;
            ds >> code >> detail >> number;
            return emfFailure(fileName, emfReason(EmfError(code), detail, number));
        }
    }
    // Reached by any other head, an answer that is too short, or an 'E' of an unknown subtype.
    return refuse(Text::tr("the decoder gave no picture"));
}

// The request is sent as two pieces, one after the other: the kind byte, then the file's bytes.
Expected<QImage> readMetafile(char kind, const QByteArray& bytes, const QString& fileName,
                              const DecodeLimits& limits)
{
    // libwmf and the converter are not safe against hostile files: they run in a decoder of
    // their own, so that a crash or a runaway costs the picture, never the designer with its
    // unsaved design.
    const bool wmf = kind == Wmf;
    const QString none = Text::tr("the decoder gave no picture");
    // Starts out as a refusal, so that a run that succeeds without ever calling the callback still
    // returns a failure; the callback overwrites it.
    Expected<QImage> result = wmf ? wmfFailure(fileName, none) : emfFailure(fileName, none);
    const Expected<void> ran = DecoderHost::metafiles().run(
        {QByteArrayView(&kind, 1), bytes}, limits,
        [&](const QByteArray& answer) { result = metafileFrom(answer, fileName, wmf); });
    // The run itself failed (a crash, a limit or the timeout), so the host's reason is wrapped in
    // the same per-kind wording.
    if (!ran) {
        const QString why = ran.error().message;
        return wmf ? wmfFailure(fileName, why) : emfFailure(fileName, why);
    }
    return result;
}

} // namespace

// Uses MetafileLimits, whose decoder processor limit is one second beyond libwmf's own.
Expected<QImage> readWmfFigure(const QByteArray& bytes, const QString& fileName)
{
    return readMetafile(Wmf, bytes, fileName, MetafileLimits);
}

Expected<QImage> readEmfFigure(const QByteArray& bytes, const QString& fileName)
{
    return readMetafile(Emf, bytes, fileName, MetafileLimits);
}

// Takes the caller's limits in place of MetafileLimits.
Expected<QImage> readWmfFigure(const QByteArray& bytes, const QString& fileName,
                               const DecodeLimits& limits)
{
    return readMetafile(Wmf, bytes, fileName, limits);
}

Expected<QImage> readEmfFigure(const QByteArray& bytes, const QString& fileName,
                               const DecodeLimits& limits)
{
    return readMetafile(Emf, bytes, fileName, limits);
}

} // namespace veve

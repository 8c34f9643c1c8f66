#include "formats/sealexport.h"

#include "formats/exportjob.h"
#include "session/sealsession.h"

#include <QCoreApplication>

namespace veve {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::SealExport)
};

} // namespace

Expected<void> outputSizeFits(const SealSession& session)
{
    const QSize size = session.outputBitmapSize(OutputSizeRule::Export);
    if (size.width() <= MaxExportSide && size.height() <= MaxExportSide)
        return {};
    return fail(
        Text::tr("The picture would be %1 x %2 pixels; at most %3 pixels a side are written. "
                 "Lower the zoom or the seal's size.")
            .arg(size.width())
            .arg(size.height())
            .arg(MaxExportSide));
}

Expected<void> exportSeal(const SealSession& session, const QString& path, ExportType type, int dpi)
{
    // Nothing asks it to stop: it is written, or it failed.
    const Expected<ExportOutcome> done = ExportJob::ofSeal(session, type, dpi).run(path);
    if (!done)
        return fail(done.error());
    return {};
}

} // namespace veve

#include "pipeline/stamprun.h"

#include "formats/pdfstamp.h"
#include "formats/stamppicture.h"
#include "render/random.h"
#include "session/sealsession.h"

namespace veve {

Expected<QStringList> stampWithSeal(const SealSession& session, const RenderOptions& o,
                                    const BuildInputs& inputs, DesignLibrary* library)
{
    StampSeal seal = stampSealOf(session.vectorSeal());
    const int dpi = o.stamp.flattenDpi;
    if (dpi > 0 && !o.impression) {
        seal.picture = [&session, dpi](int) { return flatStampPicture(session, dpi); };
    } else if (dpi > 0) {
        seal.picture = [&, dpi](int page) -> Expected<QImage> {
            RenderOptions own = o;
            own.impression = *o.impression + std::uint64_t(page);
            Random random;
            SealSession varied(session.model().faces(), random);
            QStringList warnings; // said once, when the seal was first built
            if (Expected<void> built = buildSeal(varied, library, own, inputs, warnings); !built)
                return fail(std::move(built).error());
            return flatStampPicture(varied, dpi);
        };
    }
    return stampFile(o.stampFile, o.outputFile, seal, o.stamp);
}

} // namespace veve

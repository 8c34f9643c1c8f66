/*
 * Stamps a seal onto a PDF's pages. stampDocument reads the page sizes and signature state, and
 * refuses a signed document unless forced. It then turns the plan into a StampOrder of placements,
 * whole seals first and then slices across an edge, and hands the order to stampInDecoder for the
 * bytes. For flattened stamps, Pictures renders the seal once per page that needs it and appends
 * the picture to the order; placements then refer to pictures by their index. stampFile wraps all
 * this with a bounded read and a whole-file write.
 */
#include "formats/pdfstamp.h"

#include "decode/documentreader.h"
#include "formats/exporter.h"
#include "formats/inputfile.h"
#include "formats/vectorexport.h"
#include "render/vectorseal.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace veve {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(veve::PdfStamp)
};

QString shown(const QString& file)
{
    return file.isEmpty() ? Text::tr("the document") : file;
}

// Straight (not premultiplied) RGB and alpha, as the PDF image and its soft mask hold them.
SealPicture pictureOf(const QImage& image)
{
    // ARGB32, unlike its premultiplied form, holds colour channels that need no dividing by alpha.
    // The RGB buffer takes 3 bytes a pixel and the mask 1.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    SealPicture p;
    p.width = argb.width();
    p.height = argb.height();
    p.rgb.resize(qsizetype(p.width) * p.height * 3);
    p.alpha.resize(qsizetype(p.width) * p.height);
    char* rgb = p.rgb.data();
    char* alpha = p.alpha.data();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            *rgb++ = char(qRed(line[x]));
            *rgb++ = char(qGreen(line[x]));
            *rgb++ = char(qBlue(line[x]));
            *alpha++ = char(qAlpha(line[x]));
        }
    }
    return p;
}

// The pictures of a flattened stamp, one per page that asks (from 1), made once each.
class Pictures {
public:
    // Both are held by reference, so the seal and the order must outlive the Pictures.
    Pictures(const StampSeal& seal, StampOrder& order) : seal_(seal), order_(order) {}

    Expected<qint32> indexFor(int page)
    {
        // A page already rendered reuses its index, so a page named twice, or a straddle group's
        // first page, costs only one picture.
        if (auto it = index_.find(page); it != index_.end())
            return it->second;
        Expected<QImage> image = seal_.picture(page);
        if (!image)
            return fail(std::move(image).error());
        order_.pictures.push_back(pictureOf(*image));
        const qint32 i = qint32(order_.pictures.size() - 1);
        index_.emplace(page, i);
        return i;
    }

private:
    const StampSeal& seal_;
    StampOrder& order_;
    std::map<int, qint32> index_;
};

// The sizes of the straddle's groups: as equal as can be, none larger than `most`.
std::vector<int> groupSizes(int pages, int most)
{
    // For example, 41 pages at most 20 a group make 3 groups. 41 / 3 is 13 with 2 over, so the
    // sizes are 14, 14 and 13.
    const int groups = (pages + most - 1) / most;
    std::vector<int> sizes(size_t(groups), pages / groups);
    for (int i = 0; i < pages % groups; ++i)
        ++sizes[size_t(i)];
    return sizes;
}

// Slice `i` of `k` on a page of the shown size: the slice's clip in the seal, the seal's
// centre on the page. Page 1 lies on top, so the later pages reach further out.
SealPlacement slice(StraddleEdge edge, int i, int k, QSizeF seal, const DocumentPage& page,
                    const StampPlan& plan)
{
    SealPlacement p;
    const double inset = plan.straddleInsetMm;
    const double w = seal.width();
    const double h = seal.height();
    if (edge == StraddleEdge::Right || edge == StraddleEdge::Left) {
        const double s = w / k;
        // On the left and top edges j runs backwards, so on every edge page 1 (i = 0) shows the
        // slice of the seal on the page's inner side.
        const int j = edge == StraddleEdge::Right ? i : k - 1 - i;
        p.clipMm = QRectF(j * s, 0, s, h);
        // Across the edge, the centre defaults to the middle of the page's height.
        const double y = plan.straddleAtMm.value_or(page.heightMm / 2);
        // Every slice lands on the same strip of width s inside the edge. Take the right edge with
        // a 30 mm seal cut in 3. Slice 0 has its clip at 0 to 10 mm and its centre at width -
        // inset + 5, which puts the seal's left side at width - inset - 10. That clip therefore
        // covers the last 10 mm before the inset edge. Slice 1 sits 10 mm further left and shows
        // 10 to 20 mm in the same strip.
        const double x = edge == StraddleEdge::Right ? page.widthMm - inset + w / 2 - (j + 1) * s
                                                     : inset + w / 2 - j * s;
        p.centreMm = QPointF(x, y);
    } else {
        const double s = h / k;
        const int j = edge == StraddleEdge::Bottom ? i : k - 1 - i;
        p.clipMm = QRectF(0, j * s, w, s);
        const double x = plan.straddleAtMm.value_or(page.widthMm / 2);
        const double y = edge == StraddleEdge::Bottom ? page.heightMm - inset + h / 2 - (j + 1) * s
                                                      : inset + h / 2 - j * s;
        p.centreMm = QPointF(x, y);
    }
    return p;
}

Expected<void> planStraddle(const DocumentPages& info, const StampSeal& seal, const StampPlan& plan,
                            Pictures* pictures, StampOrder& order, QStringList& notices)
{
    Expected<std::vector<int>> pages =
        plan.straddlePages.resolve(int(info.pages.size()), QStringLiteral("--straddle-pages"));
    if (!pages)
        return fail(std::move(pages).error());
    // Fewer than two pages is not a failure. The notice tells the user, and the whole seals are
    // still placed.
    if (pages->size() < 2) {
        notices << Text::tr("a seal across the edges needs two pages or more; the "
                            "selection names %1, so none is placed")
                       .arg(pages->size());
        return {};
    }
    size_t at = 0;
    // A straddleMax below 2 counts as 2.
    for (const int k : groupSizes(int(pages->size()), std::max(2, plan.straddleMax))) {
        const int first = (*pages)[at];
        for (int i = 0; i < k; ++i, ++at) {
            const int page = (*pages)[at];
            SealPlacement p =
                slice(*plan.straddle, i, k, seal.sizeMm, info.pages[size_t(page - 1)], plan);
            // Placements use page indexes from 0, while page lists number pages from 1.
            p.page = page - 1;
            if (pictures) {
                // One impression cut into slices: the group's first page's.
                Expected<qint32> index = pictures->indexFor(first);
                if (!index)
                    return fail(std::move(index).error());
                p.picture = *index;
            }
            order.placements.push_back(p);
        }
    }
    return {};
}

Expected<void> planWhole(const DocumentPages& info, const StampPlan& plan, Pictures* pictures,
                         StampOrder& order)
{
    Expected<std::vector<int>> pages =
        plan.pages.resolve(int(info.pages.size()), QStringLiteral("--pages"));
    if (!pages)
        return fail(std::move(pages).error());
    for (const int page : *pages) {
        const DocumentPage& shownPage = info.pages[size_t(page - 1)];
        SealPlacement p;
        p.page = page - 1;
        // By default the centre is 40 mm in from the right and 50 mm up from the bottom of each
        // page as shown.
        p.centreMm = plan.atMm.value_or(QPointF(shownPage.widthMm - DefaultAtFromRightMm,
                                                shownPage.heightMm - DefaultAtFromBottomMm));
        if (pictures) {
            Expected<qint32> index = pictures->indexFor(page);
            if (!index)
                return fail(std::move(index).error());
            p.picture = *index;
        }
        order.placements.push_back(p);
    }
    return {};
}

} // namespace

StampSeal stampSealOf(const VectorSeal& seal)
{
    return {pdfDocument(seal), seal.sizeMm(), {}};
}

Expected<DocumentPages> documentPages(const QByteArray& document, const QString& file)
{
    auto read = readDocumentPages(document);
    if (auto* failure = std::get_if<DocumentFailure>(&read))
        return fail(documentFailure(*failure, file));
    return std::get<DocumentPages>(std::move(read));
}

Expected<StampedDocument> stampDocument(const QByteArray& document, const StampSeal& seal,
                                        const StampPlan& plan, const QString& file)
{
    Expected<DocumentPages> info = documentPages(document, file);
    if (!info)
        return fail(std::move(info).error());
    // Signatures are checked before any placement is planned or any picture rendered.
    if (info->signedDocument && !plan.force)
        return fail(Text::tr("%1 carries digital signatures, which stamping invalidates; "
                             "--force stamps it all the same")
                        .arg(shown(file)),
                    file, QStringLiteral("signed"));
    StampedDocument done;
    StampOrder order;
    order.sealPdf = seal.pdf;
    order.sealMm = seal.sizeMm;
    // Out-of-range opacity is clamped rather than refused: 0 becomes 1 % and 150 becomes 100 %.
    order.opacity = std::clamp(plan.opacityPercent, 1, 100) / 100.0;
    order.multiply = plan.multiply;
    std::optional<Pictures> pictures;
    // Flattening needs the seal's picture callback. Vector stamps never make Pictures, so their
    // placements get no picture index.
    if (plan.flattenDpi > 0) {
        if (!seal.picture)
            return fail(Text::tr("no picture of the seal to flatten"), file);
        pictures.emplace(seal, order);
    }
    // pictures is destroyed before order, which it refers to.
    Pictures* flat = pictures ? &*pictures : nullptr;
    if (auto whole = planWhole(*info, plan, flat, order); !whole)
        return fail(std::move(whole).error());
    if (plan.straddle) {
        if (auto across = planStraddle(*info, seal, plan, flat, order, done.notices); !across)
            return fail(std::move(across).error());
    }
    // Either page list alone may select nothing, through --pages none or too few straddle pages.
    // Only when neither places a seal is it a usage failure.
    if (order.placements.empty())
        return fail(Failure::usage(
            Text::tr("nothing to stamp: --pages is none and no seal goes across the edges"),
            QStringLiteral("--pages")));
    auto stamped = stampInDecoder(document, order);
    if (auto* failure = std::get_if<DocumentFailure>(&stamped))
        return fail(documentFailure(*failure, file));
    done.bytes = std::get<QByteArray>(std::move(stamped));
    return done;
}

Expected<QStringList> stampFile(const QString& in, const QString& out, const StampSeal& seal,
                                const StampPlan& plan)
{
    // What is read is bounded, not what the file reports: a device or a FIFO is refused.
    Expected<QByteArray> document = readInputFile(in, MaxDocumentBytes);
    if (!document)
        return fail(std::move(document).error());
    // The input path also names the document in every message.
    Expected<StampedDocument> stamped = stampDocument(*document, seal, plan, in);
    if (!stamped)
        return fail(std::move(stamped).error());
    // The output is written only after stamping has succeeded.
    if (Expected<void> written = writeWholeFile(stamped->bytes, out); !written)
        return fail(std::move(written).error());
    return stamped->notices;
}

} // namespace veve

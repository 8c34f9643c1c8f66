#include "decode/documentjobs.h"

#include "decode/documentprotocol.h"

// qpdf 11 without its old smart pointer.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>
#include <qpdf/RandomDataProvider.hh>

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <optional>
#include <sstream>

#include <sys/random.h>

namespace veve {

namespace {

constexpr double PointsPerMm = 72.0 / 25.4;

// The sandbox allows getrandom() but no open(): qpdf's own provider reads /dev/urandom.
class SystemRandom : public RandomDataProvider {
public:
    void provideRandomData(unsigned char* data, size_t len) override
    {
        while (len > 0) {
            const ssize_t n = ::getrandom(data, len, 0);
            if (n <= 0)
                continue;
            data += n;
            len -= size_t(n);
        }
    }
};

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

std::optional<Box> boxOf(QPDFObjectHandle h)
{
    if (!h.isRectangle())
        return std::nullopt;
    const QPDFObjectHandle::Rectangle r = h.getArrayAsRectangle();
    Box b{std::min(r.llx, r.urx), std::min(r.lly, r.ury), std::max(r.llx, r.urx),
          std::max(r.lly, r.ury)};
    if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) ||
        !std::isfinite(b.y1))
        return std::nullopt;
    return b;
}

// How a page is shown: its crop box (inside its media box), turned, in units of its own.
struct PageFrame {
    Box crop;
    int rotation = 0;
    double unit = 1; // /UserUnit: points per unit

    double mmPerUnit() const { return unit / PointsPerMm; }
    bool quarter() const { return rotation == 90 || rotation == 270; }
    double shownWidth() const { return quarter() ? crop.height() : crop.width(); }
    double shownHeight() const { return quarter() ? crop.width() : crop.height(); }
};

// The US Letter page viewers assume when a page states no usable media box.
constexpr Box DefaultMedia{0, 0, 612, 792};

PageFrame frameOf(QPDFPageObjectHelper& page)
{
    PageFrame f;
    const Box media = boxOf(page.getMediaBox()).value_or(DefaultMedia);
    Box crop = boxOf(page.getCropBox()).value_or(media);
    crop = {std::max(crop.x0, media.x0), std::max(crop.y0, media.y0), std::min(crop.x1, media.x1),
            std::min(crop.y1, media.y1)};
    f.crop = crop.width() > 0 && crop.height() > 0 ? crop : media;
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (rotate.isInteger()) {
        const long long r = ((rotate.getIntValue() % 360) + 360) % 360;
        f.rotation = r % 90 == 0 ? int(r) : 0; // as viewers, which ignore other turns
    }
    QPDFObjectHandle unit = page.getObjectHandle().getKey("/UserUnit");
    if (unit.isNumber() && unit.getNumericValue() > 0 && std::isfinite(unit.getNumericValue()))
        f.unit = unit.getNumericValue();
    return f;
}

bool isSigned(QPDF& pdf)
{
    QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
    if (!form.isDictionary())
        return false;
    QPDFObjectHandle flags = form.getKey("/SigFlags");
    if (flags.isInteger() && (flags.getIntValue() & 1))
        return true;
    QPDFAcroFormDocumentHelper fields(pdf);
    for (QPDFFormFieldObjectHelper& field : fields.getFormFields()) {
        if (field.getFieldType() == "/Sig" && !field.getValue().isNull())
            return true;
    }
    return false;
}

bool looksLikePdf(const QByteArray& document)
{
    // As readers do: the header may come after some bytes of junk.
    return document.left(1024).contains("%PDF-");
}

DocumentFailure failureOf(const QPDFExc& e)
{
    if (e.getErrorCode() == qpdf_e_password)
        return {DocumentError::Encrypted, QString::fromStdString(e.getMessageDetail())};
    return {DocumentError::Damaged, QString::fromStdString(e.getMessageDetail())};
}

// Opens the document, or says why not. qpdf repairs what it can; what it cannot is an error.
template <typename Use>
bool withDocument(const QByteArray& document, const DecoderWrite& write, Use use)
{
    const auto refuse = [&write](const DocumentFailure& f) {
        const QByteArray answer = failureAnswer(f);
        return write(answer.constData(), answer.size());
    };
    if (!looksLikePdf(document))
        return refuse({DocumentError::NotPdf, {}});
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("document", document.constData(), size_t(document.size()));
        QPDFPageDocumentHelper pages(pdf);
        if (pages.getAllPages().empty())
            return refuse({DocumentError::NoPages, {}});
        return use(pdf, refuse);
    } catch (const QPDFExc& e) {
        return refuse(failureOf(e));
    } catch (const std::bad_alloc&) {
        return refuse({DocumentError::NoMemory, {}});
    } catch (const std::exception& e) {
        return refuse({DocumentError::Damaged, QString::fromLocal8Bit(e.what())});
    }
}

// PDF's six numbers of an affine map: x' = a x + c y + e, y' = b x + d y + f.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // This map after `m`: first m, then this.
    Matrix after(const Matrix& m) const
    {
        return {a * m.a + c * m.b, b * m.a + d * m.b,     a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.e + c * m.f + e, b * m.e + d * m.f + f};
    }
    static Matrix translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
    // Counter-clockwise by a quarter turn or several.
    static Matrix turn(int degrees)
    {
        switch (degrees) {
        case 90:
            return {0, 1, -1, 0, 0, 0};
        case 180:
            return {-1, 0, 0, -1, 0, 0};
        case 270:
            return {0, -1, 1, 0, 0, 0};
        default:
            return {};
        }
    }
};

void number(std::ostringstream& out, double v)
{
    out << QUtil::double_to_string(std::abs(v) < 1e-9 ? 0 : v, 6) << ' ';
}

void matrixOps(std::ostringstream& out, const Matrix& m)
{
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f})
        number(out, v);
    out << "cm\n";
}

// The point of the page's own space under a point of the page as shown (units from the
// shown top-left corner).
void userPoint(const PageFrame& f, double u, double v, double& x, double& y)
{
    const Box& c = f.crop;
    switch (f.rotation) {
    case 90:
        x = c.x0 + v, y = c.y0 + u;
        break;
    case 180:
        x = c.x1 - u, y = c.y0 + v;
        break;
    case 270:
        x = c.x1 - v, y = c.y1 - u;
        break;
    default:
        x = c.x0 + u, y = c.y1 - v;
        break;
    }
}

struct Seals {
    QPDFObjectHandle form;
    Box formBox;
    std::vector<QPDFObjectHandle> pictures;
    QPDFObjectHandle ink; // the ExtGState
};

// The operators that draw one placement; `name` is the seal's resource name on the page.
std::string placementOps(const PageFrame& f, const StampOrder& order, const SealPlacement& p,
                         const Seals& seals, const std::string& name, const std::string& ink)
{
    const double w = order.sealMm.width() * PointsPerMm;
    const double h = order.sealMm.height() * PointsPerMm;
    double x = 0, y = 0;
    userPoint(f, p.centreMm.x() / f.mmPerUnit(), p.centreMm.y() / f.mmPerUnit(), x, y);
    // The seal upright on the page as shown, at its true size whatever the page's unit.
    const Matrix place = Matrix::translate(x, y)
                             .after(Matrix::turn(f.rotation))
                             .after(Matrix::scale(1 / f.unit, 1 / f.unit))
                             .after(Matrix::translate(-w / 2, -h / 2));
    std::ostringstream out;
    out << "q\n/" << ink << " gs\n";
    matrixOps(out, place);
    if (!p.clipMm.isEmpty()) {
        number(out, p.clipMm.x() * PointsPerMm);
        number(out, h - (p.clipMm.y() + p.clipMm.height()) * PointsPerMm);
        number(out, p.clipMm.width() * PointsPerMm);
        number(out, p.clipMm.height() * PointsPerMm);
        out << "re W n\n";
    }
    if (p.picture < 0) {
        const Box& b = seals.formBox;
        matrixOps(
            out,
            Matrix::scale(w / b.width(), h / b.height()).after(Matrix::translate(-b.x0, -b.y0)));
    } else {
        matrixOps(out, Matrix::scale(w, h));
    }
    out << '/' << name << " Do\nQ\n";
    return out.str();
}

QPDFObjectHandle pictureObject(QPDF& pdf, const SealPicture& picture)
{
    const auto image = [&pdf, &picture](const QByteArray& bytes, const char* space) {
        // Compressed here: the writer copies every stream as it finds it. qCompress puts the
        // length before zlib's own stream.
        const QByteArray packed = qCompress(bytes, 6).mid(4);
        QPDFObjectHandle s = pdf.newStream(packed.toStdString());
        QPDFObjectHandle dict = s.getDict();
        dict.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
        dict.replaceKey("/Width", QPDFObjectHandle::newInteger(picture.width));
        dict.replaceKey("/Height", QPDFObjectHandle::newInteger(picture.height));
        dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(space));
        dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
        return s;
    };
    QPDFObjectHandle colour = image(picture.rgb, "/DeviceRGB");
    colour.getDict().replaceKey("/SMask", image(picture.alpha, "/DeviceGray"));
    return colour;
}

// The seal's form, copied from its own PDF into the document; none when that PDF is unusable.
std::optional<Box> importSeal(QPDF& pdf, QPDF& sealPdf, const StampOrder& order, Seals& seals)
{
    sealPdf.setSuppressWarnings(true);
    sealPdf.processMemoryFile("seal", order.sealPdf.constData(), size_t(order.sealPdf.size()));
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(sealPdf).getAllPages();
    if (pages.empty())
        return std::nullopt;
    QPDFObjectHandle form = pages.front().getFormXObjectForPage(false);
    const std::optional<Box> box = boxOf(form.getDict().getKey("/BBox"));
    if (!box || box->width() <= 0 || box->height() <= 0)
        return std::nullopt;
    seals.form = pdf.copyForeignObject(form);
    seals.formBox = *box;
    return box;
}

bool picturesValid(const StampOrder& order)
{
    for (const SealPicture& p : order.pictures) {
        const qint64 pixels = qint64(p.width) * p.height;
        if (p.width <= 0 || p.height <= 0 || p.rgb.size() != pixels * 3 || p.alpha.size() != pixels)
            return false;
    }
    return true;
}

// The page's resources of its own, with dictionaries of its own for what the stamp adds.
QPDFObjectHandle ownDictionary(QPDFObjectHandle resources, const char* key)
{
    QPDFObjectHandle d = resources.getKey(key);
    d = d.isDictionary() ? d.shallowCopy() : QPDFObjectHandle::newDictionary();
    resources.replaceKey(key, d);
    return d;
}

void stampPage(QPDF& pdf, QPDFPageObjectHelper& page, const StampOrder& order,
               const std::vector<const SealPlacement*>& placements, const Seals& seals)
{
    const PageFrame f = frameOf(page);
    // Resources of the page's own: pages that share theirs would each add to all the others'.
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    resources =
        resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
    page.getObjectHandle().replaceKey("/Resources", resources);
    QPDFObjectHandle xobjects = ownDictionary(resources, "/XObject");
    QPDFObjectHandle states = ownDictionary(resources, "/ExtGState");
    int inkSuffix = 0;
    const std::string ink = resources.getUniqueResourceName("/VeveInk", inkSuffix).substr(1);
    states.replaceKey("/" + ink, seals.ink);
    std::string ops = "Q\n";
    int suffix = 0;
    std::map<qint32, std::string> names; // one name for each seal the page shows
    for (const SealPlacement* p : placements) {
        std::string& name = names[p->picture];
        if (name.empty()) {
            name = resources.getUniqueResourceName("/VeveSeal", suffix).substr(1);
            xobjects.replaceKey("/" + name,
                                p->picture < 0 ? seals.form : seals.pictures[size_t(p->picture)]);
        }
        ops += placementOps(f, order, *p, seals, name, ink);
    }
    // The page's own drawing in a saved state: whatever state it leaves, the seal starts clean.
    page.addPageContents(pdf.newStream("q\n"), true);
    page.addPageContents(pdf.newStream(ops), false);
}

// Whether the written document reads back with all its pages: qpdf reads some damaged page
// trees that it then writes without them, and such a file must not be handed on as stamped.
bool readsBack(const std::shared_ptr<Buffer>& buffer, size_t pageCount)
{
    try {
        QPDF written;
        written.setSuppressWarnings(true);
        written.processMemoryFile("stamped", reinterpret_cast<const char*>(buffer->getBuffer()),
                                  buffer->getSize());
        return QPDFPageDocumentHelper(written).getAllPages().size() == pageCount;
    } catch (const std::exception&) {
        return false;
    }
}

bool writeDocument(QPDF& pdf, const DecoderWrite& write, std::optional<size_t> pageCount = {})
{
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // Streams are copied as they are, compressed or not: the document's own are not
    // recompressed (which cost more than the rest of the stamp), and the seal's are small or
    // compressed already.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.setCompressStreams(false);
    writer.write();
    std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    if (pageCount && !readsBack(buffer, *pageCount)) {
        const QByteArray refusal =
            failureAnswer({DocumentError::Damaged,
                           QStringLiteral("its page tree cannot be written again whole")});
        return write(refusal.constData(), refusal.size());
    }
    const char head = decoder::StampedAnswer;
    return write(&head, 1) &&
           write(reinterpret_cast<const char*>(buffer->getBuffer()), qint64(buffer->getSize()));
}

} // namespace

bool answerDocumentPages(const QByteArray& rest, const DecoderWrite& write)
{
    return withDocument(rest, write, [&write](QPDF& pdf, const auto&) {
        DocumentPages info;
        info.signedDocument = isSigned(pdf);
        info.encrypted = pdf.isEncrypted();
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            const PageFrame f = frameOf(page);
            info.pages.push_back(
                {f.shownWidth() * f.mmPerUnit(), f.shownHeight() * f.mmPerUnit(), f.rotation});
        }
        const QByteArray answer = pagesAnswer(info);
        return write(answer.constData(), answer.size());
    });
}

bool answerStamp(const QByteArray& rest, const DecoderWrite& write)
{
    StampOrder order;
    QByteArray document;
    if (!readStampRequest(rest, order, document) || !picturesValid(order) ||
        order.sealMm.width() <= 0 || order.sealMm.height() <= 0)
        return false;
    return withDocument(document, write, [&](QPDF& pdf, const auto& refuse) {
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        std::vector<std::vector<const SealPlacement*>> byPage(pages.size());
        for (const SealPlacement& p : order.placements) {
            if (p.page < 0 || size_t(p.page) >= pages.size() ||
                p.picture >= qint32(order.pictures.size()))
                return refuse({DocumentError::Failed, QStringLiteral("a seal off the document")});
            byPage[size_t(p.page)].push_back(&p);
        }
        Seals seals;
        QPDF sealPdf;
        if (!importSeal(pdf, sealPdf, order, seals))
            return refuse({DocumentError::Failed, QStringLiteral("the seal's PDF is unusable")});
        for (const SealPicture& picture : order.pictures)
            seals.pictures.push_back(pdf.makeIndirectObject(pictureObject(pdf, picture)));
        QPDFObjectHandle ink = QPDFObjectHandle::newDictionary();
        ink.replaceKey("/Type", QPDFObjectHandle::newName("/ExtGState"));
        const double alpha = std::clamp(order.opacity, 0.0, 1.0);
        ink.replaceKey("/CA", QPDFObjectHandle::newReal(alpha, 4));
        ink.replaceKey("/ca", QPDFObjectHandle::newReal(alpha, 4));
        ink.replaceKey("/BM", QPDFObjectHandle::newName(order.multiply ? "/Multiply" : "/Normal"));
        seals.ink = pdf.makeIndirectObject(ink);
        for (size_t i = 0; i < pages.size(); ++i) {
            if (!byPage[i].empty())
                stampPage(pdf, pages[i], order, byPage[i], seals);
        }
        return writeDocument(pdf, write, pages.size());
    });
}

void preloadDocuments()
{
    static SystemRandom random;
    QUtil::setRandomDataProvider(&random);
    // One small document read and written: whatever qpdf sets up on first use is in place.
    static const char tiny[] =
        "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type"
        "/Pages/Kids[3 0 R]/Count 1>>endobj\n3 0 obj<</Type/Page/Parent 2 0 "
        "R/MediaBox[0 0 10 10]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";
    const auto discard = [](const char*, qint64) { return true; };
    withDocument(QByteArray::fromRawData(tiny, sizeof tiny - 1), discard,
                 [&discard](QPDF& pdf, const auto&) { return writeDocument(pdf, discard); });
}

} // namespace veve

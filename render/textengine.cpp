#include "render/textengine.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace veve {

namespace {

// Outlines are taken at this em size and scaled; large enough that metric rounding is lost.
constexpr int kReferencePixels = 1000;
// Bounds the outline cache; a seal uses a few dozen strings.
constexpr qsizetype kMaxOutlines = 4096;
// The face whose substitute stands in for unknown names: every preset's default.
const QString kDefaultFace = QStringLiteral("宋体");

int weightOf(int step)
{
    step = std::clamp(step, 0, 10);
    return step == 0 ? 400 : step * 100;
}

// A CJK face reports no trustworthy average width (Noto gives a full advance, AR PL half of
// one); the layouts count on half a full-width advance.
bool isCjk(const QString& family)
{
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return systems.contains(QFontDatabase::SimplifiedChinese) ||
           systems.contains(QFontDatabase::TraditionalChinese) ||
           systems.contains(QFontDatabase::Japanese);
}

int heaviestWeight(const QString& family)
{
    int heaviest = 0;
    for (const QString& style : QFontDatabase::styles(family))
        heaviest = std::max(heaviest, QFontDatabase::weight(family, style));
    return heaviest;
}

// usWinAscent and usWinDescent: the cell the text layouts were measured with. false when the
// face has no usable OS/2 table.
bool winMetrics(const QFont& font, qreal* ascent, qreal* descent)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (os2.size() < 78 || raw.unitsPerEm() <= 0)
        return false;
    const auto u16 = [&](int at) { return qFromBigEndian<quint16>(os2.constData() + at); };
    const qreal scale = kReferencePixels / raw.unitsPerEm();
    *ascent = u16(74) * scale;
    *descent = u16(76) * scale;
    return *ascent + *descent > 0;
}

qreal fullWidthAdvance(const QFontMetricsF& m)
{
    for (const char32_t c : {U'\u4E00', U'\u56FD'}) {
        if (m.inFontUcs4(c))
            return m.horizontalAdvance(QString::fromUcs4(&c, 1));
    }
    return 0;
}

// Controls, unassigned code points and the full-width images of ASCII controls and space
// (U+FEE0..U+FF00, U+FF5F, U+FF60) would come out as missing-glyph boxes or stray Arabic
// forms; they draw as a blank full-width cell.
bool blank(char32_t c)
{
    if ((c >= 0xFEE0 && c <= 0xFF00) || c == 0xFF5F || c == 0xFF60)
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate:
        return true;
    default:
        return false;
    }
}

// A Latin face has no full-width forms; a font engine would borrow them from a Chinese face,
// so codes set in Arial would come out in a Song. The face's own letter or digit is drawn in
// the cell instead, from its left edge, as the face sets it.
char32_t ownForm(char32_t c, const QRawFont& latin)
{
    if (c < 0xFF01 || c > 0xFF5E || !latin.isValid() || latin.supportsCharacter(c))
        return c;
    const char32_t ascii = c - 0xFEE0;
    return latin.supportsCharacter(ascii) ? ascii : c;
}

QString drawable(const QString& text, const QRawFont& latin)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A surrogate pair is one character; a surrogate without its partner stays one.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (blank(c)) {
            out += QChar(0x3000);
        } else {
            c = ownForm(c, latin);
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

// Calls f(first, end) for the element range of every contour of the path.
template <typename F> void forEachContour(const QPainterPath& path, F f)
{
    int first = 0;
    for (int i = 1; i <= path.elementCount(); ++i) {
        if (i == path.elementCount() || path.elementAt(i).isMoveTo()) {
            f(first, i);
            first = i;
        }
    }
}

// Signed area of all contours, control points taken as polygon corners: tells which side of
// a contour is ink (TrueType and CFF faces wind opposite ways).
qreal signedArea(const QPainterPath& path)
{
    qreal area = 0;
    forEachContour(path, [&](int first, int end) {
        for (int j = first; j < end; ++j) {
            const QPointF a = path.elementAt(j);
            const QPointF b = path.elementAt(j + 1 < end ? j + 1 : first);
            area += a.x() * b.y() - b.x() * a.y();
        }
    });
    return area;
}

QPointF unit(QPointF v)
{
    const qreal l = std::hypot(v.x(), v.y());
    return l > 0 ? v / l : QPointF();
}

// Moves every point of one contour (elements first to end) outwards by half the strength,
// mitred at corners and clipped at sharp ones: FreeType's emboldening. A stroked outline
// would do the same but costs four times as much to fill.
void emboldenContour(const QPainterPath& in, QPainterPath& out, int first, int end, qreal half,
                     qreal side)
{
    const int n = end - first;
    const auto at = [&](int k) { return QPointF(in.elementAt(first + (k % n + n) % n)); };
    for (int k = 0; k < n; ++k) {
        const QPointF p = at(k);
        int back = 1;
        int ahead = 1;
        while (back < n && at(k - back) == p)
            ++back;
        while (ahead < n && at(k + ahead) == p)
            ++ahead;
        const QPointF din = unit(p - at(k - back));
        const QPointF dout = unit(at(k + ahead) - p);
        const qreal d = 1 + QPointF::dotProduct(din, dout);
        QPointF shift;
        if (d > 0.0625) { // not a hairpin turn
            const QPointF normals = side * QPointF(din.y() + dout.y(), -din.x() - dout.x());
            const qreal convex = side * (din.x() * dout.y() - din.y() * dout.x());
            shift = normals * half / std::max(d, convex);
        }
        // Grown to the right and upwards, so the left edge and the baseline stay put.
        out.setElementPositionAt(first + k, p.x() + shift.x() + half, p.y() + shift.y() - half);
    }
}

QPainterPath emboldened(const QPainterPath& glyphs, qreal strength)
{
    QPainterPath out = glyphs;
    const qreal side = signedArea(glyphs) < 0 ? -1 : 1;
    forEachContour(glyphs, [&](int first, int end) {
        emboldenContour(glyphs, out, first, end, strength / 2, side);
    });
    return out;
}

QString faceKey(const QString& family, int weight)
{
    return family + QChar(0x1F) + QString::number(weight);
}

} // namespace

TextEngine::TextEngine(const FaceCatalogue& faces) : catalogue_(faces) {}

QString TextEngine::fallbackFamily() const
{
    const QString song = catalogue_.family(kDefaultFace);
    if (QFontDatabase::hasFamily(song))
        return song;
    const QStringList chinese = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    return chinese.isEmpty() ? QString() : chinese.first();
}

QString TextEngine::familyFor(const QString& face)
{
    const auto found = families_.constFind(face);
    if (found != families_.cend())
        return *found;
    // fontconfig would answer an unknown name with a face without Chinese glyphs, whose
    // metrics would then size the cell.
    QString family = face.isEmpty() ? QString() : catalogue_.family(face);
    if (family.isEmpty() || !QFontDatabase::hasFamily(family))
        family = fallbackFamily();
    families_.insert(face, family);
    return family;
}

const TextEngine::Face& TextEngine::faceAt(const QString& family, int weight)
{
    const QString key = faceKey(family, weight);
    const auto found = faces_.constFind(key);
    if (found != faces_.cend())
        return *found;

    Face f;
    f.font = QFont(family);
    f.font.setPixelSize(kReferencePixels);
    f.font.setWeight(QFont::Weight(weight));
    f.font.setHintingPreference(QFont::PreferNoHinting);
    f.font.setKerning(false);
    const QFontMetricsF m(f.font);
    qreal descent = 0;
    if (!winMetrics(f.font, &f.ascent, &descent)) {
        f.ascent = m.ascent();
        descent = m.descent();
    }
    f.cellHeight = f.ascent + descent;
    const bool cjk = isCjk(family);
    const qreal full = cjk ? fullWidthAdvance(m) : 0;
    if (!cjk)
        f.latin = QRawFont::fromFont(f.font);
    f.averageWidth = full > 0 ? full / 2 : m.averageCharWidth();
    // Qt does not embolden outlines, so a face without a heavy enough weight (AR PL UMing has
    // one) is thickened by em/24 per 300 weight units, as FreeType emboldens for bold.
    const int extra = weight - std::max(heaviestWeight(family), 400);
    if (extra > 0)
        f.emboldening = kReferencePixels / 24.0 * extra / 300;
    return *faces_.insert(key, f);
}

const QPainterPath& TextEngine::outline(const QString& family, int weight, const Face& f,
                                        const QString& text)
{
    const QString key = faceKey(family, weight) + QChar(0x1F) + text;
    const auto found = outlines_.constFind(key);
    if (found != outlines_.cend())
        return *found;
    if (outlines_.size() >= kMaxOutlines)
        outlines_.clear();

    QPainterPath glyphs;
    glyphs.addText(0, f.ascent, f.font, drawable(text, f.latin));
    // Glyph contours may overlap; fonts are rasterised non-zero, not odd-even as addText sets.
    glyphs.setFillRule(Qt::WindingFill);
    if (f.emboldening > 0)
        glyphs = emboldened(glyphs, f.emboldening);
    return *outlines_.insert(key, glyphs);
}

void TextEngine::drawText(InkSurface& canvas, const QString& face, int angle, int x, int y,
                          int height, int width, int weight, const QString& text, QColor ink)
{
    if (height <= 0 || text.isEmpty())
        return;
    const QString family = familyFor(face);
    const int w = weightOf(weight);
    const Face& f = faceAt(family, w);
    const QPainterPath& glyphs = outline(family, w, f, text);
    if (glyphs.isEmpty() || f.cellHeight <= 0)
        return;

    const qreal sy = height / f.cellHeight;
    const qreal sx = width > 0 && f.averageWidth > 0 ? width / f.averageWidth : sy;
    QTransform t;
    t.translate(x, y);
    // Normalised so that quarter turns take QTransform's exact sine and cosine.
    t.rotate((angle % 360 + 360) % 360);
    t.scale(sx, sy);
    canvas.fillGlyph(glyphs, t, ink);
}

QRectF TextEngine::inkBounds(const QString& face, int height, int width, int weight,
                             const QString& text)
{
    if (height <= 0 || text.isEmpty())
        return {};
    const QString family = familyFor(face);
    const int w = weightOf(weight);
    const Face& f = faceAt(family, w);
    const QPainterPath& glyphs = outline(family, w, f, text);
    if (glyphs.isEmpty() || f.cellHeight <= 0)
        return {};
    const qreal sy = height / f.cellHeight;
    const qreal sx = width > 0 && f.averageWidth > 0 ? width / f.averageWidth : sy;
    return QTransform::fromScale(sx, sy).mapRect(glyphs.boundingRect());
}

} // namespace veve

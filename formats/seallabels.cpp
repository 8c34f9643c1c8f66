#include "formats/seallabels.h"

#include "model/texttrim.h"
#include "render/preparetext.h"
#include "render/textengine.h"
#include "session/picturemap.h"
#include "session/sealsession.h"

#include <QTransform>

#include <nlohmann/json.hpp>

#include <numbers>

#include <cmath>

namespace veve {

namespace {

using Json = nlohmann::ordered_json;

// A tenth of a pixel is finer than any box needs and keeps the files short.
double tenth(double v)
{
    return std::round(v * 10) / 10;
}

Json corners(const PictureMap& map, const std::array<QPointF, 4>& work)
{
    Json out = Json::array();
    for (const QPointF& p : work) {
        const QPointF q = map.map(p);
        out.push_back({tenth(q.x()), tenth(q.y())});
    }
    return out;
}

Json box(const PictureMap& map, const QRectF& r)
{
    return {{"box", corners(map, {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()})}};
}

Json glyphLabel(const Glyph& g, const QString& given, const PictureMap& map, TextEngine& text)
{
    Json out{{"char", given.toStdString()}};
    const QRectF ink = text.inkBounds(g.face, g.height, g.width, g.weight, g.character);
    if (ink.isEmpty()) { // a blank cell: a control, a space, a character no face has
        out["box"] = nullptr;
        out["angle"] = nullptr;
        return out;
    }
    QTransform t;
    t.translate(g.x, g.y);
    t.rotate((g.angle % 360 + 360) % 360);
    const std::array<QPointF, 4> work = {t.map(ink.topLeft()), t.map(ink.topRight()),
                                         t.map(ink.bottomRight()), t.map(ink.bottomLeft())};
    const QPointF a = map.map(work[0]);
    const QPointF b = map.map(work[1]);
    out["box"] = corners(map, work);
    out["angle"] = tenth(std::atan2(b.y() - a.y(), b.x() - a.x()) * 180 / std::numbers::pi);
    return out;
}

// The text as given, trimmed as the layout trims it: a glyph holds the character widened to
// its full-width form (a control 0x01 becomes U+FEE1), which is not what was written.
QString givenText(const RenderTrace& trace, int n)
{
    const Param param = n == 1 ? Param::LE_TXT : n == 2 ? Param::SPE_TXT_2 : Param::TXT_CODE;
    return trimBlanks(trace.params.string(param));
}

// The given character of each glyph of text n: the layout makes one glyph per UTF-16 unit
// (or one for the whole of a one-unit text), in order.
QStringList givenCharacters(const RenderTrace& trace, int n)
{
    const QString given = givenText(trace, n);
    QStringList out;
    qsizetype at = 0;
    for (const Glyph& g : trace.glyphs) {
        if (g.text != n)
            continue;
        const QString unit = given.mid(at, g.character.size());
        if (toFullWidth(unit) != g.character)
            return {}; // not laid out from this text: keep the glyphs' own characters
        out << unit;
        at += unit.size();
    }
    return at == given.size() ? out : QStringList();
}

Json textLabels(const RenderTrace& trace, const PictureMap& map, TextEngine& text)
{
    Json texts = Json::array();
    for (int n = 1; n <= 3; ++n) {
        const QStringList given = givenCharacters(trace, n);
        QString string;
        Json chars = Json::array();
        qsizetype index = 0;
        for (const Glyph& g : trace.glyphs) {
            if (g.text != n)
                continue;
            const QString character = given.isEmpty() ? g.character : given[index];
            ++index;
            // The second cell of a character beyond U+FFFF draws nothing of its own.
            if (g.character.isEmpty())
                continue;
            string += character;
            chars.push_back(glyphLabel(g, character, map, text));
        }
        if (!chars.empty())
            texts.push_back({{"text", n}, {"string", string.toStdString()}, {"chars", chars}});
    }
    return texts;
}

Json starLabel(const RenderTrace& trace, const PictureMap& map)
{
    if (!trace.star)
        return nullptr;
    QPolygonF corners;
    for (const QPoint& p : *trace.star)
        corners << QPointF(p);
    // The star fills its outline's pixels too.
    return box(map, corners.boundingRect().adjusted(0, 0, 1, 1));
}

Json figureLabel(const RenderTrace& trace, const PictureMap& map)
{
    if (!trace.figure)
        return nullptr;
    const IntRect& f = *trace.figure;
    return box(map, QRectF(QPointF(f.left, f.top), QPointF(f.right, f.bottom)));
}

} // namespace

QByteArray sealLabelsJson(const SealSession& session, QSize picture, QPoint offset,
                          TextEngine& text)
{
    const RenderTrace& trace = session.result().trace;
    const PictureMap map(session, offset);
    const Json labels{
        {"kind", trace.drawStyle},
        {"width", picture.width()},
        {"height", picture.height()},
        {"colour", session.settings().sealColour.name().toUpper().toStdString()},
        {"texts", textLabels(trace, map, text)},
        {"star", starLabel(trace, map)},
        {"figure", figureLabel(trace, map)},
    };
    return QByteArray::fromStdString(labels.dump() + '\n');
}

} // namespace veve

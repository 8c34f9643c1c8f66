#include "formats/seallabels.h"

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

Json glyphLabel(const Glyph& g, const PictureMap& map, TextEngine& text)
{
    Json out{{"char", g.character.toStdString()}};
    const QRectF ink = text.inkBounds(g.face, g.height, g.width, g.weight, g.character);
    if (ink.isEmpty()) {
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

Json textLabels(const RenderTrace& trace, const PictureMap& map, TextEngine& text)
{
    Json texts = Json::array();
    for (int n = 1; n <= 3; ++n) {
        QString string;
        Json chars = Json::array();
        for (const Glyph& g : trace.glyphs) {
            // The second cell of a character beyond U+FFFF draws nothing of its own.
            if (g.text != n || g.character.isEmpty())
                continue;
            string += g.character;
            chars.push_back(glyphLabel(g, map, text));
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

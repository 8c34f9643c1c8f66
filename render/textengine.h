#pragma once

#include "model/facecatalogue.h"
#include "render/inksurface.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

namespace veve {

/// Draws seal characters onto the work canvas the way the layouts expect of a font engine:
/// a face chosen by its offered name, sized by cell height (ascent + descent), stretched to an
/// average character width, weighted in steps of 100 and turned about the top-left corner of
/// its cell, filled aliased in one colour on a transparent background.
///
/// Faces, their metrics and the outlines of the strings drawn are cached at one reference
/// size, so a repeated character costs only a transform and a fill. Keeps its own copy of the
/// catalogue. Not thread-safe; needs a QGuiApplication.
class TextEngine {
public:
    explicit TextEngine(const FaceCatalogue& faces);

    /// Draws text with the top-left corner of its unrotated cell on (x, y), turned angle
    /// degrees clockwise about that corner. height: cell height in pixels; width: average
    /// character width in pixels, 0 or below for the face's own proportions (a full-width
    /// character of a CJK face comes out 2 x width wide); weight: step 0 to 10, weight x 100,
    /// 0 meaning regular. A height of 0 or below draws nothing. Controls, unassigned code
    /// points, lone surrogates and the widened ASCII controls and space (U+FEE0..U+FF00,
    /// U+FF5F, U+FF60) leave their cells blank.
    void drawText(InkSurface& canvas, const QString& face, int angle, int x, int y, int height,
                  int width, int weight, const QString& text, QColor ink);

    /// The box that drawText(face, 0, 0, 0, height, width, weight, text) fills: the ink's
    /// extent in the glyph's own frame (cell top-left at the origin, before the turn); empty
    /// when nothing would be drawn.
    QRectF inkBounds(const QString& face, int height, int width, int weight, const QString& text);

    /// The installed family that draws a face name. An empty name, or one that no installed
    /// family answers, draws with the substitute of "宋体", failing that with an installed
    /// Simplified Chinese family.
    QString familyFor(const QString& face);

private:
    // A face at one weight, measured at the reference size.
    struct Face {
        QFont font;
        qreal ascent = 0;
        qreal cellHeight = 0;
        qreal averageWidth = 0;
        qreal emboldening = 0; // where the face has no heavy enough weight of its own
        QRawFont latin;        // a face without Chinese: which forms it draws itself
    };

    const Face& faceAt(const QString& family, int weight);
    // The outline of a string, cell top-left at the origin, at the reference size.
    const QPainterPath& outline(const QString& family, int weight, const Face& f,
                                const QString& text);
    QString fallbackFamily() const;

    FaceCatalogue catalogue_;
    QHash<QString, QString> families_;      // face name as given -> installed family
    QHash<QString, Face> faces_;            // family + weight
    QHash<QString, QPainterPath> outlines_; // family + weight + text
};

} // namespace veve

#pragma once

#include "formats/pdfstamp.h"
#include "model/failure.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace veve {

/// The stamp dialog's choices, kept between runs in the settings file, and the plan they make.
struct StampSettings {
    QString pages = QStringLiteral("last");
    std::optional<QPointF>
        atMm; ///< none: the usual place, 40 mm from the right, 50 from the bottom
    std::optional<StraddleEdge> straddle;
    QString straddlePages = QStringLiteral("all");
    std::optional<double> straddleAtMm; ///< none: the middle of the edge
    double straddleInsetMm = 0;
    int opacityPercent = 100;
    bool multiply = true;
    int flattenDpi = 0; ///< 0: vectors
    QString folder;     ///< where the last document came from

    static StampSettings load(const QString& file);
    void store(const QString& file) const;

    /// The plan these choices make; a usage failure (key "pages" or "straddlePages") for a
    /// page list that is not one.
    Expected<StampPlan> plan() const;
};

} // namespace veve

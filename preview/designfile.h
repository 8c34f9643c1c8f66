#pragma once

#include "design/sealdesign.h"
#include "preview/effects.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>

namespace veve {

class SealSession;

/// The format name and the newest version this program reads and writes.
inline constexpr char DesignFormatName[] = "veve-design";
inline constexpr int DesignFormatVersion = 1;
/// Largest design file read at all.
inline constexpr qint64 MaxDesignFileBytes = qint64(64) * 1024 * 1024;

/// One design as a file holds it: the kind, the 46 parameters, the ink colour, the frosting,
/// the effects and the figure picture. Lengths are millimetres, so a file means the same on
/// any screen.
struct DesignDocument {
    int drawStyle = 0;
    SealDesign design;
    QColor colour{0xff, 0, 0};
    int frosting = 0;
    int block = 1;
    EffectSettings effects;
    QImage figure; ///< null: none
    /// The generator's states that drew the saved picture (frosting, sponge), so that opening
    /// draws the same picture.
    std::uint32_t frostingRandom = 0;
    std::uint32_t effectsRandom = 0;
    /// What reading changed or left out: values brought into range, a figure that could not
    /// be decoded. Empty for a file read as written.
    QStringList notices;
};

/// Whether two documents hold the same design and settings (what the user sees and keeps);
/// the generator's states and the notices do not count.
bool sameContent(const DesignDocument& a, const DesignDocument& b);

/// The session's design as a document.
DesignDocument documentOf(const SealSession& session);

/// The document as the file's bytes: UTF-8 JSON, parameters by key in canonical order, the
/// figure as base64 PNG.
QByteArray designJson(const DesignDocument& document);

/// Reads a design file's bytes strictly: not JSON, another format, a newer version, a missing
/// key or a value of the wrong type is a message naming the file and the key. Values out of
/// range are clamped as the window's boxes clamp them, and a notice says so. `fileName`
/// names the file in messages.
std::variant<DesignDocument, QString> readDesignJson(const QByteArray& bytes,
                                                     const QString& fileName);

/// Reads a design file from disk (at most MaxDesignFileBytes).
std::variant<DesignDocument, QString> readDesignFile(const QString& path);

/// Writes the document through a temporary file renamed into place; the error message, or
/// nothing when it was written.
std::optional<QString> writeDesignFile(const DesignDocument& document, const QString& path);

/// Applies a document the way loading a stored design does: the kind without a preset, every
/// parameter in canonical order, the figure, the colour, frosting and effects, then one pass.
void applyDesignDocument(const DesignDocument& document, SealSession& session);

} // namespace veve

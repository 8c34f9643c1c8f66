#pragma once

#include <QString>

namespace veve {

/// The help window's first block: frame, figure, centre box, texts, effects and the library.
/// Lines are joined by a carriage return alone (character 13), as the notes have always been
/// kept.
QString helpText1();

/// The second block: zoom, export and how to reach the developers, joined the same way.
QString helpText2();

/// The heading of the section below the two blocks.
QString helpAdditionsHeading();
/// What this program adds beyond those blocks (vectors, design files, undo, templates,
/// stamping, languages, the command line), one paragraph per line feed.
QString helpAdditions();

/// "版本 1.0.0": the program's version, for the foot of the help.
QString helpVersionLine();

/// The text as a label must be given it: Qt breaks lines at line feeds only, so every carriage
/// return (alone or before a line feed) becomes one line feed.
QString withLineFeeds(const QString& text);

} // namespace veve

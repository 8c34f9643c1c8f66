#pragma once

#include <QString>

namespace veve {

/// The questions and notices of the library commands. The designer shows them as modal
/// boxes; tests answer them without a window.
class LibraryPrompts {
public:
    virtual ~LibraryPrompts() = default;

    /// An input box with a caption, a prompt and a default text; Cancel gives the default back.
    virtual QString askText(const QString& caption, const QString& prompt, const QString& text) = 0;
    /// A question with Yes and No; true for Yes.
    virtual bool askYesNo(const QString& caption, const QString& question) = 0;
    /// A notice with a warning icon and an OK button.
    virtual void notify(const QString& caption, const QString& message) = 0;
};

} // namespace veve

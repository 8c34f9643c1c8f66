#pragma once

#include "model/designdocument.h"
#include "store/libraryprompts.h"
#include "store/librarystore.h"

namespace veve {

class DesignModel;

/// The designer's library of named designs ("图章方案"): saving the current design with its
/// figure and thumbnail, loading one back, and the commands that ask and tell the user.
class DesignLibrary {
public:
    DesignLibrary() = default;

    /// Opens (or creates) a library file.
    Expected<void> open(const QString& path, const StoreOptions& options = {});
    /// The designer's start-up: opens the library and, when that fails, shows the warning
    /// that the program runs without one.
    bool openAtStartup(LibraryPrompts& prompts, const QString& path = LibraryStore::defaultPath());
    bool isReady() const { return store_.isOpen(); }
    LibraryStore& store() { return store_; }
    const LibraryStore& store() const { return store_; }

    /// Every design as (ID, name), in ID order.
    Expected<QList<LibraryEntry>> list() const;
    /// Stores a design (kind, parameters, figure) with the thumbnail drawn of it under the
    /// trimmed name. With `replace` unset a name already there (letter case ignored) gives
    /// NameTaken, with a notice naming it.
    Expected<StoreAnswer> save(const DesignDocument& design, const QImage& thumbnail,
                               const QString& name, bool replace = true);
    /// Loads a stored design in one batch (one pass at its end): kind, kind menu check, every
    /// parameter, figure. Missing carries the notice "此图章方案已先移除!". A figure picture
    /// that cannot be read is left out; the load is then Done with a notice saying so.
    Expected<StoreAnswer> load(DesignModel& model, qint64 id);

    /// The save command (Ctrl+S): asks for a name, asks before replacing, tells the outcome.
    /// Does nothing without a library.
    void saveCommand(const DesignDocument& design, const QImage& thumbnail,
                     LibraryPrompts& prompts);
    /// A stored design as a design document, for a design file; the settings a library does
    /// not keep (colour, frosting, effects) are at their start values. A notice of the load
    /// goes into the document's notices.
    Expected<DesignDocument> storedDocument(qint64 id, const FaceCatalogue& faces);
    /// Stores a design file's design as a new design under `name`, or under "name (2)",
    /// "name (3)", … when that is taken. The result's id is the new design's.
    Expected<StoreAnswer> importDocument(const DesignDocument& document, const QImage& thumbnail,
                                         const QString& name);

    /// Loads the design the library editor opened, telling the user what went wrong.
    /// Does nothing without a library.
    void loadCommand(DesignModel& model, qint64 id, LibraryPrompts& prompts);

    /// The fixed user texts of the library commands.
    static QString noticeCaption();  ///< "提示"
    static QString failureCaption(); ///< "警告"
    static QString startupWarning(); ///< the library could not be opened
    static QString removedMessage(); ///< the design is no longer there

private:
    StampRow rowFor(const DesignDocument& design, const QImage& thumbnail,
                    const QString& name) const;

    LibraryStore store_;
};

} // namespace veve

#pragma once

#include "model/failure.h"

#include <QString>

#include <utility>
#include <vector>

namespace veve {

/// Which pages of a document a seal goes on, as written: `last`, `all`, `none`, `odd`, `even`,
/// or page numbers and ranges such as `1,3-5` (1 is the first page).
class PageList {
public:
    enum class Kind { Last, All, None, Odd, Even, Numbers };

    /// Reads a LIST; a usage failure naming `option` when it is not one.
    static Expected<PageList> parse(const QString& text, const QString& option = {});

    Kind kind() const { return kind_; }
    const QString& text() const { return text_; }

    /// The pages (from 1, ascending, each once) of a document of `count` pages; a usage
    /// failure for a page number beyond it, with the count in the message.
    Expected<std::vector<int>> resolve(int count, const QString& option = {}) const;

private:
    Kind kind_ = Kind::Last;
    QString text_ = QStringLiteral("last");
    std::vector<std::pair<int, int>> ranges_; ///< Numbers: first and last page of each
};

} // namespace veve

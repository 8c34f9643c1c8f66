#pragma once

#include "model/designmodel.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

namespace veve {

/// One parameter column of table stamp and the value a save writes into it.
struct ColumnValue {
    QString column;
    QVariant value;
    bool operator==(const ColumnValue&) const = default;
};

/// The columns a save writes for a design, in canonical order (SaveFA): texts as text, numbers
/// as doubles, choices as integers, faces as their name. A face whose name is blank is left
/// out, so the row keeps what it had.
QList<ColumnValue> designColumns(const SealDesign& design);

/// Sets every parameter from a row of table stamp (ReadFA). NULL gives the empty text, 0 for
/// numbers and choices, and leaves the face; a blank face name also leaves the face. Numbers
/// come back rounded to one decimal (see roundLibraryNumber). The caller holds a batch open.
void readDesignColumns(const QSqlRecord& row, DesignModel& model);

/// A stored number as the designer reads it back: one decimal place, a tie going away from
/// zero. The tie is judged on the value's 15-significant-digit decimal form, so the double
/// nearest 1.45 (a hair below it) still gives 1.5. Not-a-number and infinities give 0.
double roundLibraryNumber(double stored);

/// The SQL type of a parameter's column in a new library.
QString columnType(ParamKind kind);

} // namespace veve

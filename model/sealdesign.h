#pragma once

#include "model/paramtable.h"

#include <QString>

#include <array>

namespace veve {

/// The values of the 46 parameters of one seal design. Every setter brings its value into
/// the parameter's range first and reports whether the held value changed.
class SealDesign {
public:
    SealDesign(); ///< the initial values

    double number(Param p) const { return numbers_[index(p)]; } ///< lengths and integers
    int choice(Param p) const { return static_cast<int>(numbers_[index(p)]); }
    const QString& string(Param p) const { return strings_[index(p)]; } ///< faces and texts

    bool setNumber(Param p, double v);
    bool setChoice(Param p, int item);
    /// Faces arrive already checked against the face catalogue (see DesignModel).
    bool setString(Param p, const QString& s);

    bool operator==(const SealDesign&) const = default;

private:
    static int index(Param p) { return static_cast<int>(p); }

    std::array<double, ParamCount> numbers_{}; // choices held as their index
    std::array<QString, ParamCount> strings_;
};

} // namespace veve

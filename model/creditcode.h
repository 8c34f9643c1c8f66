#pragma once

#include <QString>

namespace veve {

/// A unified social credit code checked: 18 characters from the digits and the capital
/// letters without I, O, S, V and Z, the last a check character over the first 17
/// (weights 3^(i-1) mod 31, check value 31 - sum mod 31, 31 read as 0).
struct CreditCodeCheck {
    enum class Problem { None, Length, Forbidden, CheckCharacter };
    Problem problem = Problem::None;
    int position = 0; ///< 1-based: the character at fault (Forbidden, CheckCharacter)
    QChar found;      ///< the character at fault
    QChar expected;   ///< the check character the first 17 give (CheckCharacter)
    qsizetype length = 0;

    bool ok() const { return problem == Problem::None; }
    /// What is wrong, in English, for veve-render's notice; empty when the code is right.
    QString message() const;
};

inline constexpr int CreditCodeLength = 18;

CreditCodeCheck checkCreditCode(const QString& code);

} // namespace veve

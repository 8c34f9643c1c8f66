/*
 * Checks a credit code in three stages: length, then alphabet, then check character. It stops at
 * the first fault and records its position and characters for message(). Each character's value is
 * its index in Alphabet.
 */
#include "model/creditcode.h"

namespace veve {

namespace {

// Values 0 to 30 in this order.
constexpr char16_t Alphabet[] = u"0123456789ABCDEFGHJKLMNPQRTUWXY";
constexpr int Modulus = 31;

// Anything outside Alphabet gives -1, lower-case letters included.
int valueOf(QChar c)
{
    for (int v = 0; v < Modulus; ++v) {
        if (Alphabet[v] == c.unicode())
            return v;
    }
    return -1;
}

} // namespace

CreditCodeCheck checkCreditCode(const QString& code)
{
    CreditCodeCheck r;
    r.length = code.size();
    if (code.size() != CreditCodeLength) {
        r.problem = CreditCodeCheck::Problem::Length;
        return r;
    }
    for (int i = 0; i < CreditCodeLength; ++i) {
        if (valueOf(code.at(i)) < 0) {
            r.problem = CreditCodeCheck::Problem::Forbidden;
            r.position = i + 1;
            r.found = code.at(i);
            return r;
        }
    }
    int sum = 0;
    int weight = 1;
    for (int i = 0; i < CreditCodeLength - 1; ++i) {
        sum += valueOf(code.at(i)) * weight;
        // The weights run 1, 3, 9, 27, 19 (81 mod 31), 26 and so on.
        weight = weight * 3 % Modulus;
    }
    // Example: a sum of 40 gives 40 % 31 = 9, then 31 - 9 = 22, which is Alphabet[22] = 'N'. The
    // outer % 31 turns a sum divisible by 31 into index 0, '0'.
    const QChar expected(Alphabet[(Modulus - sum % Modulus) % Modulus]);
    if (code.at(CreditCodeLength - 1) != expected) {
        r.problem = CreditCodeCheck::Problem::CheckCharacter;
        r.position = CreditCodeLength;
        r.found = code.at(CreditCodeLength - 1);
        r.expected = expected;
    }
    return r;
}

QString CreditCodeCheck::message() const
{
    switch (problem) {
    case Problem::None:
        return {};
    case Problem::Length:
        return QStringLiteral("the credit code has %1 characters, not %2")
            .arg(length)
            .arg(CreditCodeLength);
    case Problem::Forbidden:
        return QStringLiteral("character %1 of the credit code, \"%2\", is none of the digits "
                              "and capital letters without I, O, S, V and Z")
            .arg(position)
            .arg(found);
    case Problem::CheckCharacter:
        return QStringLiteral("character %1 of the credit code, \"%2\", is wrong: the check "
                              "character of the first 17 is \"%3\"")
            .arg(position)
            .arg(found)
            .arg(expected);
    }
    return {};
}

} // namespace veve

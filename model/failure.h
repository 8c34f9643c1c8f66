#pragma once

#include <QString>

#include <cassert>
#include <type_traits>
#include <utility>
#include <variant>

namespace veve {

/// Why something asked of the core did not happen. The message is for the user, whole and in
/// the user's words; the file and the key (a parameter, a column, an option), where one is
/// concerned, let a caller point at it. A usage failure is a request that could never work
/// as given (a bad option or value), as opposed to one that met the world (a file, a decoder).
struct Failure {
    enum class Kind { Failed, Usage };
    QString message;
    QString file = {};
    QString key = {};
    Kind kind = Kind::Failed;

    static Failure usage(QString message, QString key = {})
    {
        return {std::move(message), {}, std::move(key), Kind::Usage};
    }
    // Written out: the decoder's qpdf jobs include this header as C++17.
    bool operator==(const Failure& o) const
    {
        return message == o.message && file == o.file && key == o.key && kind == o.kind;
    }
};

/// The failure side of an Expected, as std::unexpected is (GCC 12 has std::expected, but the
/// clang of the fuzz build cannot compile it, so the core carries this small equivalent).
struct Unexpected {
    Failure failure;
};

/// A usage failure written as a value where one is returned: `return UsageError{"..."};`.
struct UsageError {
    QString message;
};

inline Unexpected fail(QString message, QString file = {}, QString key = {})
{
    return {Failure{std::move(message), std::move(file), std::move(key)}};
}
inline Unexpected fail(Failure failure)
{
    return {std::move(failure)};
}

/// A value or the failure that kept it from being made: the core's one result shape. Its
/// members are those of std::expected, so that it can become one.
template <typename T> class Expected {
public:
    using value_type = T;

    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected u) : state_(std::in_place_index<1>, std::move(u.failure)) {}
    Expected(UsageError u) : state_(std::in_place_index<1>, Failure::usage(std::move(u.message))) {}
    template <typename U, std::enable_if_t<std::is_constructible_v<T, U&&> &&
                                               !std::is_same_v<std::decay_t<U>, Expected> &&
                                               !std::is_same_v<std::decay_t<U>, Unexpected> &&
                                               !std::is_same_v<std::decay_t<U>, UsageError> &&
                                               !std::is_same_v<std::decay_t<U>, T>,
                                           int> = 0>
    Expected(U&& value) : state_(std::in_place_index<0>, T(std::forward<U>(value)))
    {
    }

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }

    T& value() &
    {
        assert(has_value());
        return std::get<0>(state_);
    }
    const T& value() const&
    {
        assert(has_value());
        return std::get<0>(state_);
    }
    // By value: `for (auto& x : f().value())` must not range over a destroyed temporary.
    T value() &&
    {
        assert(has_value());
        return std::get<0>(std::move(state_));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const Failure& error() const&
    {
        assert(!has_value());
        return std::get<1>(state_);
    }
    Failure& error() &
    {
        assert(!has_value());
        return std::get<1>(state_);
    }
    Failure&& error() &&
    {
        assert(!has_value());
        return std::get<1>(std::move(state_));
    }

private:
    std::variant<T, Failure> state_;
};

/// Done, or the failure that kept it from being done.
template <> class Expected<void> {
public:
    Expected() = default;
    Expected(Unexpected u) : failure_(std::move(u.failure)), failed_(true) {}
    Expected(UsageError u) : failure_(Failure::usage(std::move(u.message))), failed_(true) {}

    bool has_value() const { return !failed_; }
    explicit operator bool() const { return has_value(); }
    const Failure& error() const&
    {
        assert(failed_);
        return failure_;
    }
    Failure& error() &
    {
        assert(failed_);
        return failure_;
    }
    Failure&& error() &&
    {
        assert(failed_);
        return std::move(failure_);
    }

private:
    Failure failure_;
    bool failed_ = false;
};

/// The failure's message, or an empty text when there is a value: for logs and checks that
/// read the message whatever the outcome.
template <typename T> QString messageOf(const Expected<T>& e)
{
    return e ? QString() : e.error().message;
}

} // namespace veve

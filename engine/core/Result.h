#pragma once
// What a call that may fail for reasons outside the program returns (a missing or malformed
// file, a window the desktop refuses, a file that cannot be written): the value, or the one
// line that says why there is none. Status is the same for calls that make no value. The
// caller owns both; asking a failed result for its value (or a good one for its error) is a
// programming error and aborts.
//
//   Result<InputScript> script = InputScript::Load(path);
//   if (!script) { Log::Error(script.Error()); return; }
//   Play(*script);
//
// A function returns `Error{"line"}` to fail and its value (or nothing, for Status) to succeed.

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Assert.h"

namespace engine {

/// The failing side of a Result: one line for a log or a message box, naming what failed.
struct Error {
    std::string message;
};

template <class T>
class Result;

/// What a Result<T> takes as its value: anything T is made from, but not an Error or a Result.
template <class U, class T>
concept ResultValue =
    std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, Error> &&
    !std::is_same_v<std::remove_cvref_t<U>, Result<T>>;

template <class T>
class [[nodiscard]] Result {
public:
    /// A value of T, or anything T is made from (a derived unique_ptr, a string literal).
    template <ResultValue<T> U = T>
    Result(U&& value) : value_(std::forward<U>(value)) {}
    Result(engine::Error error) : error_(std::move(error.message)) {}
    /// A result whose value becomes a T (a derived unique_ptr for a base one); errors as they are.
    template <ResultValue<T> U>
    Result(Result<U>&& other) {
        if (other) {
            value_.emplace(std::move(other).Value());
        } else {
            error_ = other.Error();
        }
    }

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    /// The value; only when Ok().
    T& Value() & { return *Get(); }
    const T& Value() const& { return *Get(); }
    T&& Value() && { return std::move(*Get()); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T* operator->() { return Get(); }
    const T* operator->() const { return Get(); }

    /// Why there is no value; only when !Ok().
    const std::string& Error() const {
        SHATTER_ASSERT(!Ok(), "ask a failed Result for its error, a good one for its value");
        return error_;
    }

private:
    T* Get() {
        SHATTER_ASSERT(Ok(), "ask a good Result for its value, a failed one for its error");
        return &*value_;
    }
    const T* Get() const { return const_cast<Result*>(this)->Get(); }

    std::optional<T> value_;
    std::string error_;
};

/// Success, or the line that says why not, for calls that make no value (a save, a field read).
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(engine::Error error) : error_(std::move(error.message)), failed_(true) {}

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }

    /// Why it failed; only when !Ok().
    const std::string& Error() const {
        SHATTER_ASSERT(failed_, "ask a failed Status for its error");
        return error_;
    }

private:
    std::string error_;
    bool failed_ = false;
};

using Status = Result<void>;

}  // namespace engine

#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qm {

/// Base of every error the game throws: a message, a kind, and perhaps the error that caused it.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::exception_ptr inner = nullptr)
        : std::runtime_error(message), _inner(std::move(inner)) {}

    virtual std::string_view Kind() const { return "Error"; }
    const std::exception_ptr& Inner() const { return _inner; }

private:
    std::exception_ptr _inner;
};

/// Declares a kind of error.
#define QM_ERROR(Name, Base)                     \
    class Name : public Base {                   \
    public:                                      \
        using Base::Base;                        \
        std::string_view Kind() const override { \
            return #Name;                        \
        }                                        \
    }

QM_ERROR(ArgumentError, Error);
QM_ERROR(OutOfRangeError, ArgumentError);
QM_ERROR(InvalidOperationError, Error);
QM_ERROR(NotSupportedError, Error);
QM_ERROR(NotFoundError, Error);
QM_ERROR(FormatError, Error);
QM_ERROR(IoError, Error);
QM_ERROR(TimeoutError, Error);
/// An empty handle, or one whose object has been destroyed, was used.
QM_ERROR(DeadHandleError, InvalidOperationError);

/// Unwinds a task that was cancelled. It is never logged as a failure.
class CancelledError : public Error {
public:
    CancelledError() : Error("The operation was cancelled.") {}
    std::string_view Kind() const override { return "CancelledError"; }
};

/// "Kind: message", followed by the same for each inner error.
std::string Describe(const std::exception& error);
std::string Describe(const std::exception_ptr& error);

}  // namespace qm

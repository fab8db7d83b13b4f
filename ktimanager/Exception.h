// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The errors of the component library. Every failure inside it is thrown as one of these; its
// callers catch them at their own boundary.

#include <exception>
#include <string>

namespace kti {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message(std::move(message)) {}
    const char* what() const noexcept override { return message.c_str(); }

private:
    std::string message;
};

// Dereferencing a null SmartPointer.
class NullPointerException : public Exception {
public:
    NullPointerException() : Exception("Failed to access to nullpointer.") {}
};

// Indexing a Vector past its end.
class OutOfBoundException : public Exception {
public:
    OutOfBoundException() : Exception("vector index >= vector size") {}
};

// Reading or advancing a ListIterator that points past the list.
class InvalidIteratorException : public Exception {
public:
    using Exception::Exception;
};

} // namespace kti

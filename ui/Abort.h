#pragma once
// The silent stop of a command. A handler that has already told the user what
// is wrong throws Abort: the error wrapper (ErrorBox.h) swallows it and shows
// nothing more.

#include <exception>

class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operação abortada"; }
};

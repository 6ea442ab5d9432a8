// The failures that travel through the program: RuntimeException and its kinds.
#pragma once

#include "framework/Text.h"

#include <exception>

// The base of the program's failures. what() hands out Message's character buffer, which stays
// valid while this object lives and Message is not changed.
class RuntimeException : public std::exception {
public:
    explicit RuntimeException(String message = {}) : Message(std::move(message)) {}
    // The class's full name, as the unhandled-exception message shows it.
    virtual String ClassName() const { return "RuntimeException"; }
    const char* what() const noexcept override { return Message.c_str(); }

    String Message;
};

// Defines an exception class Name derived from Base. It inherits Base's constructors, so a message
// passes straight through, and reports the stringized Name as its ClassName. For example,
// QUILLET_EXCEPTION(EndException, RuntimeException) yields ClassName() "EndException".
#define QUILLET_EXCEPTION(Name, Base)                                                              \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        String ClassName() const override { return #Name; }                                        \
    }

QUILLET_EXCEPTION(NilObjectException, RuntimeException);
QUILLET_EXCEPTION(EndException, RuntimeException);
QUILLET_EXCEPTION(ThreadEndException, RuntimeException);
QUILLET_EXCEPTION(ThreadAccessingUIException, RuntimeException);

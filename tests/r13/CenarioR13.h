#pragma once
// A test suite over the common R13 fixture, built once per suite and connected as
// the module's main connection.

#include "BaseR13.h"

#include <gtest/gtest.h>

namespace baser13 {

class ComCenario : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        banco = new Banco;
        insereCenario(*banco);
        banco->conecta();
    }
    static void TearDownTestSuite()
    {
        delete banco;
        banco = nullptr;
    }

    static inline Banco *banco = nullptr;
};

} // namespace baser13

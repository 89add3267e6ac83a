#pragma once
// A small embedded database built for the trace tests, connected as the module's
// main connection once per suite. The user may use company 1 only.
//
// Slaughter: R1 (13/03, seq 1, DIA 105000000000001, tag 3000001, slaughter lot 1),
// R2 (13/03, seq 2, tag 3000002, slaughter lot 1), R3 (14/03, seq 1, neither DIA nor
// tag), R4 (12/03, seq 3), R5 of company 2 (13/03, seq 1, tag 5000005).
// OP 100 (line 1): R4-A, R1-A, R2-A weighed 14/03, a lot weighed whole whose
// quartering rows name R2 and R5, R3-A weighed 15/03; boxes 901 (14/03, stored
// code 1234130326, UE/ITALIA), 902 (15/03), 903 (15/03, returned).
// OP 200 (line 1): R1-B; box 911.  OP 300 (line 1): a traced reception (DIA
// 105999999999999), 80 kg in; boxes 921 and 922, 100 kg out.  OP 500 (line 4 of
// company 2): R5-B and R2-B; box 931.

#include "BaseR13.h"

#include <gtest/gtest.h>

namespace cenariorastreio {

void insereCenario(baser13::Banco &banco);

class ComCenarioRastreio : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        banco = new baser13::Banco;
        cenariorastreio::insereCenario(*banco);
        banco->conecta();
    }
    static void TearDownTestSuite()
    {
        delete banco;
        banco = nullptr;
    }
    static inline baser13::Banco *banco = nullptr;
};

} // namespace cenariorastreio

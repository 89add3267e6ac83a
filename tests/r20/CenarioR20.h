#pragma once
// A small embedded database built for the R20 tests (not the demo data),
// connected as the module's main connection once per suite.
//
// Day D = diaR20(). Line 1 "DESOSSA A" (SIF 1234, place set), line 3 "DESOSSA B"
// (neither), line 2 slaughter, line 4 of company 2 (not permitted to the user).
// OP 100 (line 1, hindquarters): output lots on D of five items (UE/Italy, no
// order, order without destination, a family without reference, a stored code),
// a returned lot and a received lot; weighings of every entries branch.
// OP 200 (line 1, forequarters): lots on D.  OP 300 (line 1): weighings, no
// outputs, two planned items.  OP 400 (line 3): lots on D - 1.

#include "BaseR13.h"

#include <gtest/gtest.h>

namespace cenarior20 {

QDate diaR20();
void insereCenario(baser13::Banco &banco);

class ComCenarioR20 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        banco = new baser13::Banco;
        cenarior20::insereCenario(*banco);
        banco->conecta();
    }
    static void TearDownTestSuite()
    {
        delete banco;
        banco = nullptr;
    }
    static inline baser13::Banco *banco = nullptr;
};

} // namespace cenarior20

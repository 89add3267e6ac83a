#pragma once
// The stamp's second section of R20: the raw-material entries each OP section prints.

#include "DigestoLinhas.h"

#include <memory>

namespace r20 {

class ExecucaoR20;

// On the prepared run, which it must not outlive.
std::unique_ptr<carimbo::SecaoSecundaria> EntradasDoCarimbo(const ExecucaoR20 &execucao);

} // namespace r20

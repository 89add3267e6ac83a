#pragma once
// The trace's report definition: the start and the rule on the first page, one
// section per production order with its mass balance (and, forward, the animals'
// quarters that entered it), the boxes or the animals as detail, and the summary
// of what to recall and whom to call.

#include "ReportDefinition.h"

namespace rastreio {

class ExecucaoRastreio;

void MontaRelatorio(engine::Report &relatorio, const ExecucaoRastreio &execucao);

} // namespace rastreio

#pragma once
// The trace's statements, as the plant's database receives them (sql/ folder).

#include <QString>

namespace rastreio {

QString InstrucaoAnimaisIdentificacao();
QString InstrucaoAnimaisSequencia();
QString InstrucaoAnimaisLoteAbate();
QString InstrucaoAnimaisPeriodo();
QString InstrucaoOrdemLote();
QString InstrucaoOrdemCodigo();
QString InstrucaoOrdemProducao();
QString InstrucaoPesagens();
QString InstrucaoSaidas();
QString InstrucaoBalanco();
QString InstrucaoOrdensSemPermissao();
QString InstrucaoEmpresas();

} // namespace rastreio

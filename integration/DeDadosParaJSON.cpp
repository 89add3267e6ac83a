#include "integration/DeDadosParaJSON.h"

TMapaCampos *MapaLoteAbate = nullptr;
TMapaCampos *MapaNotaFiscal = nullptr;
TMapaCampos *MapaCarcaca = nullptr;
TMapaCampos *MapaPesagemLote = nullptr;
TMapaCampos *MapaPesagem = nullptr;
TMapaCampos *MapaCarcacaLote = nullptr;
TMapaCampos *MapaLoteFornecedor = nullptr;
TMapaCampos *MapaLadoCarcaca = nullptr;

TDeDadosParaJSON::TDeDadosParaJSON(const QString &ANomeColunaDataSet,
                                   const QString &ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(ANomeColunaDataSet), FNomeColunaAPI(ANomeColunaAPI),
      FTipoDoCampoJSON(ATipoDoCampoJSon)
{
}

namespace {

struct Entrada {
    const char *colunaDataSet;
    TJSONTipoCampo tipo;
    const char *campoAPI;
};

using enum TJSONTipoCampo;

TMapaCampos *criaMapa(std::initializer_list<Entrada> entradas)
{
    auto *mapa = new TMapaCampos;
    mapa->reserve(entradas.size());
    for (const Entrada &e : entradas) {
        const QString coluna = QString::fromLatin1(e.colunaDataSet);
        mapa->emplace_back(coluna, std::make_unique<TDeDadosParaJSON>(
                                       coluna, QString::fromLatin1(e.campoAPI), e.tipo));
    }
    return mapa;
}

void liberaMapa(TMapaCampos *&mapa)
{
    if (!mapa)
        return;
    for (auto &par : *mapa) {
        try {
            par.second.reset();
        } catch (...) {
            // one entry that fails to go must not keep the others
        }
    }
    delete mapa;
    mapa = nullptr;
}

} // namespace

void CriaMapasIntegracao()
{
    if (MapaLoteAbate)
        return;

    MapaLoteAbate = criaMapa({
        {"NUMERO_ORDEM_PRODUCAO", tpString, "nr_op"},
        {"DATA_ABATE", tpDate, "dt_abate"},
        {"CNPJ_FRIGORIFICO", tpString, "cnpj_emp_destino"},
        {"PROPRIEDADE_RURAL", tpString, "faz_nome"},
        {"NUMERO_CAR", tpString, "faz_num_car"},
        {"INCRA", tpString, "faz_num_incra"},
        {" ", tpString, "faz_num_lar_lau"},
        {" ", tpString, "faz_num_licenca_ambiental"},
        {" ", tpString, "faz_num_licenca_operacao"},
        {"NIRF", tpString, "faz_num_nirf"},
        {" ", tpString, "faz_num_sisbov"},
        {"PROPRIEDADE_ENDERECO", tpString, "faz_endereco"},
        {"PROPRIEDADE_CIDADE", tpString, "faz_cidade"},
        {"PROPRIEDADE_ESTADO", tpString, "faz_estado"},
        {"PROPRIEDADE_CEP", tpString, "faz_cep"},
        {"ID_LOTE_ECOTRACE", tpString, "nr_lote_abate"},
        {"SEQUENCIA", tpString, "nr_escala_abate"},
        {"SEQUENCIA_INICIAL_LOTE", tpString, "nr_seq_abate"},
        {"CURRAIS", tpString, "nr_currais"},
        {"SIGLA", tpString, "mercado"},
        {"QUANTIDADE", tpInteger, "qtde"},
        {"ESPECIE", tpString, "tipo_animal"},
        {"GTAS", tpString, "gtas"},
        {"NOME_PRODUTOR", tpString, "prod_nome_razaosocial"},
        {"CNPJ_PROPRIEDADE", tpString, "prod_cpf_cnpj"},
        {"INSCRICAO_PRODUTOR", tpString, "prod_num_ie"},
        {"NUMERO_RG", tpString, "prod_rg"},
        {"RG_ORGAO_EMISSOR", tpString, "prod_rg_orgaoemissor"},
        {"DATA_NASCIMENTO_FORNECEDOR", tpDate, "prod_dt_nascimento"},
        {"ENDERECO", tpString, "prod_endereco"},
        {"CIDADE", tpString, "prod_cidade"},
        {"UF", tpString, "prod_estado"},
        {"CEP", tpString, "prod_cep"},
        {"E_MAIL", tpString, "prod_email"},
        {" ", tpDate, "dt_alteracao_escala"},
        {"NUMERO_MONITORAMENTO_TAC", tpString, "id_monitoramento"},
    });

    MapaNotaFiscal = criaMapa({
        {"CHAVE_ACESSO", tpString, "chave"},
        {"NUMERO_NOTA_FISCAL_PRODUTOR", tpString, "numero"},
        {"SERIE", tpString, "serie"},
    });

    MapaCarcaca = criaMapa({
        {"id_acabamento", tpInteger, "in_id_acabamento"},
        {"id_conformacao", tpInteger, "in_id_conformacao"},
        {"id_contusao", tpInteger, "in_flag_contusao"},
        {"data_abate", tpDate, "in_dt_abate"},
        {"id_destino_abate", tpInteger, "in_id_destino_abate"},
        {"id_destino_mercado", tpNumeric, "in_id_destino_mercado"},
        {"st_genero_animal", tpString, "in_st_genero_animal"},
        {"st_forn_cpf_cnpj", tpString, "in_st_forn_cpf_cnpj"},
        {"id_escala_abate", tpInteger, "in_nr_escala_abate"},
        {"id_empresa_abate", tpString, "in_id_empresa_abate"},
        {"st_forn_ie", tpString, "in_st_forn_ie"},
        {"id_status_integracao", tpInteger, "in_id_status_integracao"},
        {"nr_banda", tpInteger, "in_nr_banda"},
        {"id_maturidade", tpInteger, "in_id_maturidade"},
        {"nr_lote_abate", tpString, "in_nr_lote_abate"},
        {"id_raca", tpInteger, "in_id_raca"},
        {"nr_sequencial", tpInteger, "in_nr_sequencial"},
        {"nr_sequencial_final", tpInteger, "in_nr_sequencial_final"},
        {"st_sisbov", tpString, "in_st_sisbov"},
        {"st_chip", tpString, "in_st_chip"},
        {"peso", tpNumeric, "in_peso"},
        {"in_dif", tpString, "in_dif"},
        {"cod_barra_ind", tpString, "in_cod_barra_ind"},
    });

    MapaPesagemLote = criaMapa({
        {"DATA_ABATE", tpDate, "in_dt_abate"},
        {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
        {"CARCACA", tpInteger, "in_nr_banda"},
        {"PESO", tpNumeric, "in_peso"},
        {"ID_LOTE_ECOTRACE", tpString, "in_nr_lote_abate"},
    });

    MapaPesagem = criaMapa({
        {"DATA_ABATE", tpDate, "in_dt_abate"},
        {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
        {"CARCACA", tpInteger, "in_nr_banda"},
        {"PESO", tpNumeric, "in_peso"},
    });

    MapaCarcacaLote = criaMapa({
        {"DATA_ABATE", tpDate, "in_dt_abate"},
        {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
        {"CARCACA", tpInteger, "in_nr_banda"},
        {"ID_LOTE_ECOTRACE", tpString, "in_nr_lote_abate"},
    });

    MapaLoteFornecedor = criaMapa({
        {"data_abate", tpDate, "v_dt_abate"},
        {"st_forn_cpf_cnpj", tpString, "v_forn_cpf_cnpj"},
        {"st_forn_ie", tpString, "v_forn_ie"},
        {"forn_nfs", tpString, "v_forn_nfes"},
        {"nr_lote_abate", tpString, "v_nr_lote_abate"},
        {"nr_sequencial", tpInteger, "v_nr_sequencial"},
        {"nr_sequencial_final", tpInteger, "v_nr_sequencial_final"},
        {"id_escala_abate", tpInteger, "v_nr_escala_abate"},
    });

    MapaLadoCarcaca = criaMapa({
        {"dt_abate", tpDate, "in_dt_abate"},
        {"nr_sequencial", tpInteger, "in_nr_sequencial"},
        {"nr_lote_abate", tpString, "in_nr_lote_abate"},
        {"nr_lado", tpInteger, "in_nr_lado"},
    });
}

void LiberaMapasIntegracao()
{
    liberaMapa(MapaLoteAbate);
    liberaMapa(MapaNotaFiscal);
    liberaMapa(MapaCarcaca);
    liberaMapa(MapaPesagemLote);
    liberaMapa(MapaPesagem);
    liberaMapa(MapaCarcacaLote);
    liberaMapa(MapaLoteFornecedor);
    liberaMapa(MapaLadoCarcaca);
}

#include "integration/DeDadosParaJSON.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

struct Esperado {
    const char *coluna;
    TJSONTipoCampo tipo;
    const char *api;
};

using enum TJSONTipoCampo;

void confere(const char *nomeMapa, const TMapaCampos *mapa, std::initializer_list<Esperado> esperado)
{
    SCOPED_TRACE(nomeMapa);
    ASSERT_NE(mapa, nullptr);
    ASSERT_EQ(mapa->size(), esperado.size());
    size_t i = 0;
    for (const Esperado &e : esperado) {
        SCOPED_TRACE(e.api);
        const auto &[chave, entrada] = (*mapa)[i++];
        EXPECT_EQ(chave, QString::fromLatin1(e.coluna));
        EXPECT_EQ(entrada->NomeColunaDataSet(), QString::fromLatin1(e.coluna));
        EXPECT_EQ(entrada->NomeColunaAPI(), QString::fromLatin1(e.api));
        EXPECT_EQ(entrada->TipoDoCampoJSON(), e.tipo);
    }
}

class MapasIntegracao : public ::testing::Test {
protected:
    void SetUp() override { CriaMapasIntegracao(); }
    void TearDown() override { LiberaMapasIntegracao(); }
};

} // namespace

TEST(TipoCampoJSON, ValoresDeUmByte)
{
    static_assert(sizeof(TJSONTipoCampo) == 1);
    EXPECT_EQ(int(tpString), 0);
    EXPECT_EQ(int(tpNumeric), 1);
    EXPECT_EQ(int(tpInteger), 2);
    EXPECT_EQ(int(tpBoolean), 3);
    EXPECT_EQ(int(tpDate), 4);
    EXPECT_EQ(int(tpDateTime), 5);
    EXPECT_EQ(int(tpMoney), 6);

    TDeDadosParaJSON entrada(QStringLiteral("A"), QStringLiteral("b"), tpString);
    entrada.setNomeColunaDataSet(QStringLiteral("C"));
    entrada.setNomeColunaAPI(QStringLiteral("d"));
    entrada.setTipoDoCampoJSON(tpMoney);
    EXPECT_EQ(entrada.NomeColunaDataSet(), QStringLiteral("C"));
    EXPECT_EQ(entrada.NomeColunaAPI(), QStringLiteral("d"));
    EXPECT_EQ(entrada.TipoDoCampoJSON(), tpMoney);
}

TEST_F(MapasIntegracao, OitoMapasComCadaEntradaEmOrdem)
{
    confere("MapaLoteAbate", MapaLoteAbate, {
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
    confere("MapaNotaFiscal", MapaNotaFiscal, {
        {"CHAVE_ACESSO", tpString, "chave"},
        {"NUMERO_NOTA_FISCAL_PRODUTOR", tpString, "numero"},
        {"SERIE", tpString, "serie"},
    });
    confere("MapaCarcaca", MapaCarcaca, {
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
    confere("MapaPesagemLote", MapaPesagemLote, {
        {"DATA_ABATE", tpDate, "in_dt_abate"},
        {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
        {"CARCACA", tpInteger, "in_nr_banda"},
        {"PESO", tpNumeric, "in_peso"},
        {"ID_LOTE_ECOTRACE", tpString, "in_nr_lote_abate"},
    });
    confere("MapaPesagem", MapaPesagem, {
        {"DATA_ABATE", tpDate, "in_dt_abate"},
        {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
        {"CARCACA", tpInteger, "in_nr_banda"},
        {"PESO", tpNumeric, "in_peso"},
    });
    confere("MapaCarcacaLote", MapaCarcacaLote, {
        {"DATA_ABATE", tpDate, "in_dt_abate"},
        {"SEQUENCIA", tpInteger, "in_nr_sequencial"},
        {"CARCACA", tpInteger, "in_nr_banda"},
        {"ID_LOTE_ECOTRACE", tpString, "in_nr_lote_abate"},
    });
    confere("MapaLoteFornecedor", MapaLoteFornecedor, {
        {"data_abate", tpDate, "v_dt_abate"},
        {"st_forn_cpf_cnpj", tpString, "v_forn_cpf_cnpj"},
        {"st_forn_ie", tpString, "v_forn_ie"},
        {"forn_nfs", tpString, "v_forn_nfes"},
        {"nr_lote_abate", tpString, "v_nr_lote_abate"},
        {"nr_sequencial", tpInteger, "v_nr_sequencial"},
        {"nr_sequencial_final", tpInteger, "v_nr_sequencial_final"},
        {"id_escala_abate", tpInteger, "v_nr_escala_abate"},
    });
    confere("MapaLadoCarcaca", MapaLadoCarcaca, {
        {"dt_abate", tpDate, "in_dt_abate"},
        {"nr_sequencial", tpInteger, "in_nr_sequencial"},
        {"nr_lote_abate", tpString, "in_nr_lote_abate"},
        {"nr_lado", tpInteger, "in_nr_lado"},
    });
}

TEST_F(MapasIntegracao, MapasParecidosTemEntradasProprias)
{
    // Changing an entry of one map leaves the look-alike maps untouched.
    (*MapaPesagemLote)[0].second->setNomeColunaAPI(QStringLiteral("alterado"));
    EXPECT_EQ((*MapaPesagem)[0].second->NomeColunaAPI(), QStringLiteral("in_dt_abate"));
    EXPECT_EQ((*MapaCarcacaLote)[0].second->NomeColunaAPI(), QStringLiteral("in_dt_abate"));
    EXPECT_NE((*MapaPesagemLote)[0].second.get(), (*MapaPesagem)[0].second.get());
}

TEST(MapasIntegracaoCiclo, LiberarLimpaTodasAsReferenciasECriarDeNovoFunciona)
{
    for (int vez = 0; vez < 2; ++vez) {
        CriaMapasIntegracao();
        ASSERT_NE(MapaLadoCarcaca, nullptr);
        LiberaMapasIntegracao();
        for (TMapaCampos *mapa : {MapaLoteAbate, MapaNotaFiscal, MapaCarcaca, MapaPesagemLote,
                                  MapaPesagem, MapaCarcacaLote, MapaLoteFornecedor, MapaLadoCarcaca})
            EXPECT_EQ(mapa, nullptr);
    }
}

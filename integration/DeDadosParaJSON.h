#pragma once
// Field maps between the host system's dataset columns and the JSON fields of the
// outside traceability service. Built at load, released at unload; carried as
// vocabulary for an exchange this module does not perform.

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

enum class TJSONTipoCampo : std::uint8_t {
    tpString = 0,
    tpNumeric = 1,
    tpInteger = 2,
    tpBoolean = 3,
    tpDate = 4,
    tpDateTime = 5,
    tpMoney = 6,
};

class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    QString NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString &value) { FNomeColunaDataSet = value; }
    QString NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString &value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// An ordered list of (key, entry); the key is the entry's dataset column, and keys
// may repeat. The map owns its entries.
using TMapaCampos = std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>>;

extern TMapaCampos *MapaLoteAbate;
extern TMapaCampos *MapaNotaFiscal;
extern TMapaCampos *MapaCarcaca;
extern TMapaCampos *MapaPesagemLote;
extern TMapaCampos *MapaPesagem;
extern TMapaCampos *MapaCarcacaLote;
extern TMapaCampos *MapaLoteFornecedor;
extern TMapaCampos *MapaLadoCarcaca;

// Builds the eight maps in order (once; a second call does nothing).
void CriaMapasIntegracao();
// Releases every map and clears its reference.
void LiberaMapasIntegracao();

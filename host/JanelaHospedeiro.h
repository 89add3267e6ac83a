#pragma once

#include "host/EmpresasPermitidas.h"
#include "module/relatorios_desossa.h"

#include <QLibrary>
#include <QMainWindow>

class QLabel;

class JanelaHospedeiro : public QMainWindow {
    Q_OBJECT
public:
    JanelaHospedeiro(const QString &biblioteca, const QString &arquivoConfig, QWidget *parent = nullptr);
    ~JanelaHospedeiro() override;

    // Loads the module and connects it; false (after telling the user) on failure.
    bool inicia();
    void abreRelatorio(const QString &relatorio, bool modal);
    // Offers the companies the user may use and switches the module to the one chosen.
    void trocaEmpresa();
    // Switches the module to a company of the permitted list; false (after telling
    // the user) for any other company or when the module refuses it.
    bool defineEmpresa(int codigo);
    const QList<EmpresaPermitida> &empresasPermitidas() const { return m_empresas; }
    int empresaAtual() const { return m_empresaAtual; }
    // The centre text: database, user and the company the module works on.
    QString situacao() const;
    // Releases the module (LibExit) and unloads it.
    void finaliza();
    // Unattended runs (--captura): failures go to standard error only, no box waits.
    void setSemCaixas(bool semCaixas) { m_semCaixas = semCaixas; }

private:
    bool confere(int status, const QString &acao);
    void falha(const QString &mensagem);
    QString textoDeConexao() const;
    QString servidor() const;
    void mostraSituacao();

    QLibrary m_biblioteca;
    QString m_arquivoConfig;
    QLabel *m_situacao = nullptr;
    DBSyncXE_t m_dbSync = nullptr;
    SetEmpresa_t m_setEmpresa = nullptr;
    Ex_F_Relatorio_t m_r13v6 = nullptr, m_r13v7 = nullptr, m_r20 = nullptr, m_rastreio = nullptr;
    LibExit_t m_libExit = nullptr;
    UltimoErro_t m_ultimoErro = nullptr;
    bool m_semCaixas = false;
    QList<EmpresaPermitida> m_empresas;
    int m_empresaAtual = 0;
};

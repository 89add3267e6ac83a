#include "module/ConfiguracaoConexao.h"

#include "data/Global_Library.h"

// Apart from the settings parser, which stays free of the data layer.
void AbreConexaoPrincipal(const ConfiguracaoConexao &c)
{
    data::Connection &conexao = ConexaoPrincipal();
    conexao.setDatabase(c.servidor);
    conexao.setUserName(c.usuario);
    conexao.setPassword(c.senha);
    conexao.setParam(QStringLiteral("DEFAULT COMPANY"), c.empresaPadrao);
    conexao.open();
}

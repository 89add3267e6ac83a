/*
 * Gives each test its own database on disk, built from an ini file written beside it and announced
 * to the program through environment variables. The constructor does all of this in order: paths,
 * ini, database, environment. After that, executa loads rows over a private connection that is
 * gone when it returns. The environment belongs to the whole process, so the last object built
 * decides which configuration is seen.
 */
#pragma once
// A small embedded database in a temporary folder, with the demo configuration's
// layout (login user, role) and the module settings pointed at it.

#include "db/EmbeddedDatabase.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <stdexcept>

struct BancoDeTeste {
    static inline const QString kUsuario = QStringLiteral("TESTE");
    static inline const QString kSenha = QStringLiteral("Senha.Teste1");
    static inline const QString kSenhaPapel = QStringLiteral("1Papel2Teste");  // a digit first and both cases, as the setting allows

    // The folder and everything in it are deleted with this object, so connections to the file
    // should be closed first.
    QTemporaryDir pasta;
    QString arquivo;
    QString config;

    BancoDeTeste()
    {
        arquivo = QDir(pasta.path()).filePath(QStringLiteral("teste.db"));
        config = QDir(pasta.path()).filePath(QStringLiteral("teste.ini"));
        QFile ini(config);
        if (!ini.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the test configuration");
        // A numbered marker is filled wherever it occurs, so the login user and the test user
        // share one name and password.
        ini.write(QStringLiteral("[conexao]\nbanco=%1\nusuario=%2\nsenha=%3\nempresa_padrao=1\n\n"
                                 "[papel]\nnome=VELTO_USER\nsenha=%4\n\n"
                                 "[usuario_teste]\nnome=%2\nsenha=%3\nempresas=1,2,3,99\n")
                      .arg(arquivo, kUsuario, kSenha, kSenhaPapel)
                      .toUtf8());
        // Closing flushes the text to disk before createDatabase is handed the path.
        ini.close();
        db::createDatabase(arquivo, config);
        qputenv("DESOSSA_CONFIG", config.toLocal8Bit());
        // Clears overrides an earlier test may have left in the process.
        qunsetenv("DESOSSA_ROLE_PASSWORD");
        qunsetenv("DESOSSA_DB_DRIVER");
    }

    // Runs plain SQLite statements on the file, outside any session.
    void executa(const QStringList &comandos, const QVariantList &valores = {}) const
    {
        const QString nome = QStringLiteral("carga_teste");
        {
            QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
            banco.setDatabaseName(arquivo);
            if (!banco.open())
                throw std::runtime_error(banco.lastError().text().toStdString());
            for (const QString &comando : comandos) {
                QSqlQuery q(banco);
                q.prepare(comando);
                // The same values are bound, by position, to every statement of the call.
                for (const QVariant &v : valores)
                    q.addBindValue(v);
                if (!q.exec())
                    throw std::runtime_error((comando + QStringLiteral(": ") + q.lastError().text()).toStdString());
            }
        }
        QSqlDatabase::removeDatabase(nome);
    }

    // Builds a valid 8 x 4 image in memory; a test can recognise it by that size after a round
    // trip through a BLOB.
    static QByteArray bitmap()
    {
        QImage imagem(8, 4, QImage::Format_RGB32);
        imagem.fill(Qt::darkRed);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        imagem.save(&buffer, "BMP");
        return bytes;
    }

    QString textoConexao(const QString &empresa, const QString &senha = kSenha) const
    {
        return QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nPASSWORD=%3\r\nDEFAULT COMPANY=%4\r\n")
            .arg(arquivo, kUsuario, senha, empresa);
    }
};

#pragma once
// What the three search dialogs share: the tool bar, the word-search row, the
// context menus and their keys, the result loaded from the search statement into a
// DataSet, and the grid over it. Each dialog's window definition (.ui) names its
// controls as below; this class finds them by name and binds the common handlers.

#include "data/Connection.h"
#include "data/Query.h"
#include "search/InstrucaoPesquisa.h"
#include "search/ModeloPesquisa.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;
class QToolButton;

// Layout of a search: pgWordSearch shows the word-search row and the Localizar commands.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

class TCF_PesquisaBase7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_PesquisaBase7(QWidget *parent = nullptr);
    ~TCF_PesquisaBase7() override;

    // The connection of the searches; null (the default) means the main connection
    // of the global data module.
    void setConexao(data::Connection *conexao) { m_conexao = conexao; }

    // The comparison that follows the column in the WHERE line.
    static QString Predicado(const QString &operador, const QString &valor);

    // The lines of the statement as last built (empty between uses).
    QStringList linhasInstrucao() const { return m_instrucao.linhas(); }

    // Style of the current use: 1 word search, 0 single (read by FormShow).
    int Tag = 0;

    // The controls, found by name in the window definition.
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Localiza = nullptr;
    QWidget *Panel1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QTableView *grade = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Pesquisar1 = nullptr;
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Localizar1 = nullptr;

    // Handlers shared by the dialogs. Commands issued by a handler run even while
    // the button is disabled (F3 and Enter search also with an empty word).
    virtual void FormShow();
    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    virtual void Localizar1Click();
    virtual void B_LocalizaClick() = 0;
    void Word_SearchChange();

    // The result (cdsMain): null while no statement is open.
    data::DataSet *cdsMain();

signals:
    // FormShow has run (the first search of the report search included); the
    // dialog is open unless that closed it.
    void exibida();

public:
    // The DataSet row of the grid's current row, -1 when there is none.
    int linhaAtual() const;

protected:
    // Call once after the window definition is set up. gradeNome is the grid's name;
    // ordenaNaGrade lets a title click sort the rows in the grid itself.
    void ligaComponentes(const char *gradeNome, bool ordenaNaGrade);

    data::Connection &conexao();
    // Runs m_instrucao into cdsMain, the grid following. On failure the grid is
    // left empty and the error goes on.
    void abreInstrucao();
    void fechaResultado();
    // Shows the DataSet columns given; colunaMarca as the check box.
    void mostraColunas(const QList<int> &colunas, int colunaMarca = -1);

    pesquisa::RegraCaixa regraCaixa() const;
    // Replaces the WHERE line by the one of the word search as the user set it.
    void trocaWhere();
    // The single-row rule: one row closes with OK; two or more make the first row
    // current and stop the command silently.
    void regraLinhaUnica(const std::function<void()> &antesDoOK = {});
    void tornaAtual(int linhaDados);
    // Fills ComboBox1 with the names, selects `selecionada` (index into nomes, -1
    // for none) and then drops every entry for which `remove` is true, the
    // selection staying on its column.
    void preencheColunasBusca(const QStringList &nomes, int selecionada,
                              const std::function<bool(const QString &)> &remove);
    void selecionaOperador(int posicaoDe1);

    enum class Marcacao { Todos, Nenhum, Inverte };
    // Sets the SEL mark of every row, in the grid's order; the current row stays.
    void marca(Marcacao marcacao);

    // Shrinks the content-sized columns (the widest first) so that together
    // they fit the grid's width; called as the dialog shows.
    void ajustaColunasAGrade();

    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    pesquisa::InstrucaoPesquisa m_instrucao;
    std::unique_ptr<data::Query> query;
    pesquisa::ModeloPesquisa *modelo = nullptr;
    QSortFilterProxyModel *ordem = nullptr;

private:
    data::Connection *m_conexao = nullptr;
};

// The hourglass until the scope ends, whatever happens.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

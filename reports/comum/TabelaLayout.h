#pragma once
// A band's elements as data: one row per element (name, kind, left, top, width,
// height in millimetres, caption or field, font, alignment, format), built in
// the table's order by `monta`. Rows are written with the small constexpr
// helpers below so that a table reads like the design; what a row cannot say
// (images, system variables, regions, sub-reports, memos that keep or drop
// empty lines) stays a call after the table.

#include "Elementos.h"

#include <span>

namespace relatorios {

enum class Tipo : quint8 { Rotulo, Texto, Memo, Soma, Conta, Forma, Linha, Regua };
enum class Formato : quint8 { Nenhum, Peso, Contagem, Inteiro, Data };
// Fill of a shape; Nenhuma leaves it unfilled.
enum class Cor : quint8 { Branca, Nenhuma, CinzaClaro, CinzaFaixa, Prata };

struct Fonte {
    double pontos = 8;
    bool negrito = false;
    bool italico = false;
};

enum Marca : unsigned {
    AutoTamanho = 1u << 0,  // sized to its text from its left edge
    Reimprime = 1u << 1,    // printed again on the page a band overflows to
    SemBorda = 1u << 2,     // shapes
    EsticaComPai = 1u << 3, // as tall as the band or region that holds it
    ZeroEmBranco = 1u << 4, // data texts and sums
};

struct ElementoTabela {
    const char *nome = nullptr;
    Tipo tipo = Tipo::Rotulo;
    double left = 0, top = 0, width = 0, height = 0;
    const char *conteudo = nullptr; // caption, or the field of data and sums
    Fonte fonte{};
    engine::Align alinhamento = engine::Align::Left;
    Formato formato = Formato::Nenhum;
    unsigned marcas = 0;
    Cor cor = Cor::Branca;                           // shapes
    double espessura = 0.75;                         // lines, points
    engine::LineEdge borda = engine::LineEdge::Left; // vertical rules

    constexpr ElementoTabela com(unsigned m) const
    {
        ElementoTabela l = *this;
        l.marcas |= m;
        return l;
    }
};

constexpr ElementoTabela rotulo(const char *nome, double l, double t, double w, double h, const char *caption, Fonte f,
                                engine::Align a = engine::Align::Left)
{
    return {nome, Tipo::Rotulo, l, t, w, h, caption, f, a};
}

// A label sized to its text: the design keeps no width for it.
constexpr ElementoTabela rotuloAuto(const char *nome, double l, double t, double h, const char *caption, Fonte f)
{
    return rotulo(nome, l, t, 0, h, caption, f).com(AutoTamanho);
}

constexpr ElementoTabela texto(const char *nome, double l, double t, double w, double h, const char *campo, Fonte f,
                               engine::Align a = engine::Align::Left, Formato fmt = Formato::Nenhum)
{
    return {nome, Tipo::Texto, l, t, w, h, campo, f, a, fmt};
}

constexpr ElementoTabela memo(const char *nome, double l, double t, double w, double h, const char *campo, Fonte f)
{
    return {nome, Tipo::Memo, l, t, w, h, campo, f};
}

// A sum of the field, restarted by the group `monta` is given for the band.
constexpr ElementoTabela soma(const char *nome, double l, double t, double w, double h, const char *campo, Fonte f,
                              engine::Align a, Formato fmt)
{
    return {nome, Tipo::Soma, l, t, w, h, campo, f, a, fmt};
}

// A count of the rows, restarted like a sum.
constexpr ElementoTabela conta(const char *nome, double l, double t, double w, double h, const char *campo, Fonte f,
                               engine::Align a, Formato fmt)
{
    return {nome, Tipo::Conta, l, t, w, h, campo, f, a, fmt};
}

constexpr ElementoTabela forma(const char *nome, double l, double t, double w, double h, Cor cor = Cor::Branca,
                               bool borda = true)
{
    ElementoTabela r{nome, Tipo::Forma, l, t, w, h};
    r.cor = cor;
    r.marcas = borda ? 0u : unsigned(SemBorda);
    return r;
}

constexpr ElementoTabela traco(const char *nome, double l, double t, double w, double h = 0, double espessura = 0.75)
{
    ElementoTabela r{nome, Tipo::Linha, l, t, w, h};
    r.espessura = espessura;
    return r;
}

constexpr ElementoTabela reguaVertical(const char *nome, double l, double t, double w, double h, double espessura,
                                       engine::LineEdge borda = engine::LineEdge::Left)
{
    ElementoTabela r{nome, Tipo::Regua, l, t, w, h};
    r.espessura = espessura;
    r.borda = borda;
    return r;
}

inline QString formatoDe(Formato f)
{
    switch (f) {
    case Formato::Nenhum:
        return QString();
    case Formato::Peso:
        return kFormatoPeso;
    case Formato::Contagem:
        return kFormatoContagem;
    case Formato::Inteiro:
        return QStringLiteral("0");
    case Formato::Data:
        return kFormatoData;
    }
    return QString();
}

inline QColor corDe(Cor c)
{
    switch (c) {
    case Cor::Branca:
        return Qt::white;
    case Cor::Nenhuma:
        return QColor();
    case Cor::CinzaClaro:
        return kCinzaClaro;
    case Cor::CinzaFaixa:
        return kCinzaFaixa;
    case Cor::Prata:
        return kPrata;
    }
    return QColor();
}

// Builds the rows into `c` in order; sums and counts restart with `grupo`
// (nullptr: the whole report).
inline void monta(engine::ElementContainer &c, std::span<const ElementoTabela> tabela, engine::Group *grupo = nullptr)
{
    for (const ElementoTabela &r : tabela) {
        const QString nome = QString::fromUtf8(r.nome);
        const QString conteudo = r.conteudo ? QString::fromUtf8(r.conteudo) : QString();
        const engine::Font f = engine::makeFont(r.fonte.pontos, r.fonte.negrito, r.fonte.italico);
        const bool autoTamanho = r.marcas & AutoTamanho, zeroEmBranco = r.marcas & ZeroEmBranco;
        engine::Element *e = nullptr;
        switch (r.tipo) {
        case Tipo::Rotulo: {
            auto *l = label(c, nome, r.left, r.top, r.width, r.height, conteudo, f, r.alinhamento);
            l->autoSize = autoTamanho;
            e = l;
            break;
        }
        case Tipo::Texto: {
            auto *t = dbText(c, nome, r.left, r.top, r.width, r.height, conteudo, f, r.alinhamento,
                             formatoDe(r.formato));
            t->autoSize = autoTamanho;
            t->blankWhenZero = zeroEmBranco;
            e = t;
            break;
        }
        case Tipo::Memo:
            e = dbMemo(c, nome, r.left, r.top, r.width, r.height, conteudo, f);
            break;
        case Tipo::Soma:
        case Tipo::Conta: {
            const auto tipo = r.tipo == Tipo::Soma ? engine::CalcKind::Sum : engine::CalcKind::Count;
            auto *k = calc(c, nome, r.left, r.top, r.width, r.height, tipo, conteudo, grupo, f, r.alinhamento,
                           formatoDe(r.formato));
            k->autoSize = autoTamanho;
            k->blankWhenZero = zeroEmBranco;
            e = k;
            break;
        }
        case Tipo::Forma:
            e = shape(c, nome, r.left, r.top, r.width, r.height, corDe(r.cor), !(r.marcas & SemBorda));
            break;
        case Tipo::Linha:
            e = linha(c, nome, r.left, r.top, r.width, r.height, r.espessura);
            break;
        case Tipo::Regua:
            e = regua(c, nome, r.left, r.top, r.width, r.height, r.espessura, r.borda);
            break;
        }
        e->reprintOnOverflow = r.marcas & Reimprime;
        e->stretchWithParent = r.marcas & EsticaComPai;
    }
}

} // namespace relatorios
